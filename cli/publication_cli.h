// SPDX-License-Identifier: GPL-3.0-or-later
// galerion-cli's publishing: the options --publier, --accepter-cle, --certificat and
// --limite-debit, the password's sources (environment, ~/.netrc, terminal) and the progress
// of the sending on the terminal.
#pragma once

#include <string>

namespace galerion {

struct OptionsPublicationCli {
  bool demandee = false;
  std::string adresse;
  std::string empreinte_acceptee;
  std::string certificat;
  long limite_ko_par_seconde = 0;
  long connexions = 0;  // 0: the publisher's default
};

// Takes the publishing options out of argv, so that the generation's parsing never sees
// them. False with a message when one is malformed.
bool extraire_options_publication(int& argc, char** argv, OptionsPublicationCli& options,
                                  std::string& erreur);

// The help lines of these options.
std::string aide_publication();

// Publishes the site folder; the exit status: 0 only when every file arrived.
int publier_site_cli(const std::string& dossier_site, const OptionsPublicationCli& options);

}  // namespace galerion
