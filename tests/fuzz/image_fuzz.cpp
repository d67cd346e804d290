// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the resizer's readers of PNG, WebP and GIF pictures (their own code around the
// libraries: the chunk walk for cICP, the error paths, the frame laid on the GIF screen, the
// transparency laid on the background) on any bytes, each reader given every input as the
// dispatcher would after a wrong sniff. Beside the sanitizers, it checks what the resampler
// relies on: a decoded picture of the size announced, grey or RGB.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tools/cresizer/source_gif.h"
#include "tools/cresizer/source_png.h"
#include "tools/cresizer/source_webp.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Bounded so that a fuzzer's run is spent on the code paths, not on decoding big pictures.
constexpr std::uint64_t k_pixels_decodes = 1 << 20;

template <typename Source>
void lire(std::span<const std::uint8_t> octets) {
  auto source = Source::analyser("fuzz", octets, galerion::CouleurFond{1, 2, 3});
  if (!source) {
    check(source.error().rfind("impossible de lire « fuzz » : ", 0) == 0);
    return;
  }
  check(source->largeur() >= 1 && source->hauteur() >= 1);
  if (static_cast<std::uint64_t>(source->largeur()) *
          static_cast<std::uint64_t>(source->hauteur()) >
      k_pixels_decodes) {
    return;
  }
  const auto d = source->decoder(8);
  if (!d) return;
  check(d->pixels.largeur == source->largeur() && d->pixels.hauteur == source->hauteur());
  check(d->pixels.canaux == 1 || d->pixels.canaux == 3);
  check(d->pixels.octets.size() == d->pixels.pas() * static_cast<std::size_t>(d->pixels.hauteur));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> octets(data, size);
  if (const auto cicp = cresizer::cicp_png(octets)) {
    check(cicp->primaires >= 0 && cicp->primaires <= 255);
  }
  lire<cresizer::SourcePng>(octets);
  lire<cresizer::SourceWebp>(octets);
  lire<cresizer::SourceGif>(octets);
  return 0;
}
