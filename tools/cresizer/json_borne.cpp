// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/json_borne.h"

#include <charconv>
#include <cstdint>

namespace cresizer {
namespace {

// Recursive descent over a view of the text, i_ being the only cursor: each method starts on its
// first character and leaves i_ just past what it took. Any false ends the whole reading, so i_ is
// not restored.
class Lecteur {
 public:
  explicit Lecteur(std::string_view t) : t_(t) {}

  bool valeur(ValeurJson& v, int profondeur) {
    blancs();
    if (i_ >= t_.size()) return false;
    const char c = t_[i_];
    // At most k_profondeur_json_max containers one inside the other.
    if ((c == '{' || c == '[') && profondeur >= k_profondeur_json_max) return false;
    if (c == '{') return objet(v, profondeur);
    if (c == '[') return tableau(v, profondeur);
    if (c == '"') {
      v.type = ValeurJson::Type::texte;
      return chaine(v.texte);
    }
    // A word is matched as a prefix; trailing letters, as in "truex", are then rejected by the
    // caller's check for a comma, a closing bracket or the end.
    if (mot("true")) {
      v.type = ValeurJson::Type::booleen;
      v.booleen = true;
      return true;
    }
    if (mot("false")) {
      v.type = ValeurJson::Type::booleen;
      return true;
    }
    // Leaves the default type, nul.
    if (mot("null")) return true;
    // Anything else must be a number, or the text is rejected.
    return nombre(v);
  }

  bool fin() {
    blancs();
    return i_ == t_.size();
  }

 private:
  void blancs() {
    while (i_ < t_.size() &&
           (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) {
      ++i_;
    }
  }

  bool mot(std::string_view m) {
    if (t_.substr(i_, m.size()) != m) return false;
    i_ += m.size();
    return true;
  }

  // Duplicate names are all kept in order; membre returns the first.
  bool objet(ValeurJson& v, int profondeur) {
    v.type = ValeurJson::Type::objet;
    ++i_;
    blancs();
    if (i_ < t_.size() && t_[i_] == '}') {
      ++i_;
      return true;
    }
    for (;;) {
      blancs();
      std::string nom;
      // Names must be strings; after a comma a name is required, so "{\"a\":1,}" fails.
      if (i_ >= t_.size() || t_[i_] != '"' || !chaine(nom)) return false;
      blancs();
      if (i_ >= t_.size() || t_[i_] != ':') return false;
      ++i_;
      ValeurJson membre;
      if (!valeur(membre, profondeur + 1)) return false;
      v.membres.emplace_back(std::move(nom), std::move(membre));
      blancs();
      if (i_ >= t_.size()) return false;
      if (t_[i_] == '}') {
        ++i_;
        return true;
      }
      if (t_[i_] != ',') return false;
      ++i_;
    }
  }

  bool tableau(ValeurJson& v, int profondeur) {
    v.type = ValeurJson::Type::tableau;
    ++i_;
    blancs();
    if (i_ < t_.size() && t_[i_] == ']') {
      ++i_;
      return true;
    }
    for (;;) {
      ValeurJson element;
      // After a comma a value is required: in "[1,]" the ']' is tried as a number and fails.
      if (!valeur(element, profondeur + 1)) return false;
      v.elements.push_back(std::move(element));
      blancs();
      if (i_ >= t_.size()) return false;
      if (t_[i_] == ']') {
        ++i_;
        return true;
      }
      if (t_[i_] != ',') return false;
      ++i_;
    }
  }

  // Exactly four hex digits of either case, e.g. "00e9" gives 0xE9; fewer than four remaining
  // fails.
  bool hex4(std::uint32_t& u) {
    if (t_.size() - i_ < 4) return false;
    u = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = t_[i_++];
      u <<= 4;
      if (c >= '0' && c <= '9') {
        u |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        u |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        u |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // UTF-8 of one code point: 0xE9 gives C3 A9.
  static void utf8(std::uint32_t u, std::string& s) {
    if (u < 0x80) {
      s += static_cast<char>(u);
    } else if (u < 0x800) {
      s += static_cast<char>(0xC0 | (u >> 6));
      s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      s += static_cast<char>(0xE0 | (u >> 12));
      s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (u >> 18));
      s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (u & 0x3F));
    }
  }

  bool chaine(std::string& s) {
    ++i_;  // the opening quote
    while (i_ < t_.size()) {
      const char c = t_[i_++];
      if (c == '"') return true;
      // Raw control characters must be escaped inside a string.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        s += c;
        continue;
      }
      if (i_ >= t_.size()) return false;
      const char e = t_[i_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          s += e;
          break;
        case 'b':
          s += '\b';
          break;
        case 'f':
          s += '\f';
          break;
        case 'n':
          s += '\n';
          break;
        case 'r':
          s += '\r';
          break;
        case 't':
          s += '\t';
          break;
        case 'u': {
          std::uint32_t u = 0;
          if (!hex4(u)) return false;
          if (u >= 0xD800 && u < 0xDC00) {
            std::uint32_t bas = 0;
            if (!mot("\\u") || !hex4(bas) || bas < 0xDC00 || bas >= 0xE000) return false;
            u = 0x10000 + ((u - 0xD800) << 10) + (bas - 0xDC00);
          } else if (u >= 0xDC00 && u < 0xE000) {
            return false;
          }
          utf8(u, s);
          break;
        }
        default:
          return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  // Optional minus, digits, an optional fraction with at least one digit, an optional exponent
  // with at least one digit.
  bool nombre(ValeurJson& v) {
    const std::size_t debut = i_;
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    auto chiffres = [this] {
      const std::size_t d = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ > d;
    };
    if (!chiffres()) return false;
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (!chiffres()) return false;
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (!chiffres()) return false;
    }
    v.type = ValeurJson::Type::nombre;
    // The spelling is kept as written: "1.50" stays "1.50" while nombre holds 1.5.
    v.texte = std::string(t_.substr(debut, i_ - debut));
    const auto r = std::from_chars(t_.data() + debut, t_.data() + i_, v.nombre);
    // Out of range is still a number; its value then says nothing.
    return r.ec == std::errc() || r.ec == std::errc::result_out_of_range;
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

}  // namespace

const ValeurJson* ValeurJson::membre(std::string_view nom) const {
  for (const auto& [n, v] : membres) {
    if (n == nom) return &v;
  }
  return nullptr;
}

// The value must be followed only by blanks: "{} x" gives nothing.
std::optional<ValeurJson> lire_json(std::string_view texte) {
  Lecteur l(texte);
  ValeurJson v;
  if (!l.valeur(v, 0) || !l.fin()) return std::nullopt;
  return v;
}

}  // namespace cresizer
