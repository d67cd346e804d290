#include "generator/dossier_site.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "generator/album_settings.h"
#include "generator/program_folder.h"
#include "generator/site_files.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// The folder as the system resolves it (links, ".."), with a trailing "/"; "" when it
// cannot be read.
std::string dossier_reel(const std::string& dossier) {
  if (dossier.empty() || dossier.front() != '/') return {};
  std::error_code ec;
  const fs::path p = fs::canonical(dossier, ec);
  if (ec || !fs::is_directory(p, ec)) return {};
  fs::directory_iterator lecture(p, ec);
  if (ec) return {};
  return avec_barre_finale(p.string());
}

bool dans(const std::string& dossier, const std::string& parent) {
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
  auto premier = [&appli](std::initializer_list<const std::string*> candidats) {
    for (const std::string* c : candidats) {
      if (std::string d = utilisable(*c, appli); !d.empty()) return d;
    }
    return std::string("/");
  };
  return {premier({&dernier_photos, &images, &home}), premier({&dernier_web, &home})};
}

bool nom_de_site(const std::string& nom, bool est_dossier) {
  if (est_dossier) {
    return nom == "jpeg" || nom == "mini" || nom == "minia" || nom == "adaptatif" ||
           nom == "grand" || nom == "vignettes";
  }
  static const char* const k_fichiers[] = {
      "back.gif",       "index.html",    "framep.html",   "frame1.html",
      "son.wav",        "son.mp3",       "son.mid",       "diaporama.html",
      "diaporama.php",  "tour.html",     "liste.dat",     "titre.dat",
      "album.html",     "adaptatif.css", "adaptatif.js",  "adaptatif-icone.svg",
      "adaptatif-diaporama.js",
  };
  if (std::find(std::begin(k_fichiers), std::end(k_fichiers), nom) != std::end(k_fichiers)) {
    return true;
  }
  // Numbered pages, and the temporary file of a write that was cut short.
  if (est_temporaire_galerion(nom)) return true;
  for (const std::string_view debut : {"page", "framec"}) {
    if (!nom.starts_with(debut) || !nom.ends_with(".html")) continue;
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
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code ec_type;
    const std::string nom = it->path().filename().string();
    if (!nom_de_site(nom, it->is_directory(ec_type))) etrangers.push_back(nom);
  }
  std::sort(etrangers.begin(), etrangers.end());
  return etrangers;
}

std::string question_dossier_site(const std::string& rep_web, const std::string& rep_photos) {
  const std::string web = dossier_reel(rep_web);
  if (web.empty()) return {};
  if (web == dossier_reel(rep_photos)) {
    return "Le dossier du site « " + rep_web +
           " » est aussi le dossier des photos : les pages du site seront mêlées aux photos. "
           "Écrire le site dans ce dossier quand même ?";
  }
  const std::vector<std::string> etrangers = fichiers_etrangers(web);
  if (etrangers.empty()) return {};
  constexpr std::size_t k_cites = 3;
  std::string exemples;
  for (std::size_t i = 0; i < std::min(k_cites, etrangers.size()); ++i) {
    exemples += (i == 0 ? "« " : ", « ") + etrangers[i] + " »";
  }
  if (etrangers.size() > k_cites) exemples += "…";
  return "Le dossier du site « " + rep_web + " » contient " +
         (etrangers.size() == 1
              ? std::string("un fichier ou dossier qui ne vient pas")
              : std::to_string(etrangers.size()) + " fichiers ou dossiers qui ne viennent pas") +
         " d'un site déjà réalisé (" + exemples +
         "). Les pages du site y seront ajoutées. Écrire le site dans ce dossier quand même ?";
}

std::string page_entree(int format_pages) {
  return format_pages == k_format_sans_cadre ? "page00.html" : "index.html";
}

}  // namespace galerion
