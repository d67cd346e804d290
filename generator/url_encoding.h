// File names as they go into an address (href, src, srcset): every byte outside the
// unreserved characters of an address is percent-encoded, so blanks, accents (UTF-8 bytes),
// "#", "?", "%", "&", "+" and commas reach the browser as part of the name. The result holds
// only letters, digits, "-", ".", "_", "~" and "%XX", so it needs no HTML escaping and can
// stand in a srcset list.
#pragma once

#include <string>
#include <string_view>

namespace galerion {

// One path segment (a file or folder name): "/" is encoded too.
std::string encoder_segment_url(std::string_view nom);

}  // namespace galerion
