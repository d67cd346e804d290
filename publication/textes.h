// The French texts of a publication's failures and warnings, one place for all of them.
#pragma once

#include <string>

#include "publication/destination.h"
#include "publication/transfert.h"

namespace galerion {

// "Échec de l'envoi de « jpeg/A.JPG » : ..." with the server's answer when it gave one.
// fichier: the file concerned, empty when the failure is the connection itself.
std::string texte_echec(const IssueTransfert& issue, const std::string& fichier,
                        const Destination& destination);

// The warning of a plain ftp:// publication.
std::string avertissement_ftp_en_clair();

}  // namespace galerion
