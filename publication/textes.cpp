// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/textes.h"

namespace galerion {
namespace {

// Every reason that names the server goes through here, so host and port always read the same way.
std::string serveur(const Destination& d) {
  return "« " + d.hote + " » (port " + std::to_string(port_effectif(d)) + ")";
}

// Each enumerator has its own French reason. The return after the switch covers only values
// outside the enumeration.
std::string raison(const IssueTransfert& issue, const Destination& d) {
  switch (issue.nature) {
    case NatureEchec::aucune:
      return "aucune erreur";
    case NatureEchec::identifiants:
      return "le serveur " + serveur(d) + " a refusé l'utilisateur « " + d.utilisateur +
             " » ou son mot de passe (ou sa clé SSH)";
    case NatureEchec::hote_inconnu:
      return "le serveur « " + d.hote + " » est introuvable (nom inconnu)";
    case NatureEchec::connexion_refusee:
      return "la connexion au serveur " + serveur(d) + " a été refusée ou a échoué";
    case NatureEchec::permission:
      return "le serveur refuse l'opération (permission refusée)";
    case NatureEchec::disque_plein:
      return "le disque du serveur est plein (ou le quota est atteint)";
    case NatureEchec::delai:
      return "le serveur " + serveur(d) + " ne répond plus (délai dépassé)";
    case NatureEchec::introuvable:
      return "le fichier n'existe pas sur le serveur";
    case NatureEchec::cle_hote_inconnue:
      // The fingerprint is shown so that the user can check it with the host before accepting it.
      return "la clé du serveur " + serveur(d) + " est inconnue (empreinte " + issue.empreinte +
             "). Vérifiez cette empreinte auprès de votre hébergeur, puis acceptez-la";
    case NatureEchec::cle_hote_changee:
      // A changed key is worded as a warning, and the user is told how to drop the old known_hosts
      // line once the host confirms the change.
      return "ATTENTION : la clé du serveur " + serveur(d) +
             " a changé depuis la dernière connexion (nouvelle empreinte " + issue.empreinte +
             "). Quelqu'un se fait peut-être passer pour lui. Si votre hébergeur confirme ce "
             "changement, retirez l'ancienne clé de ~/.ssh/known_hosts (ssh-keygen -R)";
    case NatureEchec::certificat:
      return "le certificat du serveur " + serveur(d) +
             " n'est pas reconnu (pour un certificat auto-signé, indiquez-le au programme)";
    case NatureEchec::tls_indisponible:
      return "le serveur " + serveur(d) + " ne propose pas de connexion chiffrée (TLS)";
    case NatureEchec::arrete:
      return "publication arrêtée à votre demande";
    case NatureEchec::coupure:
      return "la connexion avec le serveur " + serveur(d) + " a été coupée";
    case NatureEchec::indisponible:
      return "le serveur " + serveur(d) + " est momentanément indisponible";
    case NatureEchec::autre:
      return "le transfert a échoué";
  }
  return "le transfert a échoué";
}

std::string raison_et_reponse(const IssueTransfert& issue, const Destination& d) {
  std::string texte = raison(issue, d);
  // The server's reply is appended only when there is one. It is left out when the user stopped
  // the publication, since that failure is not the server's.
  if (!issue.reponse.empty() && issue.nature != NatureEchec::arrete) {
    texte += " (réponse : " + issue.reponse + ")";
  }
  return texte;
}

}  // namespace

std::string texte_echec(const IssueTransfert& issue, const std::string& fichier,
                        const Destination& destination, std::size_t essais) {
  // An empty fichier means the connection itself failed, so the message names the destination's
  // address instead.
  std::string texte = fichier.empty()
                          ? "Échec de la publication sur " + adresse_affichee(destination)
                          : "Échec de l'envoi de « " + fichier + " »";
  // The number of tries is given only when there was more than one. For example, 3 gives " après 3
  // essais".
  if (essais > 1) texte += " après " + std::to_string(essais) + " essais";
  return texte + " : " + raison_et_reponse(issue, destination) + ".";
}

std::string texte_nouvel_essai(const IssueTransfert& issue, const std::string& objet,
                               std::chrono::milliseconds pause, const Destination& destination) {
  // The pause is rounded up to whole seconds. For example, 1500 ms gives 2 s, 1 ms gives 1 s, and
  // 1000 ms gives 1 s.
  const auto secondes = (pause.count() + 999) / 1000;
  return "« " + objet + " » : " + raison_et_reponse(issue, destination) + " ; nouvel essai dans " +
         std::to_string(secondes) + " s.";
}

std::string avertissement_provisoires(const IssueTransfert& issue, const std::string& dossier,
                                      const Destination& destination) {
  return "Les fichiers provisoires laissés dans « " +
         (dossier.empty() ? std::string("/") : dossier + "/") +
         " » par une publication interrompue n'ont pas pu être retirés : " +
         raison_et_reponse(issue, destination) + ". La prochaine publication s'en chargera.";
}

std::string avertissement_ftp_en_clair() {
  return "Attention : avec ftp:// le mot de passe et les fichiers circulent en clair sur le "
         "réseau. Préférez ftps:// ou sftp:// si votre hébergeur les propose.";
}

}  // namespace galerion
