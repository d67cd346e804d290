// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/video_date.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace galerion {
namespace {

// Seconds from 1904-01-01 to 1970-01-01, and the last second of year 9999 in Unix time.
constexpr std::int64_t k_mac_to_unix = 2082844800;
constexpr std::int64_t k_last_unix_second = 253402300799;

// NUL counts as blank, so trailing NUL bytes are trimmed like spaces.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

// Reads n digits at pos into value; false when they are not all there.
bool digits(std::string_view t, std::size_t& pos, std::size_t n, int& value) {
  // On failure pos is left unchanged, but value may hold a partial number.
  if (t.size() < pos + n) return false;
  value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = t[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += n;
  return true;
}

bool next_is(std::string_view t, std::size_t pos, char c) { return pos < t.size() && t[pos] == c; }

// The EXIF date layout "YYYY:MM:DD HH:MM:SS". The 80-byte buffer holds any int field values.
std::string exif_form(const std::tm& t) {
  std::array<char, 80> out{};
  std::snprintf(out.data(), out.size(), "%04d:%02d:%02d %02d:%02d:%02d", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return out.data();
}

// Only dates from 1904-01-01 through 9999 are converted, shown in the local time zone. Anything
// outside that range, or a failed conversion, gives an empty string.
std::string local_exif_form(std::int64_t unix_seconds) {
  if (unix_seconds > k_last_unix_second || unix_seconds < -k_mac_to_unix) return {};
  const auto when = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr || local.tm_year + 1900 > 9999 ||
      local.tm_year + 1900 < 0) {
    return {};
  }
  return exif_form(local);
}

}  // namespace

// Shorter prefixes are kept at their own precision: "2021" gives "2021", "2021-07" gives
// "2021:07", "2021-07-14" gives "2021:07:14". Month and day are checked by range only.
std::string VideoDateFromIso8601(std::string_view text) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::size_t p = 0;
  std::tm t{};
  int year = 0;
  if (!digits(text, p, 4, year)) return {};
  t.tm_year = year - 1900;
  t.tm_mday = 1;
  std::array<char, 48> shown{};
  if (p == text.size()) {
    std::snprintf(shown.data(), shown.size(), "%04d", year);
    return shown.data();
  }
  int month = 0, day = 0;
  if (!next_is(text, p++, '-') || !digits(text, p, 2, month) || month < 1 || month > 12) return {};
  if (p == text.size()) {
    std::snprintf(shown.data(), shown.size(), "%04d:%02d", year, month);
    return shown.data();
  }
  if (!next_is(text, p++, '-') || !digits(text, p, 2, day) || day < 1 || day > 31) return {};
  t.tm_mon = month - 1;
  t.tm_mday = day;
  if (p == text.size()) {
    std::snprintf(shown.data(), shown.size(), "%04d:%02d:%02d", year, month, day);
    return shown.data();
  }
  // Date and time may be separated by T or a space; hours and minutes are required.
  if (!next_is(text, p, 'T') && !next_is(text, p, ' ')) return {};
  ++p;
  if (!digits(text, p, 2, t.tm_hour) || t.tm_hour > 23 || !next_is(text, p++, ':') ||
      !digits(text, p, 2, t.tm_min) || t.tm_min > 59) {
    return {};
  }
  // Seconds are optional. A fraction after '.' or ',' needs at least one digit, and its digits are
  // skipped.
  if (next_is(text, p, ':')) {
    ++p;
    if (!digits(text, p, 2, t.tm_sec) || t.tm_sec > 59) return {};
    if (next_is(text, p, '.') || next_is(text, p, ',')) {
      ++p;
      const std::size_t first = p;
      while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
      if (p == first) return {};
    }
  }
  // With no zone, the time is returned as written.
  if (p == text.size()) return exif_form(t);
  // timegm reads the fields as UTC before the local conversion. For example,
  // "2021-07-14T10:00:00Z" in a UTC+2 zone gives "2021:07:14 12:00:00".
  if (next_is(text, p, 'Z') && p + 1 == text.size()) {
    return local_exif_form(static_cast<std::int64_t>(timegm(&t)));
  }
  // An offset, "+02:00", "+0200" or "+02": checked, then the wall-clock time is kept.
  if (!next_is(text, p, '+') && !next_is(text, p, '-')) return {};
  ++p;
  int zone_hours = 0, zone_minutes = 0;
  if (!digits(text, p, 2, zone_hours) || zone_hours > 23) return {};
  if (next_is(text, p, ':')) ++p;
  // Zone minutes are optional, so "+02" ends here. A single digit such as "+0" fails.
  if (p < text.size() && (!digits(text, p, 2, zone_minutes) || zone_minutes > 59)) return {};
  if (p != text.size()) return {};
  return exif_form(t);
}

// Seconds are counted from 1904-01-01. 0 is taken as no date. For example, 2082844800 is Unix 0,
// shown as 1970-01-01 in local time.
std::string VideoDateFromMacSeconds(std::uint64_t seconds) {
  if (seconds == 0 || seconds > static_cast<std::uint64_t>(k_last_unix_second + k_mac_to_unix)) {
    return {};
  }
  return local_exif_form(static_cast<std::int64_t>(seconds) - k_mac_to_unix);
}

}  // namespace galerion
