// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/mot_de_passe_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace galerion {

// /dev/tty is the controlling terminal even when standard input and output are redirected;
// O_NOCTTY keeps the open from making it the controlling terminal of a process that has none.
std::optional<std::string> demander_mot_de_passe_terminal(const std::string& question) {
  const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return std::nullopt;
  termios avant{};
  const bool reglable = tcgetattr(tty, &avant) == 0;
  if (reglable) {
    termios sans_echo = avant;
    // Echo is turned off but ECHONL kept on, so the typed password stays hidden while Enter still
    // moves to a new line.
    sans_echo.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    sans_echo.c_lflag |= ECHONL;
    // TCSAFLUSH also discards input typed before the question.
    tcsetattr(tty, TCSAFLUSH, &sans_echo);
  }
  [[maybe_unused]] const ssize_t ecrit = write(tty, question.data(), question.size());
  std::string saisie;
  char c = 0;
  bool lu = false;
  // Reads one byte at a time up to the newline; end of input or an error ends the loop too.
  while (read(tty, &c, 1) == 1) {
    lu = true;
    if (c == '\n') break;
    saisie += c;
  }
  if (reglable) tcsetattr(tty, TCSAFLUSH, &avant);
  close(tty);
  // No byte at all means end of input at once; an empty line still returns an empty string.
  if (!lu) return std::nullopt;
  // Drops the carriage return a terminal in raw-ish modes may send before the newline.
  if (!saisie.empty() && saisie.back() == '\r') saisie.pop_back();
  return saisie;
}

}  // namespace galerion
