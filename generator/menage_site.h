// SPDX-License-Identifier: GPL-3.0-or-later
// The site folder's housekeeping around a run: the lock that keeps a second run out, what a
// killed run left (temporary files), and what photos taken out of the album left (their
// copies and pages). Only the program's own files go: exact temporary names, files that
// carry the resizer's stamp and the pages of those. A removal that fails is passed over: the
// file stays, and the run goes on.
#pragma once

#include <set>
#include <string>

#include "commun/resultat.h"
#include "generator/disque_site.h"

namespace galerion {

// Reserves the site folder for the run (rep_web with its trailing "/"); the failure in
// French, another run at work told as such.
Status reserver_dossier_site(DisqueSite& disque, const std::string& rep_web);

// Removes the writer's temporary files from the site folder and its image folders, and
// from those also the ones cresizer named its own way before.
void retirer_temporaires(DisqueSite& disque, const std::string& rep_web);

// Removes the resizer's copies whose names no photo of the folder gives any more
// (noms_du_dossier: the published names of every photo there), with their pages.
void retirer_copies_perimees(DisqueSite& disque, const std::string& rep_web,
                             const std::set<std::string>& noms_du_dossier);

// Removes a file of the program's if it is a regular file; a link or a folder in its
// place is not the program's and stays.
void retirer_fichier_ordinaire(DisqueSite& disque, const std::string& chemin);

}  // namespace galerion
