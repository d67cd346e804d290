// SPDX-License-Identifier: GPL-3.0-or-later
// The system's reason for a failed file or process operation, in French, so that every
// message the user reads is in one language.
#pragma once

#include <string>
#include <system_error>

namespace galerion {

std::string raison_systeme(int numero_erreur);
std::string raison_systeme(const std::error_code& ec);

}  // namespace galerion
