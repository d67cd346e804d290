// SPDX-License-Identifier: GPL-3.0-or-later
// Videos for the tests, made at run time by ffmpeg from its test pattern (64x48, 0.2 s), and a
// temporary folder to hold them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace galerion::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Tests whose local time is Paris, written as a rule so that they do not depend on the zone
// files.
class ParisTime : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }
};

// The text quoted for the shell.
std::string ShellQuoted(const std::string& text);

// Runs a shell command and returns its standard output; `ok` says whether it ended with 0.
std::string RunCommand(const std::string& command, bool& ok);

// Makes `file` (its extension chooses MP4 or QuickTime) with ffmpeg's output `options`
// (metadata, -movflags...). False when ffmpeg fails or is missing.
bool MakeVideo(const std::string& file, const std::string& options);

// Copies `from` into `to` without re-encoding, its video stream tagged `rotate` (ffmpeg's tag).
bool MakeRotatedCopy(const std::string& from, const std::string& to, int rotate);

}  // namespace galerion::test
