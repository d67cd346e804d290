// SPDX-License-Identifier: GPL-3.0-or-later
// What to do with an SFTP server's host key, given what ~/.ssh/known_hosts says about it:
// a known key passes; an unknown key passes only when the user accepted exactly its
// fingerprint (and is then recorded); a changed key never passes.
#pragma once

#include <string>

#include "commun/resultat.h"

namespace galerion {

enum class EtatCle { connue, inconnue, changee };
enum class DecisionCle { accepter, accepter_et_retenir, refuser };

DecisionCle decider_cle(EtatCle etat, const std::string& empreinte,
                        const std::string& empreinte_acceptee);

// ~/.ssh/known_hosts of the user (HOME, else the password database).
std::string fichier_hotes_connus();
std::string dossier_personnel();

// Appends a line to known_hosts through the one file writer, creating ~/.ssh (0700).
Status ajouter_hote_connu(const std::string& fichier, const std::string& ligne);

}  // namespace galerion
