// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/dossier_site.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "commun/ecriture_fichier.h"
#include "generator/album_settings.h"
#include "generator/dossier_programme.h"
#include "generator/fichiers_ecrits.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// The folder as the system resolves it (links, ".."), with a trailing "/"; "" when it
// cannot be read.
std::string dossier_reel(const std::string& dossier) {
  // A relative or empty path is refused at once, so canonical never resolves against the current
  // directory.
  if (dossier.empty() || dossier.front() != '/') return {};
  std::error_code ec;
  const fs::path p = fs::canonical(dossier, ec);
  if (ec || !fs::is_directory(p, ec)) return {};
  // Opening an iterator proves that the folder can be listed, so a folder that exists but cannot
  // be read also gives "".
  fs::directory_iterator lecture(p, ec);
  if (ec) return {};
  return avec_barre_finale(p.string());
}

bool dans(const std::string& dossier, const std::string& parent) {
  // Both paths end with "/" from dossier_reel, so "/opt/app/" is not taken as lying in
  // "/opt/application/". An empty parent, meaning the program folder could not be read, excludes
  // nothing.
  return !parent.empty() && dossier.starts_with(parent);
}

// The folder when it can be read and does not lie in the program folder, else "".
std::string utilisable(const std::string& dossier, const std::string& appli) {
  const std::string d = dossier_reel(dossier);
  return dans(d, appli) ? std::string() : d;
}

}  // namespace

DossiersDepart dossiers_de_depart(const std::string& dernier_photos, const std::string& dernier_web,
                                  const std::string& images, const std::string& home,
                                  const std::string& chemin_appli) {
  const std::string appli = dossier_reel(chemin_appli);
  // Returns the first candidate that can be read and lies outside the program folder, and falls
  // back to "/".
  auto premier = [&appli](std::initializer_list<const std::string*> candidats) {
    for (const std::string* c : candidats) {
      if (std::string d = utilisable(*c, appli); !d.empty()) return d;
    }
    return std::string("/");
  };
  // For the photos it tries the last photo folder, then the pictures folder, then home. For the
  // site it tries the last site folder, then home.
  return {premier({&dernier_photos, &images, &home}), premier({&dernier_web, &home})};
}

bool nom_de_site(const std::string& nom, bool est_dossier) {
  if (est_dossier) {
    return nom == "jpeg" || nom == "mini" || nom == "minia" || nom == "adaptatif" ||
           nom == "grand" || nom == "vignettes" || nom == "videos";
  }
  static const char* const k_fichiers[] = {
      "back.gif",
      "index.html",
      "framep.html",
      "frame1.html",
      "son.wav",
      "son.mp3",
      "son.mid",
      "diaporama.html",
      "diaporama.php",
      "tour.html",
      "liste.dat",
      "titre.dat",
      "album.html",
      "adaptatif.css",
      "adaptatif.js",
      "adaptatif-icone.svg",
      "adaptatif-diaporama.js",
      k_registre_site,
  };
  if (std::find(std::begin(k_fichiers), std::end(k_fichiers), nom) != std::end(k_fichiers)) {
    return true;
  }
  // Numbered pages, and the temporary file of a write that was cut short.
  if (est_temporaire_galerion(nom)) return true;
  // Names such as "page12.html" or "framec007.html" pass, because the part between the prefix and
  // ".html" must be two or more digits. "page1.html" and "page.html" do not pass.
  for (const std::string_view debut : {"page", "framec"}) {
    if (!nom.starts_with(debut) || !nom.ends_with(".html")) continue;
    // The 5 is the length of ".html".
    const std::string_view numero =
        std::string_view(nom).substr(debut.size(), nom.size() - debut.size() - 5);
    if (numero.size() >= 2 &&
        std::all_of(numero.begin(), numero.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> fichiers_etrangers(const std::string& dossier) {
  std::vector<std::string> etrangers;
  std::error_code ec;
  fs::directory_iterator it(dossier, ec);
  if (ec) return etrangers;
  // An error while moving to the next entry stops the listing, and the names gathered so far are
  // kept.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code ec_type;
    const std::string nom = it->path().filename().string();
    // If the entry's type cannot be read, is_directory gives false and the name is judged as a
    // file's name.
    if (!nom_de_site(nom, it->is_directory(ec_type))) etrangers.push_back(nom);
  }
  std::sort(etrangers.begin(), etrangers.end());
  return etrangers;
}

std::optional<std::string> refus_dossier_site(const std::string& rep_web,
                                              const std::string& rep_photos) {
  std::error_code ec;
  // Appending "" adds a trailing separator, so "/a/photos2/" does not start with "/a/photos/". A
  // path that cannot be resolved gives no refusal.
  const fs::path web = fs::weakly_canonical(rep_web, ec) / "";
  if (ec) return std::nullopt;
  const fs::path photos = fs::weakly_canonical(rep_photos, ec) / "";
  if (ec) return std::nullopt;
  const std::string w = web.lexically_normal().string();
  const std::string p = photos.lexically_normal().string();
  if (w == p) {
    return "Le dossier du site « " + rep_web +
           " » est le dossier des photos : les pages et les copies se mêleraient aux photos. "
           "Choisissez un autre dossier pour le site.";
  }
  // This runs after the equality test, so it only catches folders strictly inside the photo
  // folder.
  if (w.starts_with(p)) {
    return "Le dossier du site « " + rep_web + " » est à l'intérieur du dossier des photos « " +
           rep_photos +
           " » : les pages et les copies se mêleraient aux photos. Choisissez un dossier pour le "
           "site en dehors du dossier des photos.";
  }
  return std::nullopt;
}

namespace {

// « a », « b », « c » et 4 autres
std::string noms_cites(const std::vector<std::string>& noms) {
  // With ten names, eight are quoted and " et 2 autres" follows; with nine names, " et 1 autre"
  // follows.
  constexpr std::size_t k_cites = 8;
  std::string s;
  for (std::size_t i = 0; i < std::min(k_cites, noms.size()); ++i) {
    s += (i == 0 ? "« " : ", « ") + noms[i] + " »";
  }
  if (noms.size() > k_cites) {
    const std::size_t autres = noms.size() - k_cites;
    s += " et " + std::to_string(autres) + (autres > 1 ? " autres" : " autre");
  }
  return s;
}

std::string compte_fichiers(std::size_t n, const char* un, const char* plusieurs) {
  // A single file gets the singular phrase with no number. Any other n, zero included, gets the
  // number and the plural phrase.
  return n == 1 ? std::string(un) : std::to_string(n) + " " + plusieurs;
}

}  // namespace

std::string refus_remplacement(const std::string& rep_web,
                               const std::vector<std::string>& a_remplacer) {
  return "Rien n'a été écrit : dans le dossier du site « " + rep_web +
         " », la réalisation remplacerait " +
         compte_fichiers(a_remplacer.size(), "un fichier que Galerion n'a pas écrit",
                         "fichiers que Galerion n'a pas écrits") +
         " : " + noms_cites(a_remplacer) + ".";
}

std::string refus_dossier_occupe(const std::string& rep_web,
                                 const std::vector<std::string>& etrangers) {
  return "Rien n'a été écrit : le dossier du site « " + rep_web + " » contient " +
         compte_fichiers(etrangers.size(), "un fichier ou dossier qui ne vient pas de Galerion",
                         "fichiers ou dossiers qui ne viennent pas de Galerion") +
         " : " + noms_cites(etrangers) + ".";
}

std::string question_accord_dossier(const std::string& rep_web, const Bilan& bilan) {
  // A successful run, or one with no files to replace and no foreign files, gives "", so no
  // question is asked.
  if (bilan.reussi || (bilan.a_remplacer.empty() && bilan.etrangers.empty())) return {};
  std::string q = "Le dossier du site « " + rep_web +
                  " » contient des fichiers qui ne viennent pas de Galerion.\n";
  if (!bilan.a_remplacer.empty()) {
    q += "\nLa réalisation remplacerait " +
         std::string(bilan.a_remplacer.size() == 1 ? "ce fichier" : "ces fichiers") + " : " +
         noms_cites(bilan.a_remplacer) + ".\n";
  }
  if (!bilan.etrangers.empty()) {
    q += "\nLe site serait écrit à côté de : " + noms_cites(bilan.etrangers) +
         " (rien de cela ne serait modifié).\n";
  }
  // The closing question mentions replacing only when the list of files to replace is not empty.
  q += bilan.a_remplacer.empty() ? "\nÉcrire le site dans ce dossier ?"
                                 : "\nRemplacer ces fichiers et écrire le site dans ce dossier ?";
  return q;
}

}  // namespace galerion
