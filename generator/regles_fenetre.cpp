// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/regles_fenetre.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"
#include "commun/texte.h"
#include "generator/album_settings.h"
#include "generator/dossier_programme.h"

namespace galerion {

// The frame options are enabled for every format except the frameless one.
EtatFormat regle_format(int format_pages) {
  EtatFormat etat;
  etat.options_cadres_actives = format_pages != k_format_sans_cadre;
  etat.pas_par_photo = pas_par_photo(format_pages);
  return etat;
}

// Entering the frameless format saves the shown choices and forces {"8", false, false}. Leaving it
// restores the saved ones and empties gardes. Moving between two framed formats keeps what is
// shown.
ChoixCadres choix_cadres_pour_format(int format_pages, const ChoixCadres& affiches,
                                     std::optional<ChoixCadres>& gardes) {
  if (format_pages == k_format_sans_cadre) {
    // Saving only when nothing is held yet stops a second frameless switch from overwriting the
    // user's choices with the forced values.
    if (!gardes) gardes = affiches;
    return {"8", false, false};
  }
  if (!gardes) return affiches;
  const ChoixCadres rendus = *gardes;
  gardes.reset();
  return rendus;
}

// The order is "/" first, then home and the images folder, then the mounted volumes. Each entry
// gets a trailing "/", and relative paths and duplicates are dropped.
std::vector<std::string> lieux_de_depart(const std::string& home, const std::string& images,
                                         const std::vector<std::string>& points_montage) {
  std::vector<std::string> lieux = {"/"};
  auto ajouter = [&lieux](const std::string& chemin) {
    if (chemin.empty() || chemin.front() != '/') return;
    const std::string lieu = avec_barre_finale(chemin);
    if (std::find(lieux.begin(), lieux.end(), lieu) == lieux.end()) lieux.push_back(lieu);
  };
  ajouter(home);
  ajouter(images);

  std::vector<std::string> volumes;
  for (const std::string& point : points_montage) {
    const std::string p = avec_barre_finale(point);
    for (const char* racine : {"/media/", "/mnt/", "/run/media/"}) {
      // Requiring a longer path leaves out the roots themselves: "/media/usb" is kept as
      // "/media/usb/", while "/media" becomes "/media/" and is skipped.
      if (p.size() > std::string_view(racine).size() && p.starts_with(racine)) {
        volumes.push_back(p);
        break;
      }
    }
  }
  // Sorting makes the volumes' order independent of the order of the mount list.
  std::sort(volumes.begin(), volumes.end());
  for (const std::string& v : volumes) ajouter(v);
  return lieux;
}

// This picks the longest place that is a prefix of the folder. Trailing slashes on both sides keep
// "/home/u/" from matching "/home/user/". With places {"/", "/home/u/"}, the folder
// "/home/u/photos" gives "/home/u/".
std::string lieu_de(const std::string& dossier, const std::vector<std::string>& lieux) {
  const std::string d = avec_barre_finale(dossier);
  std::string meilleur = "/";
  for (const std::string& lieu : lieux) {
    const std::string l = avec_barre_finale(lieu);
    if (d.starts_with(l) && l.size() > meilleur.size()) meilleur = l;
  }
  return meilleur;
}

namespace {

// Returns -1 for any character that is not a hex digit, in either case.
int chiffre_hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%20" and the like back to their bytes; a "%" not followed by two hex digits stays.
std::string sans_pourcents(std::string_view s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The condition i + 2 < size ensures both digits exist, so "a%20b" gives "a b" while a
    // trailing "%2" is kept as it is.
    if (s[i] == '%' && i + 2 < s.size() && chiffre_hexa(s[i + 1]) >= 0 &&
        chiffre_hexa(s[i + 2]) >= 0) {
      r += static_cast<char>(chiffre_hexa(s[i + 1]) * 16 + chiffre_hexa(s[i + 2]));
      i += 2;
    } else {
      r += s[i];
    }
  }
  return r;
}

// A paste may bring a line end along.
std::string sans_espaces(std::string_view s) {
  const char* espaces = " \t\r\n";
  const std::size_t debut = s.find_first_not_of(espaces);
  // Input that is blank from end to end gives an empty string.
  if (debut == std::string_view::npos) return {};
  return std::string(s.substr(debut, s.find_last_not_of(espaces) - debut + 1));
}

}  // namespace

Result<std::string> chemin_saisi(const std::string& texte, const std::string& home) {
  std::string c = sans_espaces(texte);
  // A file manager's copy may come quoted, or as an address.
  while (c.size() >= 2 && (c.front() == '\'' || c.front() == '"') && c.back() == c.front()) {
    c = sans_espaces(c.substr(1, c.size() - 2));
  }
  if (c.starts_with("file://")) {
    c = c.substr(7);
    // "file://localhost/..." names this machine too.
    if (c.starts_with("localhost/")) c = c.substr(9);
    c = sans_pourcents(c);
  }
  // Only "~" and "~/..." are expanded. With home empty, the tilde stays in place and the path is
  // refused below.
  if (!home.empty() && (c == "~" || c.starts_with("~/"))) {
    c = avec_barre_finale(home) + (c.size() > 2 ? c.substr(2) : std::string());
  }
  if (c.empty() || c.front() != '/') {
    // The message quotes the trimmed text as typed, not the path after unquoting and decoding.
    return echec("« " + sans_espaces(texte) +
                 " » n'est pas le chemin d'un dossier : un chemin commence par « / », ou par "
                 "« ~/ » pour un dossier du dossier personnel.");
  }
  return c;
}

Status dossier_lisible(const std::string& dossier) {
  std::error_code ec;
  // Opening a directory listing tests that the folder can be read; the iterator is then discarded.
  std::filesystem::directory_iterator it(dossier, ec);
  if (ec) return echec("Impossible de lire le dossier " + dossier + " : " + raison_systeme(ec));
  return succes();
}

Result<std::string> creer_sous_dossier(const std::string& parent, const std::string& nom) {
  const std::string propre = sans_blancs(nom);
  if (propre.empty() || propre == "." || propre == ".." ||
      propre.find_first_of(std::string("/\0", 2)) != std::string::npos) {
    return echec("« " + nom + " » n'est pas un nom de dossier valable (ni vide, ni « / »).");
  }
  const std::string chemin = avec_barre_finale(parent) + propre;
  // A creation failure passes on creer_dossier's own message unchanged.
  if (auto s = creer_dossier(chemin); !s.ok()) return echec(s.error());
  // The returned path ends in "/", as the other folder paths here do.
  return chemin + "/";
}

}  // namespace galerion
