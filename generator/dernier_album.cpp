// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/dernier_album.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "commun/raison_systeme.h"
#include "generator/fichier_ini.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// Accepts exactly six hex digits, read as three two-digit components that are each checked on
// their own: "FF8040" passes, "FF3F40" fails on its second pair, and "FF80" fails on length.
bool couleur_valable(const std::string& t) {
  if (t.size() != 6) return false;
  for (std::size_t i = 0; i < 6; i += 2) {
    int composante = 0;
    const auto [fin, erreur] = std::from_chars(t.data() + i, t.data() + i + 2, composante, 16);
    // The editor's sliders go from 40 to FF: a darker component could not be shown there.
    if (erreur != std::errc() || fin != t.data() + i + 2 || composante < 0x40) return false;
  }
  return true;
}

// Any filesystem error counts as absent, so a path that cannot be examined is refused like a
// missing file.
bool fichier_present(const std::string& chemin) {
  std::error_code ec;
  return fs::is_regular_file(chemin, ec);
}

// The scheme's saved texts with the rule each must meet.
struct CleTexte {
  const char* cle;
  // Pointer to the ColourScheme member that this key saves and restores, reached as s.*champ.
  std::string ColourScheme::*champ;
  bool (*valable)(const std::string&);
};

bool chemin_valable(const std::string& t) { return t.empty() || fichier_present(t); }
bool taille_valable(const std::string& t) {
  int n = 0;
  // One leading space is allowed and dropped before parsing: " 3" passes, while "3 ", "0" and "8"
  // fail.
  const std::string s = t.starts_with(' ') ? t.substr(1) : t;
  const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), n);
  return erreur == std::errc() && fin == s.data() + s.size() && n >= 1 && n <= 7;
}

const CleTexte k_textes_schema[] = {
    {"couleur_fond_html", &ColourScheme::couleur_fond_html, couleur_valable},
    {"couleur_texte_html", &ColourScheme::couleur_texte_html, couleur_valable},
    {"taille_titre", &ColourScheme::taille_titre, taille_valable},
    {"fichier_fond", &ColourScheme::fichier_fond, chemin_valable},
    {"fichier_wav", &ColourScheme::fichier_wav, chemin_valable},
    {"fichier_mp3", &ColourScheme::fichier_mp3, chemin_valable},
    {"fichier_mid", &ColourScheme::fichier_mid, chemin_valable},
};
// The image flag is a bool, so it is kept apart from the text table and stored as "1" or "0".
constexpr const char* k_cle_fond_image = "fond_image";

}  // namespace

ValeursReglages lire_reglages_album(const LieuReglages& lieu) {
  ValeursReglages valeurs;
  // Files are tried in the order lieu.lectures gives. The first one that exists ends the search
  // even if it cannot be read, and then the result stays empty.
  for (const std::string& fichier : lieu.lectures) {
    std::error_code ec;
    if (!fs::exists(fichier, ec)) continue;
    if (const auto texte = lire_texte_ini(fichier)) {
      for (auto& [cle, valeur] : valeurs_section_ini(*texte, k_section_album)) {
        valeurs.emplace(std::move(cle), std::move(valeur));
      }
    }
    break;
  }
  return valeurs;
}

Status ecrire_reglages_album(const LieuReglages& lieu, const ValeursReglages& valeurs) {
  const fs::path dossier = fs::path(lieu.ecriture).parent_path();
  std::error_code ec;
  // An empty parent means a bare file name: there is nothing to create and ec stays clear.
  if (!dossier.empty()) fs::create_directories(dossier, ec);
  if (ec) {
    return echec("Impossible de créer le dossier " + dossier.string() + " : " + raison_systeme(ec));
  }
  std::vector<EntreeIni> entrees;
  entrees.reserve(valeurs.size());
  for (const auto& [cle, valeur] : valeurs) entrees.push_back({cle, valeur});
  return ecrire_ini(lieu.ecriture, k_section_album, entrees);
}

std::optional<bool> lire_case(const ValeursReglages& v, const std::string& cle) {
  const auto it = v.find(cle);
  // Only the exact texts "0" and "1" count; "true", " 1" or "01" give nullopt.
  if (it == v.end() || (it->second != "0" && it->second != "1")) return std::nullopt;
  return it->second == "1";
}

std::optional<int> lire_entier(const ValeursReglages& v, const std::string& cle, int min, int max) {
  const auto it = v.find(cle);
  if (it == v.end()) return std::nullopt;
  const std::string& t = it->second;
  int n = 0;
  // The whole text must be the number: "12 " and "+12" fail, as does any value outside [min, max].
  const auto [fin, erreur] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (erreur != std::errc() || fin != t.data() + t.size() || n < min || n > max) {
    return std::nullopt;
  }
  return n;
}

std::string ecrire_case(bool cochee) { return cochee ? "1" : "0"; }

void enregistrer_schema(const ColourScheme& s, ValeursReglages& v) {
  for (const CleTexte& c : k_textes_schema) v[c.cle] = s.*c.champ;
  v[k_cle_fond_image] = ecrire_case(s.fond_image);
}

void restaurer_schema(const ValeursReglages& v, ColourScheme& s) {
  for (const CleTexte& c : k_textes_schema) {
    const auto it = v.find(c.cle);
    // Each key is checked on its own. A missing or invalid value leaves that field as it was, and
    // the other fields are still restored.
    if (it != v.end() && c.valable(it->second)) s.*c.champ = it->second;
  }
  if (const auto fond = lire_case(v, k_cle_fond_image)) s.fond_image = *fond;
}

}  // namespace galerion
