// SPDX-License-Identifier: GPL-3.0-or-later
// Where a site is published: a ftp://, ftps:// or sftp:// address with the user and the
// folder in it ("sftp://marie@exemple.fr:2222/www/album/"). "ftps" means explicit TLS (the
// FTP port, then AUTH TLS), the form hosts offer today.
#pragma once

#include <string>
#include <string_view>

#include "commun/resultat.h"

namespace galerion {

enum class Protocole { ftp, ftps, sftp };

struct Destination {
  Protocole protocole = Protocole::sftp;
  std::string utilisateur;  // decoded; empty when the address names none
  std::string hote;         // as typed, without brackets for IPv6
  int port = 0;             // 0: the protocol's usual port
  std::string chemin;       // decoded folder, starting and ending with "/"
};

// Reads an address. A password in the address is refused: it would be shown and saved with
// the album.
Result<Destination> lire_destination(std::string_view url);

int port_effectif(const Destination& d);

// The address as the user may see it and as the record names it (never a password).
std::string adresse_affichee(const Destination& d);

// File name of the destination's record: readable, plus a short hash so that two
// destinations never share one.
std::string nom_registre(const Destination& d);

}  // namespace galerion
