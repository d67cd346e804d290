// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/plan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "commun/raison_systeme.h"
#include "commun/registre_site.h"
#include "publication/hachage.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

// The prefix is put before the last segment of the name only, so a temporary stays in its file's
// folder.
constexpr std::string_view k_prefixe_temporaire = ".galerion-envoi-";

// The lower-cased text after the last dot; empty when there is no dot or the last dot lies in a
// folder name: "a/B.JPG" gives "jpg", "v2.0/notes" gives "".
std::string extension(const std::string& nom) {
  const std::size_t point = nom.rfind('.');
  const std::size_t barre = nom.rfind('/');
  if (point == std::string::npos || (barre != std::string::npos && point < barre)) return {};
  std::string ext = nom.substr(point + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

// The enum's order drives both sorts in etablir_plan. Only the exact top-level names count as
// entry pages: "albums/index.html" ranks as a page.
Rang rang_envoi(const std::string& chemin_relatif) {
  const std::string ext = extension(chemin_relatif);
  if (ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "png" || ext == "webp" ||
      ext == "avif" || ext == "svg" || ext == "ico" || ext == "bmp") {
    return Rang::image;
  }
  if (ext == "html" || ext == "htm" || ext == "php") {
    // What a visitor opens first: it links to every other page, so it goes last.
    if (chemin_relatif == "index.html" || chemin_relatif == "index.htm" ||
        chemin_relatif == "index.php" || chemin_relatif == "page00.html") {
      return Rang::entree;
    }
    return Rang::page;
  }
  return Rang::donnees;
}

// "albums/a.jpg" gives "albums/.galerion-envoi-a.jpg", and "a.jpg" gives ".galerion-envoi-a.jpg".
std::string nom_temporaire(const std::string& chemin_relatif) {
  const std::size_t barre = chemin_relatif.rfind('/');
  const std::size_t debut = barre == std::string::npos ? 0 : barre + 1;
  return chemin_relatif.substr(0, debut) + std::string(k_prefixe_temporaire) +
         chemin_relatif.substr(debut);
}

// Only the last segment is tested, so a folder whose name starts with the prefix does not make its
// files temporaries.
bool est_temporaire(const std::string& chemin_relatif) {
  const std::size_t barre = chemin_relatif.rfind('/');
  const std::size_t debut = barre == std::string::npos ? 0 : barre + 1;
  return chemin_relatif.compare(debut, k_prefixe_temporaire.size(), k_prefixe_temporaire) == 0;
}

Result<std::vector<FichierLocal>> inventaire_site(const std::string& dossier_site,
                                                  std::vector<std::string>& avertissements) {
  std::vector<FichierLocal> fichiers;
  // A single error code serves every filesystem call: the first error ends the walk and is
  // reported after the loop.
  std::error_code ec;
  const fs::path racine(dossier_site);
  if (!fs::is_directory(racine, ec)) {
    return echec("Le dossier du site « " + dossier_site +
                 " » n'existe pas ou n'est pas un dossier.");
  }
  // With no options, links to folders are not entered, and a folder that cannot be opened stops
  // the walk with an error.
  fs::recursive_directory_iterator it(racine, fs::directory_options::none, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entree = *it;
    // Lexically: a link must be named as it stands in the site, not as what it points to.
    const std::string relatif = entree.path().lexically_relative(racine).generic_string();
    // symlink_status looks at the link itself, so a link to a regular file is warned about below
    // instead of being published.
    const fs::file_status statut = entree.symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(statut)) continue;
    if (!fs::is_regular_file(statut)) {
      avertissements.push_back("« " + relatif +
                               " » n'est pas un fichier ordinaire (lien ou fichier spécial) : "
                               "il n'est pas publié.");
      continue;
    }
    // The length 3 keeps the NUL character in the set; a plain literal would end before it.
    if (relatif.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
      return echec("Le nom du fichier « " + entree.path().string() +
                   " » contient un retour à la ligne : aucun serveur ne peut le recevoir.");
    }
    // A file the program left on its way, copied back into the site, is not part of it.
    if (est_temporaire(relatif)) continue;
    // The site's record of what the program wrote there serves the next run, not visitors.
    if (relatif == k_registre_site) continue;
    auto hash = hash_fichier(entree.path().string());
    if (!hash.ok()) return echec(hash.error());
    // If file_size fails, the walk stops and the whole inventory fails, so the entry just added is
    // never used.
    fichiers.push_back({relatif, static_cast<std::uint64_t>(entree.file_size(ec)), *hash});
    if (ec) break;
  }
  if (ec) {
    return echec("Impossible de parcourir le dossier du site « " + dossier_site +
                 " » : " + raison_systeme(ec));
  }
  return fichiers;
}

// A file is unchanged only when the record holds its path with the same hash and the same size;
// any other file is sent and its size counted in octets.
Plan etablir_plan(const std::vector<FichierLocal>& site, const Registre& registre) {
  Plan plan;
  for (const FichierLocal& f : site) {
    const auto it = registre.find(f.chemin);
    if (it != registre.end() && it->second.hash == f.hash && it->second.taille == f.taille) {
      ++plan.inchanges;
      continue;
    }
    plan.envois.push_back(f);
    plan.octets += f.taille;
  }
  // Sorted by rank, then by path within a rank: "p.html", "index.html", "b.png" and "a.css" go as
  // b.png, a.css, p.html, index.html.
  std::stable_sort(plan.envois.begin(), plan.envois.end(),
                   [](const FichierLocal& a, const FichierLocal& b) {
                     const Rang ra = rang_envoi(a.chemin);
                     const Rang rb = rang_envoi(b.chemin);
                     return ra != rb ? ra < rb : a.chemin < b.chemin;
                   });
  // The site's paths, sorted so that binary_search can tell, for each recorded name, whether the
  // file still exists.
  std::vector<std::string> presents;
  presents.reserve(site.size());
  for (const FichierLocal& f : site) presents.push_back(f.chemin);
  std::sort(presents.begin(), presents.end());
  // Pages before the images they showed, so no remaining page links to a removed image.
  for (const auto& [nom, envoye] : registre) {
    if (!std::binary_search(presents.begin(), presents.end(), nom)) {
      plan.suppressions.push_back(nom);
    }
  }
  // Descending rank (entry pages, pages, data, images); the stable sort keeps the record's order
  // within a rank.
  std::stable_sort(
      plan.suppressions.begin(), plan.suppressions.end(),
      [](const std::string& a, const std::string& b) { return rang_envoi(a) > rang_envoi(b); });
  return plan;
}

}  // namespace galerion
