// SPDX-License-Identifier: GPL-3.0-or-later
// A small JSON reader for what ffprobe prints about a video. The text comes from a program
// that read a file of unknown origin, so nothing is taken on trust: the caller bounds its
// length, nesting stops at a fixed depth, and any malformed text gives "absent".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cresizer {

struct ValeurJson {
  enum class Type { nul, booleen, nombre, texte, tableau, objet };
  Type type = Type::nul;
  bool booleen = false;
  double nombre = 0;
  std::string texte;                                        // a string, or a number as written
  std::vector<ValeurJson> elements;                         // of an array
  std::vector<std::pair<std::string, ValeurJson>> membres;  // of an object, in order

  // The member named `nom` of an object (the first one), or null.
  const ValeurJson* membre(std::string_view nom) const;
};

inline constexpr int k_profondeur_json_max = 32;

// The value of the whole text (blanks around it allowed), or nothing when it is not JSON.
std::optional<ValeurJson> lire_json(std::string_view texte);

}  // namespace cresizer
