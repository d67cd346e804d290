// SPDX-License-Identifier: GPL-3.0-or-later
// The header segments of a JPEG file: after the start-of-image marker (FF D8), segments made of
// a marker (FF, then a byte naming it), a big-endian 16-bit length that counts itself, and
// data, up to the image data. One walker for every reader of a JPEG header here (EXIF, the
// caption segments, the frame size, the resizer's colour profile and stamp).
//
// Those readers met broken headers from different sides and end their walk by different rules;
// each keeps its own (ReglesSegments), so that what each one finds in any file stays the same.
// The walker itself reads through ByteReader only: a segment it gives may run past the bytes
// at hand unless the rules ask for whole segments.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exif/source_octets.h"

namespace galerion {

// The bytes begin with the start-of-image marker.
bool commence_par_soi(const ByteReader& in);

struct SegmentJpeg {
  std::uint8_t marqueur = 0;   // the byte after FF: E1 for APP1, FE for a comment
  std::uint64_t debut = 0;     // where its FF is
  std::uint16_t longueur = 0;  // the length field as stored
  std::uint64_t donnees() const { return debut + 4; }
  std::uint64_t fin() const { return debut + 2 + std::uint64_t{longueur}; }
};

struct ReglesSegments {
  enum class Fin {
    // Any byte pair that cannot start a segment ends the header: a first byte other than FF,
    // or FF followed by FF, 00, D8 or D9. Start-of-scan is walked over as a segment.
    paire_hors_segment,
    // Fill bytes (FF before a marker) are skipped; the header ends at start-of-scan (DA), at
    // end-of-image (D9), or at a byte other than FF.
    debut_du_scan,
  };
  Fin fin = Fin::paire_hors_segment;
  // A length field under 2 ends the walk; without, it is followed as it is.
  bool longueur_minimale = false;
  // A segment whose data runs past the bytes ends the walk; without, it is given all the same.
  bool segment_entier = false;
};

// EXIF_Read's walk, and the head a file is read to.
inline constexpr ReglesSegments k_regles_exif{};
// The caption segments: only whole segments are read.
inline constexpr ReglesSegments k_regles_legendes{ReglesSegments::Fin::paire_hors_segment, true,
                                                  true};
// The frame header's size: the pages' proportions.
inline constexpr ReglesSegments k_regles_trame{ReglesSegments::Fin::debut_du_scan, true, false};
// The resizer's segments: its sources' colour profile and Adobe marker, its outputs' stamp.
inline constexpr ReglesSegments k_regles_cresizer{ReglesSegments::Fin::debut_du_scan, true, true};

class ParcoursSegments {
 public:
  // A walk of `in` from `depuis`, where a marker is expected (just after the start-of-image).
  ParcoursSegments(const ByteReader& in, ReglesSegments regles, std::uint64_t depuis = 2)
      : in_(in), regles_(regles), position_(depuis) {}

  // The next segment; nullopt once the header is over or cannot be read further.
  std::optional<SegmentJpeg> suivant();

  // Where the next marker is looked for.
  std::uint64_t position() const { return position_; }
  // The walk ended at a byte pair that cannot start a segment, at position(): where the image
  // data begins for the EXIF reader.
  bool sur_donnees_image() const { return sur_donnees_image_; }

 private:
  ByteReader in_;
  ReglesSegments regles_;
  std::uint64_t position_;
  bool fini_ = false;
  bool sur_donnees_image_ = false;
};

// The segments up to the end of the header, by the resizer's rules; none when the bytes do not
// begin with the start-of-image marker.
std::vector<SegmentJpeg> segments_entete(std::span<const std::uint8_t> jpeg);

// The part of a segment's data that lies inside `jpeg`: all of it for a segment of a walk that
// gives whole segments.
std::span<const std::uint8_t> donnees_segment(std::span<const std::uint8_t> jpeg,
                                              const SegmentJpeg& segment);

// The text of the first comment (COM) segment of a JPEG, if any (resizer's rules).
std::optional<std::string> premier_commentaire(std::span<const std::uint8_t> jpeg);

// The file with a comment segment holding `texte` (cut at 65533 bytes) inserted after the
// start-of-image marker and any APP0 segments.
std::vector<std::uint8_t> avec_commentaire(std::span<const std::uint8_t> jpeg,
                                           std::string_view texte);

}  // namespace galerion
