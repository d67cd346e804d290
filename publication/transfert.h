// SPDX-License-Identifier: GPL-3.0-or-later
// The link to the server, behind the core's own small interface so that what to send, in
// which order and what a failure means are tested with a fake; the real one speaks libcurl
// (transfert_curl.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace galerion {

enum class NatureEchec {
  aucune,
  identifiants,       // user or password refused
  hote_inconnu,       // the name does not resolve
  connexion_refusee,  // nothing listens, or the connection failed
  permission,         // the server refuses the operation
  disque_plein,       // no space or quota on the server
  delai,              // time-out
  introuvable,        // the remote file does not exist
  cle_hote_inconnue,  // SSH host key not in known_hosts
  cle_hote_changee,   // SSH host key differs from known_hosts
  certificat,         // TLS certificate not trusted
  tls_indisponible,   // the FTP server does not offer TLS
  arrete,             // the user stopped the publication
  coupure,            // the connection broke under way (closed, reset, TLS or channel failure)
  indisponible,       // the server cannot do it for now (FTP 450, 451)
  autre,
};

struct IssueTransfert {
  NatureEchec nature = NatureEchec::aucune;
  std::string reponse;    // the server's or library's own words, for the message
  std::string empreinte;  // host key fingerprint (cle_hote_*)
  bool ok() const { return nature == NatureEchec::aucune; }
};

class Transfert {
 public:
  virtual ~Transfert() = default;
  // Sends the local file to the remote path temporaire, creating missing folders, then
  // renames it over final. Paths are relative to the destination folder. remplace: final
  // is known to be there already (sent before). avance receives the bytes sent so far and
  // returns false to stop.
  virtual IssueTransfert envoyer(const std::string& local, const std::string& temporaire,
                                 const std::string& final, bool remplace,
                                 const std::function<bool(std::uint64_t)>& avance) = 0;
  virtual IssueTransfert supprimer(const std::string& chemin) = 0;
  // The names in a folder of the destination ("" for the destination itself, else
  // "jpeg"), hidden ones included; introuvable when the folder is not there.
  virtual IssueTransfert lister(const std::string& dossier, std::vector<std::string>& noms) = 0;
  // Drops the connection, broken or in doubt: the next operation opens a fresh one.
  virtual void nouvelle_connexion() = 0;
};

}  // namespace galerion
