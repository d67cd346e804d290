// SPDX-License-Identifier: GPL-3.0-or-later
// The password asked on the terminal, for the command line only: the window has its dialog.
#pragma once

#include <optional>
#include <string>

namespace galerion {

// Asks on the terminal (/dev/tty) without echo; nothing when there is no terminal.
std::optional<std::string> demander_mot_de_passe_terminal(const std::string& question);

}  // namespace galerion
