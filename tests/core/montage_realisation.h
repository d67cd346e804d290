// SPDX-License-Identifier: GPL-3.0-or-later
// A run with everything around it for the core tests: a program folder with the delivered
// files, a photo folder, an empty site folder, an observer that keeps what it is told, and a
// resizer pool that runs nothing.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "fake_pool.h"
#include "generator/generation_run.h"
#include "temp_dir.h"

namespace galerion {

struct Journal final : RunObserver {
  void message(const std::string& texte) override { messages.push_back(texte); }
  void progression(long f, long tot) override { fait = f, total = tot; }
  void avertissement(const std::string& texte) override { avertissements.push_back(texte); }
  void fin(const Bilan& b) override { fins.push_back(b); }
  std::vector<std::string> messages, avertissements;
  std::vector<Bilan> fins;
  long fait = -1, total = -1;
};

struct Montage {
  // photos: the files put into the photo folder, each holding "x".
  explicit Montage(std::initializer_list<const char*> fichiers_photos = {"b.jpg", "A.JPG",
                                                                         "c.jpeg", "notes.txt"}) {
    for (const char* f : {"wav.don", "mp3.don", "mid.don", "back/modele.gif", "adaptatif.css",
                          "adaptatif.js", "adaptatif-icone.svg"}) {
      // The background must be a GIF by its content too.
      const bool gif = std::string_view(f).ends_with(".gif");
      ecrire_fichier(programme / f, std::string(gif ? "GIF89a" : "") + "contenu de " + f);
    }
    for (const char* p : fichiers_photos) ecrire_fichier(photos / p, "x");
    reglages.Dir1 = photos.str();
    reglages.Dir2 = web.str();
  }

  Bilan lancer() {
    GenerationRun run(reglages, programme.str(), journal, pool);
    run.accorder(accord);
    return run.executer();
  }

  TempDir programme, photos, web;
  AlbumSettings reglages;
  AccordDossierSite accord;
  Journal journal;
  FakePool pool;
};

// A JPEG head as the resizer leaves it: its comment, then the end-of-image marker unless cut.
inline std::string copie_tamponnee(const std::string& commentaire, bool entiere = true) {
  std::string j = "\xFF\xD8\xFF\xFE";
  j += static_cast<char>((commentaire.size() + 2) >> 8);
  j += static_cast<char>((commentaire.size() + 2) & 0xFF);
  j += commentaire + std::string(64, '\0');
  if (entiere) j += "\xFF\xD9";
  return j;
}

}  // namespace galerion
