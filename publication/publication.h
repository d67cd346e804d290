// SPDX-License-Identifier: GPL-3.0-or-later
// One publication of a site folder to a destination: the plan against the record, the
// sending in order, the record rewritten as files arrive, removals last. The record never
// names a file that did not arrive, so a stopped or failed publication is completed by the
// next one. A passing failure is tried again (reprises.h); the temporaries a failure or an
// interruption leaves on the server are removed by the next publication, in the folders the
// site uses and nowhere else.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "publication/destination.h"
#include "publication/reprises.h"
#include "publication/transfert.h"

namespace galerion {

// Connections a publication opens by default: round trips, not bandwidth, bound the sending of
// many small files, and hosts commonly allow a few connections per user.
constexpr std::size_t k_connexions_publication = 3;

struct AvancementPublication {
  std::size_t fichiers_faits = 0;
  std::size_t fichiers_total = 0;  // files to send and to remove
  std::uint64_t octets_faits = 0;
  std::uint64_t octets_total = 0;
  std::size_t repris = 0;  // files that needed a new try
  std::string fichier;     // the file under way
};

struct BilanPublication {
  bool reussi = false;  // every file arrived and every removal was done
  std::string message;  // final account, French
  std::size_t envoyes = 0;
  std::size_t supprimes = 0;
  std::size_t inchanges = 0;
  std::size_t repris = 0;  // files that needed a new try
  std::uint64_t octets = 0;
  IssueTransfert echec;  // what stopped it
  std::string fichier_en_echec;
  std::vector<std::string> avertissements;
};

class ObservateurPublication {
 public:
  virtual ~ObservateurPublication() = default;
  virtual void message(const std::string& texte) = 0;
  virtual void progression(const AvancementPublication& avancement) = 0;
  virtual void avertissement(const std::string& texte) = 0;
};

struct DemandePublication {
  std::string dossier_site;
  Destination destination;
  std::string chemin_registre;  // the destination's record file
  Reprises reprises;
};

// Beside the record while a publication may leave temporaries on the server: the next one
// then looks for them.
std::string chemin_marque_inachevee(const std::string& chemin_registre);

BilanPublication publier(const DemandePublication& demande, Transfert& transfert,
                         ObservateurPublication& observateur, const std::atomic<bool>& arret);

// The same over several connections to the destination, each used by one thread: the files
// of one kind go side by side, a kind starts once the one before has fully arrived, and the
// very first file goes alone so that the server's key or a refused password is met once.
// The observer is called by one thread at a time.
BilanPublication publier(const DemandePublication& demande,
                         const std::vector<Transfert*>& connexions,
                         ObservateurPublication& observateur, const std::atomic<bool>& arret);

}  // namespace galerion
