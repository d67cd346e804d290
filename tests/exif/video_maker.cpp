// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/exif/video_maker.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace galerion::test {

// mkdtemp replaces the XXXXXX in a writable, null-terminated buffer. If it fails, path_ stays
// empty.
TempFolder::TempFolder() {
  const std::string model = (std::filesystem::temp_directory_path() / "video-XXXXXX").string();
  std::vector<char> name(model.begin(), model.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) != nullptr) path_ = name.data();
}

// The error_code form of remove_all keeps the destructor from throwing, and an empty path is left
// alone.
TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// Each single quote becomes '\'' (close, escaped quote, reopen), so it's gives 'it'\''s' to the
// shell.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Only standard output is captured. ok is true only when the command exited on its own with status
// 0.
std::string RunCommand(const std::string& command, bool& ok) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  ok = false;
  if (p == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  const int status = pclose(p);
  ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return out;
}

// The lavfi testsrc2 source makes a 0.2 s, 64x48 clip, and 2>&1 puts ffmpeg's errors into the
// captured text.
bool MakeVideo(const std::string& file, const std::string& options) {
  bool ok = false;
  RunCommand("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=64x48:d=0.2 -c:v mpeg4 " +
                 options + " " + ShellQuoted(file) + " 2>&1",
             ok);
  return ok;
}

bool MakeRotatedCopy(const std::string& from, const std::string& to, int rotate) {
  bool ok = false;
  // The streams are copied as they are, and only the first video stream gets the rotate tag.
  RunCommand("ffmpeg -nostdin -v error -y -i " + ShellQuoted(from) +
                 " -c copy -metadata:s:v:0 rotate=" + std::to_string(rotate) + " " +
                 ShellQuoted(to) + " 2>&1",
             ok);
  return ok;
}

}  // namespace galerion::test
