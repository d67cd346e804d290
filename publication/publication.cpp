#include "publication/publication.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "publication/plan.h"
#include "publication/registre.h"
#include "publication/textes.h"

namespace galerion {
namespace {

// The record is rewritten after this many files or this long, so that a killed publication
// loses little, without rewriting it after every small file.
constexpr std::size_t k_fichiers_par_sauvegarde = 25;
constexpr auto k_delai_sauvegarde = std::chrono::seconds(2);

std::string nombre_fichiers(std::size_t n) {
  return std::to_string(n) + (n > 1 ? " fichiers" : " fichier");
}

std::string taille_lisible(std::uint64_t octets) {
  if (octets < 1024 * 1024) return std::to_string((octets + 1023) / 1024) + " Ko";
  const std::uint64_t dixiemes = (octets * 10 + 512 * 1024) / (1024 * 1024);
  return std::to_string(dixiemes / 10) + "," + std::to_string(dixiemes % 10) + " Mo";
}

class Conducteur {
 public:
  Conducteur(const DemandePublication& demande, const std::vector<Transfert*>& connexions,
             ObservateurPublication& observateur, const std::atomic<bool>& arret)
      : demande_(demande),
        connexions_(connexions),
        obs_(observateur),
        arret_(arret),
        en_cours_(connexions.size(), 0) {}

  BilanPublication executer() {
    if (demande_.destination.protocole == Protocole::ftp) avertir(avertissement_ftp_en_clair());
    obs_.message("Préparation de la publication : lecture du dossier du site…");
    std::vector<std::string> avertissements;
    auto site = inventaire_site(demande_.dossier_site, avertissements);
    for (const auto& a : avertissements) avertir(a);
    if (!site.ok()) return echouer(site.error());
    auto registre = lire_registre(demande_.chemin_registre);
    if (!registre.ok()) return echouer(registre.error());
    registre_ = std::move(registre).value();

    const Plan plan = etablir_plan(*site, registre_);
    bilan_.inchanges = plan.inchanges;
    avancement_.fichiers_total = plan.envois.size() + plan.suppressions.size();
    avancement_.octets_total = plan.octets;
    if (avancement_.fichiers_total == 0) {
      obs_.progression(avancement_);
      return reussir();
    }
    obs_.message("Publication sur " + adresse_affichee(demande_.destination) + " : " +
                 nombre_fichiers(plan.envois.size()) + " à envoyer (" +
                 taille_lisible(plan.octets) + "), " + nombre_fichiers(plan.suppressions.size()) +
                 " à retirer.");
    obs_.progression(avancement_);

    std::size_t debut = 0;
    while (debut < plan.envois.size() && !echoue_) {
      std::size_t fin = debut;
      const Rang rang = rang_envoi(plan.envois[debut].chemin);
      while (fin < plan.envois.size() && rang_envoi(plan.envois[fin].chemin) == rang) ++fin;
      if (debut == 0) envoyer(plan.envois[debut++], 0);
      envoyer_cote_a_cote(plan.envois, debut, fin);
      debut = fin;
    }
    for (const std::string& nom : plan.suppressions) {
      if (echoue_) break;
      supprimer(nom);
    }
    if (echoue_) {
      // Files that other connections finished after the failure arrived too.
      if (auto s = sauvegarder(); !s.ok()) avertir(s.error());
      return bilan_;
    }
    if (auto s = sauvegarder(); !s.ok()) return echouer(s.error());
    return reussir();
  }

 private:
  // The files [debut, fin) over every connection; returns when all have ended.
  void envoyer_cote_a_cote(const std::vector<FichierLocal>& fichiers, std::size_t debut,
                           std::size_t fin) {
    std::atomic<std::size_t> suivant{debut};
    auto travailler = [&](std::size_t connexion) {
      for (std::size_t i = suivant++; i < fin && !echoue_; i = suivant++) {
        envoyer(fichiers[i], connexion);
      }
    };
    const std::size_t nb = std::min(connexions_.size(), fin - debut);
    std::vector<std::thread> fils;
    for (std::size_t k = 1; k < nb; ++k) fils.emplace_back(travailler, k);
    travailler(0);
    for (auto& f : fils) f.join();
  }

  void envoyer(const FichierLocal& f, std::size_t connexion) {
    bool remplace = false;
    {
      std::lock_guard<std::mutex> garde(verrou_);
      if (echoue_) return;
      if (arret_) return arreter(f.chemin);
      avancement_.fichier = f.chemin;
      obs_.message("Envoi de « " + f.chemin + " »");
      obs_.progression(avancement_);
      remplace = registre_.count(f.chemin) > 0;
    }
    const IssueTransfert issue = connexions_[connexion]->envoyer(
        demande_.dossier_site + "/" + f.chemin, nom_temporaire(f.chemin), f.chemin, remplace,
        [&](std::uint64_t octets) {
          std::lock_guard<std::mutex> garde(verrou_);
          en_cours_[connexion] = std::min(octets, f.taille);
          progression();
          return !arret_ && !echoue_;
        });
    std::lock_guard<std::mutex> garde(verrou_);
    en_cours_[connexion] = 0;
    if (!issue.ok()) {
      // Another connection's failure or the stop made this one give up: not a failure of
      // its own.
      if (!echoue_) echouer_transfert(issue, f.chemin);
      progression();
      return;
    }
    registre_[f.chemin] = FichierEnvoye{f.taille, f.hash};
    octets_arrives_ += f.taille;
    ++avancement_.fichiers_faits;
    ++bilan_.envoyes;
    bilan_.octets += f.taille;
    progression();
    sauvegarder_de_temps_en_temps();
  }

  void supprimer(const std::string& nom) {
    std::lock_guard<std::mutex> garde(verrou_);
    if (arret_) return arreter(nom);
    avancement_.fichier = nom;
    obs_.message("Retrait de « " + nom + " » du serveur");
    const IssueTransfert issue = connexions_[0]->supprimer(nom);
    // Already gone (removed by hand, or by a publication killed before its record): the
    // aim is reached.
    if (!issue.ok() && issue.nature != NatureEchec::introuvable) {
      return echouer_transfert(issue, nom);
    }
    registre_.erase(nom);
    ++avancement_.fichiers_faits;
    ++bilan_.supprimes;
    obs_.progression(avancement_);
    sauvegarder_de_temps_en_temps();
  }

  // Under verrou_.
  void progression() {
    std::uint64_t octets = octets_arrives_;
    for (std::uint64_t n : en_cours_) octets += n;
    avancement_.octets_faits = octets;
    obs_.progression(avancement_);
  }

  // Under verrou_.
  void sauvegarder_de_temps_en_temps() {
    ++depuis_sauvegarde_;
    if (depuis_sauvegarde_ < k_fichiers_par_sauvegarde &&
        std::chrono::steady_clock::now() - derniere_sauvegarde_ < k_delai_sauvegarde) {
      return;
    }
    if (auto s = sauvegarder(); !s.ok()) {
      echoue_ = true;
      echouer(s.error());
    }
  }

  Status sauvegarder() {
    depuis_sauvegarde_ = 0;
    derniere_sauvegarde_ = std::chrono::steady_clock::now();
    return ecrire_registre(demande_.chemin_registre, registre_,
                           adresse_affichee(demande_.destination));
  }

  // Under verrou_.
  void arreter(const std::string& fichier) {
    echouer_transfert(IssueTransfert{NatureEchec::arrete, {}, {}}, fichier);
  }

  // Under verrou_ (or alone).
  void echouer_transfert(const IssueTransfert& issue, const std::string& fichier) {
    echoue_ = true;
    bilan_.echec = issue;
    bilan_.fichier_en_echec = fichier;
    // A refused connection concerns no file in particular.
    const bool connexion =
        bilan_.envoyes == 0 && bilan_.supprimes == 0 && issue.nature != NatureEchec::permission &&
        issue.nature != NatureEchec::disque_plein && issue.nature != NatureEchec::introuvable &&
        issue.nature != NatureEchec::autre;
    const std::string texte =
        issue.nature == NatureEchec::arrete
            ? "Publication arrêtée à votre demande."
            : texte_echec(issue, connexion ? std::string() : fichier, demande_.destination);
    if (auto s = sauvegarder(); !s.ok()) avertir(s.error());
    echouer(texte + resume_partiel());
  }

  std::string resume_partiel() const {
    if (bilan_.envoyes == 0 && bilan_.supprimes == 0) return "";
    return " " + nombre_fichiers(bilan_.envoyes) + " déjà " +
           (bilan_.envoyes > 1 ? "arrivés" : "arrivé") +
           " ; la prochaine publication enverra le reste.";
  }

  BilanPublication& echouer(const std::string& message) {
    echoue_ = true;
    bilan_.reussi = false;
    bilan_.message = message;
    obs_.message(message);
    return bilan_;
  }

  BilanPublication& reussir() {
    bilan_.reussi = true;
    if (bilan_.envoyes == 0 && bilan_.supprimes == 0) {
      bilan_.message = "Le site est déjà à jour sur " + adresse_affichee(demande_.destination) +
                       " : rien à envoyer (" + nombre_fichiers(bilan_.inchanges) + ").";
    } else {
      bilan_.message =
          "Publication terminée sur " + adresse_affichee(demande_.destination) + " : " +
          nombre_fichiers(bilan_.envoyes) + " envoyé" + (bilan_.envoyes > 1 ? "s" : "") + " (" +
          taille_lisible(bilan_.octets) + "), " + nombre_fichiers(bilan_.supprimes) + " retiré" +
          (bilan_.supprimes > 1 ? "s" : "") + ", " + nombre_fichiers(bilan_.inchanges) +
          " inchangé" + (bilan_.inchanges > 1 ? "s" : "") + ".";
    }
    obs_.message(bilan_.message);
    return bilan_;
  }

  void avertir(const std::string& texte) {
    bilan_.avertissements.push_back(texte);
    obs_.avertissement(texte);
  }

  const DemandePublication& demande_;
  const std::vector<Transfert*>& connexions_;
  ObservateurPublication& obs_;
  const std::atomic<bool>& arret_;
  std::mutex verrou_;  // everything below, and the observer
  std::atomic<bool> echoue_{false};
  BilanPublication bilan_;
  Registre registre_;
  AvancementPublication avancement_;
  std::uint64_t octets_arrives_ = 0;
  std::vector<std::uint64_t> en_cours_;  // bytes of the file under way, per connection
  std::size_t depuis_sauvegarde_ = 0;
  std::chrono::steady_clock::time_point derniere_sauvegarde_ = std::chrono::steady_clock::now();
};

}  // namespace

BilanPublication publier(const DemandePublication& demande, Transfert& transfert,
                         ObservateurPublication& observateur, const std::atomic<bool>& arret) {
  return publier(demande, std::vector<Transfert*>{&transfert}, observateur, arret);
}

BilanPublication publier(const DemandePublication& demande,
                         const std::vector<Transfert*>& connexions,
                         ObservateurPublication& observateur, const std::atomic<bool>& arret) {
  if (connexions.empty()) return BilanPublication{};
  return Conducteur(demande, connexions, observateur, arret).executer();
}

}  // namespace galerion
