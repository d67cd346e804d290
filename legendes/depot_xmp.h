// SPDX-License-Identifier: GPL-3.0-or-later
// Légendes (captions): the title, comment and date of a photo, taken from wherever people's
// tools write them (EXIF, XMP in the photo or in a ".xmp" sidecar file beside it, IPTC), and
// written back into the sidecar by the caption window.
//
// DepotXmp ("XMP store") is the door to the XMP library: reading the caption properties of a
// packet and setting them in a packet. Nothing else of the program parses or writes XMP.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commun/resultat.h"

namespace galerion {

// The caption properties of one XMP packet, as UTF-8, empty when absent.
struct LegendesXmp {
  std::string titre;          // dc:title, x-default entry (else the first)
  std::string description;    // dc:description, the same way
  std::string date_prise;     // exif:DateTimeOriginal as stored (ISO 8601)
  std::string date_creation;  // photoshop:DateCreated as stored
};

class DepotXmp {
 public:
  virtual ~DepotXmp() = default;
  // The captions of a packet (a photo's or a sidecar file's bytes); nullopt when the bytes are
  // not XMP the library can read.
  virtual std::optional<LegendesXmp> lire(std::string_view paquet) const = 0;
  // `existant` (empty: a new packet) with dc:title and dc:description set as x-default texts,
  // serialised; every other property is kept. nullopt leaves a property as it is, an empty text
  // removes its x-default entry. Fails when `existant` is not readable XMP.
  virtual Result<std::string> modifier(std::string_view existant,
                                       const std::optional<std::string>& titre,
                                       const std::optional<std::string>& description) const = 0;
};

// The store backed by Exempi; safe to use from several threads.
const DepotXmp& depot_xmp_exempi();

}  // namespace galerion
