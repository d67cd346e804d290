// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/fichiers_ecrits.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "commun/ecriture_fichier.h"
#include "exif/empreinte_copie.h"
#include "generator/cadres_choix.h"
#include "generator/formats_pages.h"
#include "generator/noms_photos.h"
#include "generator/pages_cadres.h"
#include "generator/site_adaptatif.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// Thumbnails per frameless page.
constexpr std::size_t k_par_page = 8;

// Rounds the division up: n = 17 with par_page = 8 gives 2 + 1 = 3 pages, n = 16 gives 2, and n =
// 0 gives 0. par_page must not be zero; callers pass 8 or a value clamped to at least 1.
std::size_t pages_pour(std::size_t n, std::size_t par_page) {
  return n / par_page + (n % par_page != 0 ? 1 : 0);
}

// One path a line: a line break or a "%" in a photo's name is written as %XX, so that any
// name the file system allows comes back as it was.
std::string ligne_du_chemin(const std::string& chemin) {
  // Each byte below 0x20, DEL and '%' itself becomes '%' plus two upper-case hex digits: a line
  // break (0x0A) gives "%0A" and '%' gives "%25". Escaping '%' is what lets chemin_de_ligne undo
  // the escape without ambiguity. Bytes above 0x7F, as in UTF-8 names, pass unchanged. The buffer
  // of 4 holds the three characters and the terminator.
  std::string s;
  for (const char ch : chemin) {
    const auto o = static_cast<unsigned char>(ch);
    if (o < 0x20 || o == 0x7F || ch == '%') {
      char tampon[4];
      std::snprintf(tampon, sizeof tampon, "%%%02X", o);
      s += tampon;
    } else {
      s += ch;
    }
  }
  return s;
}

// Returns -1 for any character that is not a hex digit; chemin_de_ligne uses this as its guard.
// Both letter cases are accepted.
int valeur_hexa(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// Undoes ligne_du_chemin: "%0A" gives a line break back. A '%' that is not followed by two hex
// digits, including one too near the end, is kept as a plain character.
std::string chemin_de_ligne(std::string_view ligne) {
  std::string s;
  for (std::size_t i = 0; i < ligne.size(); ++i) {
    if (ligne[i] == '%' && i + 2 < ligne.size() && valeur_hexa(ligne[i + 1]) >= 0 &&
        valeur_hexa(ligne[i + 2]) >= 0) {
      s += static_cast<char>(valeur_hexa(ligne[i + 1]) * 16 + valeur_hexa(ligne[i + 2]));
      i += 2;
    } else {
      s += ligne[i];
    }
  }
  return s;
}

// lstat tests the entry itself, not what it points to, so a dangling symbolic link still counts as
// present.
bool present(const std::string& chemin) {
  struct stat st {};
  return ::lstat(chemin.c_str(), &st) == 0;
}

// Folders whose files the resizer writes, stamp included.
bool dossier_de_copies(const std::string& relatif) {
  // Takes the first path component. With no '/' in the path the component equals the whole path,
  // so top-level files such as "index.html" or a bare "jpeg" never count. "jpeg/a.jpg" gives
  // "jpeg" and counts.
  const std::string dossier = relatif.substr(0, relatif.find('/'));
  return dossier != relatif && (dossier == "jpeg" || dossier == "mini" || dossier == "minia" ||
                                dossier == k_dossier_grand || dossier == k_dossier_vignettes ||
                                dossier == k_dossier_videos);
}

}  // namespace

// The set removes duplicates and keeps its elements sorted, and fichiers_a_remplacer relies on
// that order for its sorted result.
std::set<std::string> fichiers_prevus(const RunContext& c) {
  const AlbumSettings& r = c.reglages;
  const bool sans_cadre = format_sans_cadre(r);
  const bool cadres = format_cadres(r);
  const bool adaptatif = format_adaptatif(r);
  const bool classiques = formats_classiques(r);
  const std::size_t n = c.photos.size();

  std::set<std::string> f;
  if (r.couleurs.fond_image) f.insert("back.gif");
  for (std::size_t i = 0; i < n; ++i) {
    const std::string nom = c.nom_affiche_de(i);
    f.insert("jpeg/" + nom);
    if (classiques) f.insert("jpeg/" + nom_page(nom));
    if (sans_cadre) f.insert("mini/" + nom);
    if (cadres) f.insert("minia/" + nom);
    if (adaptatif) {
      f.insert(std::string(k_dossier_grand) + "/" + nom);
      f.insert(std::string(k_dossier_vignettes) + "/" + nom);
      f.insert("adaptatif/" + nom_page(nom));
    }
    if (c.est_video(i)) f.insert(c.video_de(i));
  }
  if (sans_cadre) {
    // The loop runs to pages_pour inclusive, giving one name more than the thumbnail pages: n = 17
    // gives page00.html to page03.html. page00.html is the page page_a_ouvrir names for the
    // frameless format.
    for (std::size_t p = 0; p <= pages_pour(n, k_par_page); ++p) {
      f.insert("page" + deux_chiffres(static_cast<long>(p)) + ".html");
    }
  }
  if (cadres) {
    if (const std::string son = fichier_son_site(r.Option3); !son.empty()) f.insert(son);
    // The count is clamped to at least 1 so that pages_pour never divides by zero. With Check7
    // there is a single choice frame; otherwise there is one per group, as etape_cadres_choix
    // writes them.
    const std::size_t par_cadre = static_cast<std::size_t>(std::max(1, c.nb_miniatures));
    const std::size_t nb_cadres = r.Check7 ? 1 : pages_pour(n, par_cadre);
    for (std::size_t k = 0; k < nb_cadres; ++k) f.insert(nom_cadre_choix(static_cast<long>(k)));
    f.insert({"frame1.html", "framep.html", "index.html"});
  }
  if (classiques) {
    f.insert("titre.dat");
    if (r.diaporama) f.insert({"diaporama.html", "tour.html", "diaporama.php", "liste.dat"});
  }
  if (adaptatif) {
    f.insert({"adaptatif.css", "adaptatif.js", "adaptatif-icone.svg", "adaptatif-diaporama.js",
              "album.html"});
    // Only when the adaptive format stands alone does it take index.html; the frame format lists
    // it itself.
    if (!classiques) f.insert("index.html");
  }
  return f;
}

// A missing or unreadable record leaves the stream failed, so the loop never runs and the set is
// empty. A trailing '\r' from CRLF lines is dropped, and blank lines are skipped.
std::set<std::string> lire_registre_site(const std::string& rep_web) {
  std::set<std::string> chemins;
  std::ifstream f(rep_web + k_registre_site, std::ios::binary);
  std::string ligne;
  while (std::getline(f, ligne)) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    if (!ligne.empty()) chemins.insert(chemin_de_ligne(ligne));
  }
  return chemins;
}

// Escaping keeps each path on a single line. Iterating the set writes the lines sorted and unique.
Status ecrire_registre_site(const std::string& rep_web, const std::set<std::string>& chemins) {
  std::vector<std::string> lignes;
  lignes.reserve(chemins.size());
  for (const auto& c : chemins) lignes.push_back(ligne_du_chemin(c));
  return ecrire_lignes(rep_web + k_registre_site, lignes);
}

// Looks only at the direct entries of jpeg/ and stops at the first stamped copy. A missing or
// unreadable folder gives false.
bool site_sans_registre(const std::string& rep_web) {
  std::error_code ec;
  for (fs::directory_iterator it(rep_web + "jpeg", ec), fin; !ec && it != fin; it.increment(ec)) {
    if (cresizer::est_sortie_cresizer(it->path().string())) return true;
  }
  return false;
}

// A planned file is left out when the record lists it, when nothing is at its place, or when it is
// a stamped resizer copy inside a copies folder. Anything else that is present is reported.
std::vector<std::string> fichiers_a_remplacer(const std::string& rep_web,
                                              const std::set<std::string>& prevus,
                                              const std::set<std::string>& registre) {
  std::vector<std::string> a_remplacer;
  for (const auto& relatif : prevus) {
    if (registre.count(relatif) != 0) continue;
    const std::string chemin = rep_web + relatif;
    if (!present(chemin)) continue;
    if (dossier_de_copies(relatif) && cresizer::est_sortie_cresizer(chemin)) continue;
    a_remplacer.push_back(relatif);
  }
  return a_remplacer;
}

}  // namespace galerion
