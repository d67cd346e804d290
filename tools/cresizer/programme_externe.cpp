// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cresizer/programme_externe.h"

#include <csignal>
#include <cstdlib>

#include "commun/ecriture_fichier.h"
#include "commun/processus.h"

namespace cresizer {
namespace {

// Of a program's standard error, only the end tells why it failed.
constexpr std::size_t k_erreurs_max = 4096;

}  // namespace

std::string programme_video(const std::string& nom, const char* variable) {
  const char* valeur = std::getenv(variable);
  if (valeur != nullptr && *valeur != '\0') return valeur;
  return nom;
}

galerion::Result<FinProgramme> executer_programme(const Lancement& l) {
  galerion::Demarrage demarrage;
  demarrage.arguments = l.arguments;
  demarrage.sortie = galerion::Redirection::tube();
  demarrage.erreurs = galerion::Redirection::tube();
  // Known to the SIGTERM handler before any signal can come, so that it is never left behind.
  demarrage.au_depart = [](pid_t pid) { galerion::surveiller_enfant(pid); };
  galerion::EchecDemarrage pourquoi;
  auto lance = galerion::Processus::demarrer(demarrage, &pourquoi);
  FinProgramme fin;
  if (!lance) {
    galerion::surveiller_enfant(0);
    if (pourquoi.etape != galerion::EchecDemarrage::Etape::programme) {
      return galerion::echec(lance.error());
    }
    fin.introuvable = true;
    fin.code = 127;
    return fin;
  }
  galerion::Processus& processus = lance.value();
  processus.lire_tout(
      [&](std::string_view morceau) {
        if (l.au_fil) {
          l.au_fil(morceau);
          return true;
        }
        if (fin.sortie.size() + morceau.size() > l.sortie_max) {
          // A picture or a probe larger than any that could be right: stop reading.
          fin.sortie_coupee = true;
          processus.signaler(SIGKILL);
          return false;
        }
        fin.sortie.insert(fin.sortie.end(), morceau.begin(), morceau.end());
        return true;
      },
      [&](std::string_view morceau) {
        fin.erreurs.append(morceau);
        if (fin.erreurs.size() > 2 * k_erreurs_max) {
          fin.erreurs.erase(0, fin.erreurs.size() - k_erreurs_max);
        }
        return true;
      });
  fin.code = processus.attendre().code();
  galerion::surveiller_enfant(0);
  if (fin.erreurs.size() > k_erreurs_max) {
    fin.erreurs.erase(0, fin.erreurs.size() - k_erreurs_max);
  }
  return fin;
}

}  // namespace cresizer
