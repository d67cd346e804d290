// SPDX-License-Identifier: GPL-3.0-or-later
// What a publication does: the site's files compared with the record of what arrived give
// the files to send (new or changed) and the files to remove (sent earlier, gone from the
// site). Files go in an order that never lets a page link to a missing image: images, then
// data files, then pages, entry pages last; removals come after every file has arrived.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commun/resultat.h"
#include "publication/registre.h"

namespace galerion {

struct FichierLocal {
  std::string chemin;  // relative, "/" between folders
  std::uint64_t taille = 0;
  std::string hash;
};

enum class Rang { image = 0, donnees = 1, page = 2, entree = 3 };
Rang rang_envoi(const std::string& chemin_relatif);

struct Plan {
  std::vector<FichierLocal> envois;       // in sending order
  std::vector<std::string> suppressions;  // in removal order
  std::size_t inchanges = 0;
  std::uint64_t octets = 0;  // bytes to send
};

// Every regular file of the site folder with its size and hash. Links and special files
// are left out with a warning; a name a server cannot take (line breaks) is a failure.
Result<std::vector<FichierLocal>> inventaire_site(const std::string& dossier_site,
                                                  std::vector<std::string>& avertissements);

Plan etablir_plan(const std::vector<FichierLocal>& site, const Registre& registre);

// The temporary name a file travels under, in its own folder, before the rename.
std::string nom_temporaire(const std::string& chemin_relatif);
bool est_temporaire(const std::string& chemin_relatif);

}  // namespace galerion
