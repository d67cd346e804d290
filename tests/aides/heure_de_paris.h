// SPDX-License-Identifier: GPL-3.0-or-later
// Tests whose local time is Paris, written as a rule so that they do not depend on the zone
// files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace galerion::test {

class HeureDeParis : public ::testing::Test {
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

}  // namespace galerion::test
