// SPDX-License-Identifier: GPL-3.0-or-later
// Video dates in the form the pages show: ISO 8601 texts as phones and tools write them, and the
// movie header's seconds since 1904, both in the local time of a zone with summer time.
#include "exif/video_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "tests/aides/heure_de_paris.h"

namespace {

using VideoDate = galerion::test::HeureDeParis;

TEST_F(VideoDate, Iso8601Texts) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      // An offset keeps the phone's own wall-clock time, whatever the zone here.
      {"2022-07-08T09:10:11+0200", "2022:07:08 09:10:11"},
      {"2019-12-31T23:59:59-08:00", "2019:12:31 23:59:59"},
      {"2019-12-31T23:59:59.123+05", "2019:12:31 23:59:59"},
      // UTC is shown in local time: winter +1, summer +2, across a day and a year.
      {"2021-03-04T05:06:07Z", "2021:03:04 06:06:07"},
      {"2021-07-04T05:06:07.000000Z", "2021:07:04 07:06:07"},
      {"2020-12-31T23:30:00Z", "2021:01:01 00:30:00"},
      // No zone: as written; a missing second is 00.
      {"2018-05-06 07:08:09", "2018:05:06 07:08:09"},
      {" 2018-05-06T07:08\n", "2018:05:06 07:08:00"},
      {"2023-06-01", "2023:06:01"},
      {"2023-06", "2023:06"},
      {"2023", "2023"},
      // Not dates: the next source is tried.
      {"", ""},
      {"juin 2023", ""},
      {"2023-13-01", ""},
      {"2023-06-00", ""},
      {"2023-06-01T25:00:00", ""},
      {"2023-06-01T12:60:00", ""},
      {"2023-06-01T12:00:00+2", ""},
      {"2023-06-01T12:00:00Zs", ""},
      {"2023-06-01T12:00:00 et plus", ""},
      {"2023-06-01T12", ""},
      {"2023-06-01T12:00:00.", ""},
      {"20230601", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(galerion::VideoDateFromIso8601(c.text), c.shown);
  }
}

TEST_F(VideoDate, MovieHeaderSeconds) {
  constexpr std::uint64_t k_1970 = 2082844800;  // 1970-01-01 00:00 UTC, in seconds since 1904
  struct Case {
    const char* name;
    std::uint64_t seconds;
    const char* shown;
  } cases[] = {
      {"unknown", 0, ""},
      {"1970 in winter", k_1970, "1970:01:01 01:00:00"},
      {"2021-07-04T05:06:07Z in summer", k_1970 + 1625375167, "2021:07:04 07:06:07"},
      {"1904, the origin's next second", 1, "1904:01:01 01:00:01"},
      {"beyond year 9999", k_1970 + 253402300800ULL, ""},
      {"the largest 64-bit number", UINT64_MAX, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(galerion::VideoDateFromMacSeconds(c.seconds), c.shown);
  }
}

}  // namespace
