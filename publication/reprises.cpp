// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/reprises.h"

#include <thread>

namespace galerion {

Reprise reprise_apres(NatureEchec nature, Contact contact) {
  switch (nature) {
    // A cut may leave the connection broken, so the next try opens a fresh one.
    case NatureEchec::coupure:
      return Reprise::nouvelle_connexion;
    case NatureEchec::indisponible:
      // The server answered: the connection itself is sound.
      return Reprise::meme_connexion;
    case NatureEchec::connexion_refusee:
    case NatureEchec::hote_inconnu:
    case NatureEchec::delai:
      // These failures are retried only once something has answered. Before that, they point to a
      // wrong address.
      return contact != Contact::aucun ? Reprise::nouvelle_connexion : Reprise::jamais;
    case NatureEchec::identifiants:
      // A refused login is retried only after the same login was once accepted.
      return contact == Contact::connecte ? Reprise::nouvelle_connexion : Reprise::jamais;
    case NatureEchec::aucune:
    case NatureEchec::permission:
    case NatureEchec::disque_plein:
    case NatureEchec::introuvable:
    case NatureEchec::cle_hote_inconnue:
    case NatureEchec::cle_hote_changee:
    case NatureEchec::certificat:
    case NatureEchec::tls_indisponible:
    case NatureEchec::arrete:
    case NatureEchec::autre:
      return Reprise::jamais;
  }
  // This is reached only for a value outside the enumeration.
  return Reprise::jamais;
}

bool montre_le_serveur(NatureEchec nature) {
  return nature == NatureEchec::coupure || nature == NatureEchec::indisponible ||
         nature == NatureEchec::permission || nature == NatureEchec::disque_plein ||
         nature == NatureEchec::introuvable;
}

void attendre_ou_abandonner(std::chrono::milliseconds duree, const std::function<bool()>& abandon) {
  const auto fin = std::chrono::steady_clock::now() + duree;
  constexpr auto k_pas = std::chrono::milliseconds(50);
  // If abandon() is already true, this returns without sleeping.
  while (!abandon()) {
    const auto reste = fin - std::chrono::steady_clock::now();
    if (reste <= std::chrono::steady_clock::duration::zero()) return;
    // The wait goes in steps of at most 50 ms, so a stop is seen quickly. For example, 120 ms
    // sleeps 50, 50, then 20.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(reste, k_pas));
  }
}

}  // namespace galerion
