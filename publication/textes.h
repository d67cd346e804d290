// SPDX-License-Identifier: GPL-3.0-or-later
// The French texts of a publication's failures and warnings, one place for all of them.
#pragma once

#include <chrono>
#include <string>

#include "publication/destination.h"
#include "publication/transfert.h"

namespace galerion {

// "Échec de l'envoi de « jpeg/A.JPG » : ..." with the server's answer when it gave one.
// fichier: the file concerned, empty when the failure is the connection itself; essais: the
// tries made, said when there was more than one.
std::string texte_echec(const IssueTransfert& issue, const std::string& fichier,
                        const Destination& destination, std::size_t essais = 1);

// "« jpeg/A.JPG » : la connexion ... a été coupée (réponse : ...) ; nouvel essai dans 2 s."
std::string texte_nouvel_essai(const IssueTransfert& issue, const std::string& objet,
                               std::chrono::milliseconds pause, const Destination& destination);

// The warning when the temporaries an interrupted publication left in a folder could not
// be looked for or removed.
std::string avertissement_provisoires(const IssueTransfert& issue, const std::string& dossier,
                                      const Destination& destination);

// The warning of a plain ftp:// publication.
std::string avertissement_ftp_en_clair();

}  // namespace galerion
