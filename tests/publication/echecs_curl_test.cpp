// SPDX-License-Identifier: GPL-3.0-or-later
// What libcurl's failures mean: the codes, the FTP replies and the SFTP statuses met with
// real servers, and the ones a real server rarely shows on demand.
#include "publication/echecs_curl.h"

#include <gtest/gtest.h>

namespace galerion {
namespace {

TEST(EchecsCurl, NatureSelonLeCodeLaReponseEtLeStatut) {
  struct Cas {
    CURLcode code;
    long code_ftp;
    const char* texte;
    bool sftp;
    NatureEchec attendue;
  };
  const Cas cas[] = {
      // Passing: the connection broke or the server is busy.
      {CURLE_PARTIAL_FILE, 426, "server did not report OK, got 426", false, NatureEchec::coupure},
      {CURLE_UPLOAD_FAILED, 426, "Failed FTP upload: 426", false, NatureEchec::coupure},
      {CURLE_UPLOAD_FAILED, 425, "Failed FTP upload: 425", false, NatureEchec::coupure},
      {CURLE_WEIRD_SERVER_REPLY, 421, "Got a 421 ftp-server response", false, NatureEchec::coupure},
      {CURLE_UPLOAD_FAILED, 450, "Failed FTP upload: 450", false, NatureEchec::indisponible},
      {CURLE_QUOTE_ERROR, 451, "QUOT command failed with 451", false, NatureEchec::indisponible},
      {CURLE_SEND_ERROR, 150, "Failed sending data to the peer", false, NatureEchec::coupure},
      {CURLE_RECV_ERROR, 226, "Failure when receiving data from the peer", false,
       NatureEchec::coupure},
      {CURLE_SSL_SHUTDOWN_FAILED, 226, "", false, NatureEchec::coupure},
      {CURLE_SSL_CONNECT_ERROR, 229, "OpenSSL SSL_connect: Connection reset by peer", false,
       NatureEchec::coupure},
      {CURLE_GOT_NOTHING, 0, "", false, NatureEchec::coupure},
      // The data connection refused after the server answered on the control connection.
      {CURLE_COULDNT_CONNECT, 229, "Failed to connect to 127.0.0.1 port 40001", false,
       NatureEchec::coupure},
      {CURLE_COULDNT_CONNECT, 0, "Failed to connect to 127.0.0.1 port 21", false,
       NatureEchec::connexion_refusee},
      {CURLE_OPERATION_TIMEDOUT, 150, "Operation too slow", false, NatureEchec::delai},
      {CURLE_SSH, 0, "Upload failed: Socket recv failure", true, NatureEchec::coupure},
      {CURLE_SSH, 0, "", true, NatureEchec::coupure},
      {CURLE_FAILED_INIT, 0, "Failure establishing ssh session: -43, Failed getting banner", true,
       NatureEchec::coupure},
      {CURLE_SEND_ERROR, 0, "", true, NatureEchec::coupure},
      {CURLE_UPLOAD_FAILED, 0, "Upload failed: Connection lost (7/-31)", true,
       NatureEchec::coupure},
      // Final.
      {CURLE_LOGIN_DENIED, 530, "Access denied: 530", false, NatureEchec::identifiants},
      {CURLE_LOGIN_DENIED, 0, "Authentication failure", true, NatureEchec::identifiants},
      {CURLE_UPLOAD_FAILED, 553, "Failed FTP upload: 553", false, NatureEchec::permission},
      {CURLE_QUOTE_ERROR, 550, "QUOT command failed with 550", false, NatureEchec::permission},
      {CURLE_UPLOAD_FAILED, 552, "Failed FTP upload: 552", false, NatureEchec::disque_plein},
      {CURLE_UPLOAD_FAILED, 452, "Failed FTP upload: 452", false, NatureEchec::disque_plein},
      {CURLE_REMOTE_ACCESS_DENIED, 550, "", false, NatureEchec::permission},
      {CURLE_REMOTE_DISK_FULL, 0, "", true, NatureEchec::disque_plein},
      {CURLE_UPLOAD_FAILED, 0, "Upload failed: Permission denied (3/-31)", true,
       NatureEchec::permission},
      {CURLE_QUOTE_ERROR, 0, "rename command failed: Permission denied", true,
       NatureEchec::permission},
      {CURLE_SSH, 0, "Upload failed: No space on filesystem (14/-31)", true,
       NatureEchec::disque_plein},
      {CURLE_SSH, 0, "Upload failed: Quota exceeded (15/-31)", true, NatureEchec::disque_plein},
      {CURLE_UPLOAD_FAILED, 0, "Upload failed: Operation failed (4/-31)", true, NatureEchec::autre},
      {CURLE_QUOTE_ERROR, 0, "rename command failed: File already exists", true,
       NatureEchec::autre},
      {CURLE_REMOTE_FILE_NOT_FOUND, 0, "", true, NatureEchec::introuvable},
      {CURLE_COULDNT_RESOLVE_HOST, 0, "", false, NatureEchec::hote_inconnu},
      {CURLE_PEER_FAILED_VERIFICATION, 220, "SSL certificate problem", false,
       NatureEchec::certificat},
      {CURLE_USE_SSL_FAILED, 530, "", false, NatureEchec::tls_indisponible},
      {CURLE_ABORTED_BY_CALLBACK, 150, "", false, NatureEchec::arrete},
      {CURLE_FTP_COULDNT_SET_TYPE, 504, "", false, NatureEchec::autre},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message()
                 << curl_easy_strerror(c.code) << ", " << c.code_ftp << ", " << c.texte);
    EXPECT_EQ(nature_echec_curl(c.code, c.code_ftp, c.texte, c.sftp), c.attendue);
  }
}

}  // namespace
}  // namespace galerion
