// SPDX-License-Identifier: GPL-3.0-or-later
// The iPhone's HEIC since iOS 18 carry an ISO 21496-1 gain-map item (the file names the brand
// 'tmap'), which libheif before 1.19 refuses with the whole file. The program still runs on
// such a libheif (Debian 12's own); those photos are then left out with a reason that says
// which package reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace cresizer {

// Whether the file's 'ftyp' box names the brand 'tmap', as a major or compatible brand.
bool porte_marque_tmap(std::span<const std::uint8_t> tete);

// The reason to give for a HEIF file that libheif `majeur`.`mineur` could not read, when the
// version is the cause; nothing otherwise (the usual reasons then hold).
std::optional<std::string> raison_libheif_ancienne(int majeur, int mineur,
                                                   std::span<const std::uint8_t> tete);

}  // namespace cresizer
