// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer through libcurl: FTP, explicit FTPS (ftp:// with TLS required, which is what
// "ftps://" means here) and SFTP, one connection kept for every file of a publication.
#pragma once

#include <memory>
#include <string>

#include "publication/destination.h"
#include "publication/transfert.h"

namespace galerion {

struct OptionsTransfert {
  Destination destination;
  std::string mot_de_passe;        // empty: SSH keys and agent only (SFTP)
  std::string certificat;          // FTPS: one more trusted certificate (PEM)
  std::string empreinte_acceptee;  // SFTP: an unknown host key with exactly this fingerprint
  std::string hotes_connus;        // SFTP: known_hosts file
  std::string dossier_ssh;         // SFTP: where the user's keys lie (~/.ssh)
  long limite_octets_par_seconde = 0;
  long delai_connexion_s = 30;
};

std::unique_ptr<Transfert> creer_transfert_curl(OptionsTransfert options);

}  // namespace galerion
