// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a site that the program wrote, so that a run never replaces one of the
// owner's files unasked. A run knows before it writes anything which files it will write
// (fichiers_prevus); the site keeps the list of those it was allowed to write in a hidden
// file at its top (the site's record, never published); the resizer's copies also carry
// their own stamp. A file at a planned place that neither the record nor a stamp vouches for
// is the owner's: the run stops and names it unless the owner has said to replace it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "commun/registre_site.h"
#include "commun/resultat.h"
#include "generator/contexte_realisation.h"

namespace galerion {

// Every file the run described by c will write, relative to the site folder ("index.html",
// "jpeg/IMG_0001.JPG"), for its settings and its photos' published names.
std::set<std::string> fichiers_prevus(const RunContext& c);

// The paths the record lists; empty when the site has none or it cannot be read.
std::set<std::string> lire_registre_site(const std::string& rep_web);

// Writes the record (through the site's file writer).
Status ecrire_registre_site(const std::string& rep_web, const std::set<std::string>& chemins);

// Whether the folder holds a site that the program made before it kept a record: copies
// carrying the resizer's stamp in jpeg/.
bool site_sans_registre(const std::string& rep_web);

// Of the planned files, those present in the site (whatever their kind: a link or a folder
// counts too) that the program did not write: neither in the record nor a stamped copy of
// the resizer. Sorted.
std::vector<std::string> fichiers_a_remplacer(const std::string& rep_web,
                                              const std::set<std::string>& prevus,
                                              const std::set<std::string>& registre);

}  // namespace galerion
