// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendes/copie_par_resizer.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "commun/contrat_cresizer.h"
#include "commun/processus.h"

namespace galerion {

std::optional<std::vector<std::uint8_t>> copie_par_resizer(const ResizerVignettes& resizer,
                                                           const std::string& source, int largeur,
                                                           bool marque) {
  namespace fs = std::filesystem;
  static std::atomic<unsigned> numero{0};
  const std::string copie =
      (fs::path(resizer.dossier) / ("vignette-" + std::to_string(numero++) + ".jpg")).string();
  // An absolute path: a photo folder named "-x" cannot pass for an option.
  std::error_code ec;
  fs::path absolu = fs::absolute(source, ec);
  if (ec) absolu = source;
  const TacheImage tache{absolu.lexically_normal().string(), {{largeur, copie, marque}}};

  Demarrage demarrage;
  demarrage.arguments = {resizer.programme};
  for (std::string& a : arguments_cresizer(tache)) demarrage.arguments.push_back(std::move(a));
  // What the resizer asks for itself once it runs: its handler then removes its temporary file.
  demarrage.signal_fin_parent = SIGTERM;
  auto lance = Processus::demarrer(demarrage);
  if (!lance) return std::nullopt;
  Processus& processus = lance.value();
  const auto debut = std::chrono::steady_clock::now();
  std::optional<FinProcessus> fin;
  // Short waits, so that closing the window stops the resizer without delay.
  while (!(fin = processus.attendre(std::chrono::milliseconds(50)))) {
    if ((resizer.arret && resizer.arret->load()) ||
        std::chrono::steady_clock::now() - debut > resizer.delai) {
      processus.arreter(std::chrono::seconds(1));
      ::unlink(copie.c_str());
      return std::nullopt;
    }
  }
  std::optional<std::vector<std::uint8_t>> octets;
  if (fin->code() == 0) {
    std::ifstream f(copie, std::ios::binary);
    if (f) {
      octets.emplace(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
  }
  ::unlink(copie.c_str());
  return octets;
}

}  // namespace galerion
