/*
 * Percent-encodes a name byte by byte: unreserved ASCII is copied, every other byte, each byte of
 * a UTF-8 sequence included, becomes "%" and two upper-case hex digits.
 */
#include "generator/url_encoding.h"

namespace galerion {

std::string encoder_segment_url(std::string_view nom) {
  static constexpr char k_hex[] = "0123456789ABCDEF";
  std::string sortie;
  sortie.reserve(nom.size());
  for (const char ch : nom) {
    // Unsigned, so bytes above 0x7F index k_hex correctly: "é" (C3 A9) gives "%C3%A9".
    const auto o = static_cast<unsigned char>(ch);
    const bool libre = (o >= 'A' && o <= 'Z') || (o >= 'a' && o <= 'z') || (o >= '0' && o <= '9') ||
                       o == '-' || o == '.' || o == '_' || o == '~';
    if (libre) {
      sortie += ch;
    } else {
      sortie += '%';
      sortie += k_hex[o >> 4];
      sortie += k_hex[o & 0x0F];
    }
  }
  return sortie;
}

}  // namespace galerion
