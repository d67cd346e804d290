// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/cle_hote.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "commun/ecriture_fichier.h"
#include "commun/raison_systeme.h"

namespace galerion {

DecisionCle decider_cle(EtatCle etat, const std::string& empreinte,
                        const std::string& empreinte_acceptee) {
  switch (etat) {
    case EtatCle::connue:
      return DecisionCle::accepter;
    case EtatCle::inconnue:
      // An empty fingerprint never passes, even when the accepted one is empty too, and any
      // mismatch refuses.
      return !empreinte.empty() && empreinte == empreinte_acceptee
                 ? DecisionCle::accepter_et_retenir
                 : DecisionCle::refuser;
    case EtatCle::changee:
      return DecisionCle::refuser;
  }
  // Reached only for a value outside the three enumerators, which is refused.
  return DecisionCle::refuser;
}

std::string dossier_personnel() {
  const char* home = std::getenv("HOME");
  // HOME is used only when it is absolute. An unset, empty or relative HOME falls back to the
  // password database, then to "/".
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return "/";
}

std::string fichier_hotes_connus() { return dossier_personnel() + "/.ssh/known_hosts"; }

Status ajouter_hote_connu(const std::string& fichier, const std::string& ligne) {
  const std::string dossier = fichier.substr(0, fichier.rfind('/'));
  // Only the last folder level is created. EEXIST is accepted, and the 0700 mode applies only to a
  // folder this call creates.
  if (mkdir(dossier.c_str(), 0700) != 0 && errno != EEXIST) {
    return echec("Impossible de créer le dossier « " + dossier + " » : " + raison_systeme(errno));
  }
  std::string contenu;
  {
    std::ifstream f(fichier, std::ios::binary);
    if (f) contenu.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // A file whose last line lacks its newline gets one first, so the new line is not glued to it:
  // "a b c" plus "x" becomes "a b c\nx\n". A missing file reads as empty and gives just "x\n".
  if (!contenu.empty() && contenu.back() != '\n') contenu += '\n';
  contenu += ligne + "\n";
  // The whole file is rewritten with the old content and the new line, rather than appended to in
  // place.
  return ecrire_fichier(fichier, contenu);
}

}  // namespace galerion
