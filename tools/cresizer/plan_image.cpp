// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/plan_image.h"

#include <sys/mman.h>

namespace cresizer {

void* allouer_image(std::size_t octets) {
  constexpr std::size_t k_grande_page = std::size_t{2} << 20;
  void* p = nullptr;
  if (octets >= k_grande_page) {
    const std::size_t arrondi = (octets + k_grande_page - 1) / k_grande_page * k_grande_page;
    p = std::aligned_alloc(k_grande_page, arrondi);
    // Only advice: without huge pages the buffer works the same.
    if (p != nullptr) ::madvise(p, arrondi, MADV_HUGEPAGE);
  } else {
    p = std::malloc(octets == 0 ? 1 : octets);
  }
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace cresizer
