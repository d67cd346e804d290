// SPDX-License-Identifier: GPL-3.0-or-later
// What a failed libcurl operation means to the publisher: libcurl's code, refined by the FTP
// server's last reply code or by the SFTP status in libcurl's error text when the code is a
// general one. Whether the failure is a passing one follows from the result (reprises.h).
#pragma once

#include <curl/curl.h>

#include <string_view>

#include "publication/transfert.h"

namespace galerion {

// code_ftp: the last reply of the FTP server (CURLINFO_RESPONSE_CODE), 0 when none came or
// for SFTP; texte: libcurl's error text.
NatureEchec nature_echec_curl(CURLcode code, long code_ftp, std::string_view texte, bool sftp);

}  // namespace galerion
