// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/noms_photos.h"

#include <algorithm>
#include <set>

#include "commun/texte.h"

namespace galerion {

namespace {

// The extensions of photos that are not JPEGs, whose copies are: not every browser shows HEIF
// or AVIF, and a copy of a PNG or WebP is far smaller as a JPEG.
bool extension_autre_photo(std::string_view extension) {
  const std::string e = en_minuscules(extension);
  return e == "heic" || e == "heif" || e == "hif" || e == "avif" || e == "png" || e == "webp" ||
         e == "gif";
}

bool extension_video(std::string_view extension) {
  const std::string e = en_minuscules(extension);
  return e == "mp4" || e == "mov" || e == "m4v" || e == "3gp" || e == "3g2";
}

std::string_view extension_de(std::string_view nom_fichier) {
  const auto point = nom_fichier.rfind('.');
  return point == std::string_view::npos ? std::string_view{} : nom_fichier.substr(point + 1);
}

}  // namespace

std::string nom_affiche(std::string_view nom_fichier_source, bool base_majuscule,
                        bool extension_majuscule) {
  // The name of the copy, which is always a JPEG: IMG_0001.HEIC is published as IMG_0001.JPG,
  // Capture.png as Capture.jpg, and so is the poster of IMG_0001.MOV (the letter case then follows
  // Check4 as for every name).
  std::string nom_copie(nom_fichier_source);
  const std::string_view ext = extension_de(nom_fichier_source);
  if (nom_fichier_source.find('.') != std::string_view::npos &&
      (extension_autre_photo(ext) || extension_video(ext))) {
    nom_copie.replace(nom_copie.size() - extension_de(nom_fichier_source).size(), std::string::npos,
                      "jpg");
  }
  const std::string_view nom_fichier = nom_copie;
  const auto point = nom_fichier.find('.');
  const std::string_view base =
      point == std::string_view::npos ? nom_fichier : nom_fichier.substr(0, point + 1);
  const std::string_view extension =
      point == std::string_view::npos ? std::string_view{} : nom_fichier.substr(point + 1);
  return (base_majuscule ? en_majuscules(base) : en_minuscules(base)) +
         (extension_majuscule ? en_majuscules(extension) : en_minuscules(extension));
}

std::string nom_page(std::string_view nom) {
  const auto point = nom.find('.');
  const std::string_view base = point == std::string_view::npos ? nom : nom.substr(0, point + 1);
  return std::string(base) + "html";
}

NomsPublies noms_publies(const std::vector<std::string>& fichiers, bool base_majuscule,
                         bool extension_majuscule) {
  NomsPublies r;
  std::set<std::string> pris;  // names and pages already given
  for (const auto& fichier : fichiers) {
    // A UTF-8 server serves names as UTF-8: a name that is not is published under one that is.
    const std::string valide = utf8_valide(fichier);
    if (valide != fichier) {
      r.avertissements.push_back("Attention : le nom « " + valide +
                                 " » n'est pas écrit en UTF-8 sur le disque : la photo est "
                                 "publiée sous ce nom en UTF-8.");
    }
    const std::string nom = nom_affiche(valide, base_majuscule, extension_majuscule);
    std::string choisi = nom;
    for (int n = 2; pris.count(choisi) != 0 || pris.count(nom_page(choisi)) != 0; ++n) {
      const auto point = nom.find('.');
      const auto coupe = point == std::string::npos ? nom.size() : point;
      choisi = nom.substr(0, coupe) + "_" + std::to_string(n) + nom.substr(coupe);
    }
    if (choisi != nom) {
      // The earlier photo that holds the name or the page.
      std::string autre;
      for (std::size_t j = 0; j < r.noms.size(); ++j) {
        if (r.noms[j] == nom || nom_page(r.noms[j]) == nom_page(nom)) {
          autre = utf8_valide(fichiers[j]);
          break;
        }
      }
      r.avertissements.push_back("Attention : « " + autre + " » et « " + valide +
                                 " » donnent le même nom « " + nom +
                                 " » : la seconde est publiée sous le nom « " + choisi + " ».");
    }
    pris.insert(choisi);
    pris.insert(nom_page(choisi));
    r.noms.push_back(std::move(choisi));
  }
  return r;
}

bool a_caractere_controle(std::string_view nom) {
  return std::any_of(nom.begin(), nom.end(), [](char ch) {
    const auto o = static_cast<unsigned char>(ch);
    return o < 0x20 || o == 0x7F;
  });
}

bool est_nom_photo(std::string_view nom_fichier) {
  if (nom_fichier.rfind('.') == std::string_view::npos) return false;
  const std::string_view extension = extension_de(nom_fichier);
  const std::string e = en_minuscules(extension);
  return e == "jpg" || e == "jpeg" || extension_autre_photo(extension);
}

bool est_nom_video(std::string_view nom_fichier) {
  return nom_fichier.rfind('.') != std::string_view::npos &&
         extension_video(extension_de(nom_fichier));
}

bool est_nom_media(std::string_view nom_fichier) {
  return est_nom_photo(nom_fichier) || est_nom_video(nom_fichier);
}

std::string nom_video(std::string_view nom_publie) {
  // The poster's name ends with "jpg" or "JPG": the web version takes "mp4" in the same case.
  std::string nom(nom_publie);
  const auto point = nom.rfind('.');
  if (point == std::string::npos) return nom + ".mp4";
  const bool majuscules = nom.compare(point + 1, std::string::npos, "JPG") == 0;
  return nom.substr(0, point + 1) + (majuscules ? "MP4" : "mp4");
}

void trier_noms(std::vector<std::string>& noms) {
  std::sort(noms.begin(), noms.end(), [](const std::string& a, const std::string& b) {
    const std::string ma = en_minuscules(a);
    const std::string mb = en_minuscules(b);
    if (ma != mb) return ma < mb;
    return a < b;
  });
}

}  // namespace galerion
