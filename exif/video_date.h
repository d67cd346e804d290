// SPDX-License-Identifier: GPL-3.0-or-later
// Dates of videos in the form the pages show for photos ("AAAA:MM:JJ HH:MM:SS"). Videos state
// their date either as text (ISO 8601, as phones write it, with or without a time zone) or as
// seconds since 1904-01-01 UTC in their movie header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace galerion {

// An ISO 8601 date ("2023-06-01T14:22:05+0200", "2023-06-01 14:22:05", "2021-03-04T05:06:07Z",
// "2023-06-01", "2023") in the EXIF form. With an offset, the wall-clock time it gives is kept
// (the time the phone showed where it filmed); with "Z" (UTC) it is turned into local time;
// without a zone it is kept. Fractions of a second are dropped; a date that gives only a year
// or a day gives only those fields ("2023", "2023:06:01"). Empty when the text is not such a
// date or a field is out of range.
std::string VideoDateFromIso8601(std::string_view text);

// Seconds since 1904-01-01 00:00 UTC as local time in the EXIF form; empty for 0 (unknown) and
// for a time local time cannot show.
std::string VideoDateFromMacSeconds(std::uint64_t seconds);

}  // namespace galerion
