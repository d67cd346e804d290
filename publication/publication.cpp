// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/publication.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "commun/ecriture_fichier.h"
#include "publication/plan.h"
#include "publication/registre.h"
#include "publication/textes.h"

namespace galerion {
namespace {

// The record is rewritten after this many files or this long, so that a killed publication
// loses little, without rewriting it after every small file.
constexpr std::size_t k_fichiers_par_sauvegarde = 25;
// Both limits are checked only when a file ends; whichever is reached first triggers the save.
constexpr auto k_delai_sauvegarde = std::chrono::seconds(2);

// The singular is used for 0 and 1, as in French: "0 fichier", "1 fichier", "2 fichiers".
std::string nombre_fichiers(std::size_t n) {
  return std::to_string(n) + (n > 1 ? " fichiers" : " fichier");
}

// Under 1 MiB, kibibytes rounded up (1 byte → "1 Ko"); above, tenths of a mebibyte rounded to the
// nearest with a decimal comma: 1 572 864 bytes give (15 728 640 + 524 288) / 1 048 576 = 15, so
// "1,5 Mo".
std::string taille_lisible(std::uint64_t octets) {
  if (octets < 1024 * 1024) return std::to_string((octets + 1023) / 1024) + " Ko";
  const std::uint64_t dixiemes = (octets * 10 + 512 * 1024) / (1024 * 1024);
  return std::to_string(dixiemes / 10) + "," + std::to_string(dixiemes % 10) + " Mo";
}

// "a/b/c.jpg" gives "a/b"; a file at the top gives "", the site's root.
std::string dossier_de(const std::string& chemin) {
  const std::size_t barre = chemin.rfind('/');
  return barre == std::string::npos ? std::string() : chemin.substr(0, barre);
}

// The failures met before any byte could reach the server: no temporary to remove after them.
bool avant_tout_envoi(NatureEchec nature) {
  return nature == NatureEchec::identifiants || nature == NatureEchec::hote_inconnu ||
         nature == NatureEchec::connexion_refusee || nature == NatureEchec::cle_hote_inconnue ||
         nature == NatureEchec::cle_hote_changee || nature == NatureEchec::certificat ||
         nature == NatureEchec::tls_indisponible || nature == NatureEchec::delai;
}

// One publication run: executer is called once. Worker threads share the record, the report, the
// progress and the observer under verrou_, and the first failure, whichever thread meets it, sets
// echoue_ so the other threads stop taking files.
class Conducteur {
 public:
  Conducteur(const DemandePublication& demande, const std::vector<Transfert*>& connexions,
             ObservateurPublication& observateur, const std::atomic<bool>& arret)
      : demande_(demande),
        connexions_(connexions),
        obs_(observateur),
        arret_(arret),
        en_cours_(connexions.size(), 0) {}

  // The steps are: inventory, record, plan, the unfinished mark, the sending by rank, the
  // removals, the record's save, then the temporaries left by an earlier run; the mark is removed
  // only at a clean end.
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

    // The mark sits beside the record. It is written before any transfer and removed only after a
    // clean end, so its presence at the start means an earlier run did not finish.
    const std::string marque = chemin_marque_inachevee(demande_.chemin_registre);
    std::error_code ec;
    // An unknown past (no record: first publication from here, another machine) may have left
    // temporaries as well as an interrupted one.
    const bool chercher_provisoires = registre_.empty() || std::filesystem::exists(marque, ec);
    // Temporaries can only lie beside a file of the site or of the record, so only these folders
    // are searched.
    std::set<std::string> dossiers;
    for (const FichierLocal& f : *site) dossiers.insert(dossier_de(f.chemin));
    for (const auto& [nom, _] : registre_) dossiers.insert(dossier_de(nom));

    const Plan plan = etablir_plan(*site, registre_);
    bilan_.inchanges = plan.inchanges;
    avancement_.fichiers_total = plan.envois.size() + plan.suppressions.size();
    avancement_.octets_total = plan.octets;
    // With nothing to send, nothing to remove and no temporaries to look for, the run ends here:
    // no mark is written and no connection is used.
    if (avancement_.fichiers_total == 0 && !chercher_provisoires) {
      obs_.progression(avancement_);
      return reussir();
    }
    if (avancement_.fichiers_total > 0) {
      obs_.message("Publication sur " + adresse_affichee(demande_.destination) + " : " +
                   nombre_fichiers(plan.envois.size()) + " à envoyer (" +
                   taille_lisible(plan.octets) + "), " + nombre_fichiers(plan.suppressions.size()) +
                   " à retirer.");
    }
    obs_.progression(avancement_);
    // An error here is not checked: if the folder is missing, ecrire_fichier fails just below.
    std::filesystem::create_directories(std::filesystem::path(marque).parent_path(), ec);
    if (auto s = ecrire_fichier(marque, adresse_affichee(demande_.destination) + "\n"); !s.ok()) {
      return echouer(s.error());
    }

    // Ranks go one after another, and a rank starts only once every thread of the one before has
    // been joined. The very first file goes alone on connection 0, so a failure at first contact,
    // such as refused credentials, is met once before the other connections start.
    std::size_t debut = 0;
    while (debut < plan.envois.size() && !echoue_) {
      std::size_t fin = debut;
      const Rang rang = rang_envoi(plan.envois[debut].chemin);
      while (fin < plan.envois.size() && rang_envoi(plan.envois[fin].chemin) == rang) ++fin;
      if (debut == 0) envoyer(plan.envois[debut++], 0);
      envoyer_cote_a_cote(plan.envois, debut, fin);
      debut = fin;
    }
    // Removals run one by one on connection 0, after every file has arrived.
    for (const std::string& nom : plan.suppressions) {
      if (echoue_) break;
      supprimer(nom);
    }
    // noter_echec wrote the report's message but did not show it; it is shown here, once every
    // thread has ended.
    if (echoue_) {
      // Files that other connections finished after the failure arrived too.
      if (auto s = sauvegarder(); !s.ok()) avertir(s.error());
      obs_.message(bilan_.message);
      return bilan_;
    }
    if (auto s = sauvegarder(); !s.ok()) return echouer(s.error());
    // False when some temporary could not be removed: the mark then stays, and the next run
    // searches again.
    const bool propre = !chercher_provisoires || retirer_provisoires(dossiers);
    if (echoue_) {
      obs_.message(bilan_.message);
      return bilan_;
    }
    // A failed removal is not checked; a mark left behind only makes the next run search for
    // temporaries.
    if (propre) std::filesystem::remove(marque, ec);
    return reussir();
  }

 private:
  // The files [debut, fin) over every connection; returns when all have ended.
  void envoyer_cote_a_cote(const std::vector<FichierLocal>& fichiers, std::size_t debut,
                           std::size_t fin) {
    // Each thread takes the next index from the shared counter, so a file goes to whichever
    // connection is free first.
    std::atomic<std::size_t> suivant{debut};
    auto travailler = [&](std::size_t connexion) {
      for (std::size_t i = suivant++; i < fin && !echoue_; i = suivant++) {
        envoyer(fichiers[i], connexion);
      }
    };
    // The calling thread works as connection 0; with 4 connections and 2 files, one thread is
    // started. With one file or none, nb is at most 1, so no thread is started.
    const std::size_t nb = std::min(connexions_.size(), fin - debut);
    std::vector<std::thread> fils;
    for (std::size_t k = 1; k < nb; ++k) fils.emplace_back(travailler, k);
    travailler(0);
    for (auto& f : fils) f.join();
  }

  // One operation on the server with its new tries; the lock is not held, so that the other
  // connections carry on during the pauses. essais receives the tries made.
  IssueTransfert operer(std::size_t connexion, const std::string& objet, bool envoi,
                        std::size_t& essais, const std::function<IssueTransfert()>& operation) {
    const Reprises& r = demande_.reprises;
    // essais counts the first try too: with three pauses, an operation is tried at most four
    // times.
    for (essais = 1;; ++essais) {
      IssueTransfert issue = operation();
      if (issue.ok()) {
        contact_ = Contact::connecte;
        return issue;
      }
      // contact_ only moves from aucun to atteint here; the compare-exchange keeps a connecte
      // already set by another thread.
      if (montre_le_serveur(issue.nature)) {
        Contact aucun = Contact::aucun;
        contact_.compare_exchange_strong(aucun, Contact::atteint);
      }
      const Reprise reprise = reprise_apres(issue.nature, contact_);
      // The loop also ends when no pause is left, on a stop, or when another connection has
      // failed.
      if (reprise == Reprise::jamais || essais > r.pauses.size() || arret_ || echoue_) {
        return issue;
      }
      const std::chrono::milliseconds pause = r.pauses[essais - 1];
      {
        std::lock_guard<std::mutex> garde(verrou_);
        // A file that is sent again counts once in repris, on its first new try.
        if (envoi && essais == 1) {
          ++bilan_.repris;
          ++avancement_.repris;
        }
        // The bytes of the failed try leave the progress, since the new try starts the file from
        // zero.
        en_cours_[connexion] = 0;
        obs_.message(texte_nouvel_essai(issue, objet, pause, demande_.destination));
        progression();
      }
      if (reprise == Reprise::nouvelle_connexion) connexions_[connexion]->nouvelle_connexion();
      r.attendre(pause, [this] { return arret_.load() || echoue_.load(); });
      // A stop or another connection's failure during the pause ends the tries as arrete.
      if (arret_ || echoue_) return {NatureEchec::arrete, {}, {}};
    }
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
      // remplace says whether the record holds this path, read under the lock because other
      // threads change the record.
      remplace = registre_.count(f.chemin) > 0;
    }
    std::size_t essais = 0;
    // The file travels under its temporary name and reaches its final path by a rename. The
    // callback caps the bytes at the file's size, and returning false asks the transfer to give up
    // on a stop or a failure.
    const IssueTransfert issue = operer(connexion, f.chemin, true, essais, [&] {
      return connexions_[connexion]->envoyer(demande_.dossier_site + "/" + f.chemin,
                                             nom_temporaire(f.chemin), f.chemin, remplace,
                                             [&](std::uint64_t octets) {
                                               std::lock_guard<std::mutex> garde(verrou_);
                                               en_cours_[connexion] = std::min(octets, f.taille);
                                               progression();
                                               return !arret_ && !echoue_;
                                             });
    });
    if (!issue.ok()) {
      // Another connection's failure or the stop made this one give up: not a failure of
      // its own, but its temporary goes all the same.
      bool attendu = false;
      // Only the thread that sets echoue_ first writes the failure into the report.
      const bool la_sienne = echoue_.compare_exchange_strong(attendu, true);
      // Called outside the lock, so that the other connections keep going while the temporary is
      // removed.
      retirer_temporaire(connexion, f.chemin, issue.nature, essais);
      std::lock_guard<std::mutex> garde(verrou_);
      en_cours_[connexion] = 0;
      if (la_sienne) noter_echec(issue, f.chemin, essais);
      progression();
      return;
    }
    std::lock_guard<std::mutex> garde(verrou_);
    en_cours_[connexion] = 0;
    // The record changes only after a complete sending, so a file cut off midway is sent again by
    // the next publication.
    registre_[f.chemin] = FichierEnvoye{f.taille, f.hash};
    // Finished files add to octets_arrives_, and progression adds the partial bytes of each
    // connection on top.
    octets_arrives_ += f.taille;
    ++avancement_.fichiers_faits;
    ++bilan_.envoyes;
    bilan_.octets += f.taille;
    progression();
    sauvegarder_de_temps_en_temps();
  }

  // The temporary a failed sending may have left, removed before the failure is told. After a
  // time-out it stays (the next publication removes it): the user would wait again.
  void retirer_temporaire(std::size_t connexion, const std::string& chemin, NatureEchec nature,
                          std::size_t essais) {
    // A failure before any sending, met on the first try, cannot have left anything; after a new
    // try, an earlier one may have left a temporary, so it is looked for.
    if (nature == NatureEchec::delai || (avant_tout_envoi(nature) && essais == 1)) return;
    Transfert& t = *connexions_[connexion];
    // A connection cut off by a stop, or one whose failure calls for a new connection, is replaced
    // before the removal.
    if (reprise_apres(nature, Contact::connecte) == Reprise::nouvelle_connexion ||
        nature == NatureEchec::arrete) {
      t.nouvelle_connexion();
    }
    (void)t.supprimer(nom_temporaire(chemin));
  }

  // Removals always use connection 0, with the same new tries as sendings.
  void supprimer(const std::string& nom) {
    {
      std::lock_guard<std::mutex> garde(verrou_);
      if (arret_) return arreter(nom);
      avancement_.fichier = nom;
      obs_.message("Retrait de « " + nom + " » du serveur");
    }
    std::size_t essais = 0;
    const IssueTransfert issue =
        operer(0, nom, false, essais, [&] { return connexions_[0]->supprimer(nom); });
    std::lock_guard<std::mutex> garde(verrou_);
    // Already gone (removed by hand, or by a publication killed before its record): the
    // aim is reached.
    if (!issue.ok() && issue.nature != NatureEchec::introuvable) {
      if (!echoue_.exchange(true)) noter_echec(issue, nom, essais);
      return;
    }
    // The path leaves the record even when the server no longer had the file.
    registre_.erase(nom);
    ++avancement_.fichiers_faits;
    ++bilan_.supprimes;
    obs_.progression(avancement_);
    sauvegarder_de_temps_en_temps();
  }

  // The temporaries left by an interrupted publication, in the site's folders only. False
  // when some could not be looked for or removed (said in a warning): the next publication
  // looks again.
  bool retirer_provisoires(const std::set<std::string>& dossiers) {
    std::size_t retires = 0;
    bool complet = true;
    for (const std::string& dossier : dossiers) {
      // A stop, checked before each folder, is noted as the run's failure unless another failure
      // came first.
      if (arret_) {
        bool attendu = false;
        if (echoue_.compare_exchange_strong(attendu, true)) {
          std::lock_guard<std::mutex> garde(verrou_);
          noter_echec(IssueTransfert{NatureEchec::arrete, {}, {}}, {}, 1);
        }
        return false;
      }
      std::vector<std::string> noms;
      std::size_t essais = 0;
      // The folder as shown in messages, the root as "/".
      const std::string objet = dossier.empty() ? "/" : dossier + "/";
      IssueTransfert issue = operer(0, objet, false, essais, [&] {
        // The list is emptied before each try, so a new try does not add the names twice.
        noms.clear();
        return connexions_[0]->lister(dossier, noms);
      });
      // FTP servers answer a missing folder as a refused one.
      if (issue.nature == NatureEchec::introuvable || issue.nature == NatureEchec::permission) {
        continue;
      }
      for (const std::string& nom : noms) {
        if (!issue.ok()) break;
        const std::string chemin = dossier.empty() ? nom : dossier + "/" + nom;
        // Only names directly in the folder that carry the temporary prefix are removed.
        if (nom.find('/') != std::string::npos || !est_temporaire(chemin)) continue;
        issue = operer(0, chemin, false, essais, [&] { return connexions_[0]->supprimer(chemin); });
        if (issue.ok()) ++retires;
        // A temporary already gone counts as done, so the loop goes on to the next name.
        if (issue.nature == NatureEchec::introuvable) issue = {};
      }
      // Any other failure ends the search in this folder only: it is warned about, and the next
      // folder is searched.
      if (!issue.ok()) {
        complet = false;
        avertir(avertissement_provisoires(issue, dossier, demande_.destination));
      }
    }
    if (retires > 0) {
      obs_.message(nombre_fichiers(retires) + " provisoire" + (retires > 1 ? "s" : "") +
                   " d'une publication interrompue retiré" + (retires > 1 ? "s" : "") +
                   " du serveur.");
    }
    return complet;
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
    // The 25th file since the last save triggers one, and so does any file ending 2 s or more
    // after it.
    ++depuis_sauvegarde_;
    if (depuis_sauvegarde_ < k_fichiers_par_sauvegarde &&
        std::chrono::steady_clock::now() - derniere_sauvegarde_ < k_delai_sauvegarde) {
      return;
    }
    // A failed save becomes the run's failure only if no failure came before it.
    if (auto s = sauvegarder(); !s.ok() && !echoue_.exchange(true)) {
      bilan_.reussi = false;
      bilan_.message = s.error();
    }
  }

  // The counters restart even when the writing fails, so a failing save is not tried again after
  // every file.
  Status sauvegarder() {
    depuis_sauvegarde_ = 0;
    derniere_sauvegarde_ = std::chrono::steady_clock::now();
    return ecrire_registre(demande_.chemin_registre, registre_,
                           adresse_affichee(demande_.destination));
  }

  // Under verrou_.
  void arreter(const std::string& fichier) {
    if (!echoue_.exchange(true))
      noter_echec(IssueTransfert{NatureEchec::arrete, {}, {}}, fichier, 1);
  }

  // Under verrou_, by the one that set echoue_. The message is told once every connection
  // has ended, so after the temporaries went.
  void noter_echec(const IssueTransfert& issue, const std::string& fichier, std::size_t essais) {
    bilan_.reussi = false;
    bilan_.echec = issue;
    bilan_.fichier_en_echec = fichier;
    // A refused connection concerns no file in particular.
    const bool connexion = contact_ == Contact::aucun && avant_tout_envoi(issue.nature);
    bilan_.message =
        issue.nature == NatureEchec::arrete
            ? "Publication arrêtée à votre demande."
            : texte_echec(issue, connexion ? std::string() : fichier, demande_.destination, essais);
    bilan_.message += resume_partiel();
    // At once, in case the program is killed while the other connections end.
    if (auto s = sauvegarder(); !s.ok()) avertir(s.error());
  }

  std::string resume_partiel() const {
    // Appended only when something was sent or removed.
    if (bilan_.envoyes == 0 && bilan_.supprimes == 0) return "";
    return " " + nombre_fichiers(bilan_.envoyes) + " déjà " +
           (bilan_.envoyes > 1 ? "arrivés" : "arrivé") +
           " ; la prochaine publication enverra le reste.";
  }

  // Used before any transfer starts; setting echoue_ makes the later checks in executer stop too.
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
      std::string repris;
      if (bilan_.repris > 0) {
        repris = ", dont " + std::to_string(bilan_.repris) + " qu'il a fallu renvoyer";
      }
      bilan_.message =
          "Publication terminée sur " + adresse_affichee(demande_.destination) + " : " +
          nombre_fichiers(bilan_.envoyes) + " envoyé" + (bilan_.envoyes > 1 ? "s" : "") + " (" +
          taille_lisible(bilan_.octets) + ")" + repris + ", " + nombre_fichiers(bilan_.supprimes) +
          " retiré" + (bilan_.supprimes > 1 ? "s" : "") + ", " + nombre_fichiers(bilan_.inchanges) +
          " inchangé" + (bilan_.inchanges > 1 ? "s" : "") + ".";
    }
    obs_.message(bilan_.message);
    return bilan_;
  }

  void avertir(const std::string& texte) {
    bilan_.avertissements.push_back(texte);
    obs_.avertissement(texte);
  }

  // References only: the request, the connections, the observer and the stop flag must outlive the
  // Conducteur.
  const DemandePublication& demande_;
  const std::vector<Transfert*>& connexions_;
  ObservateurPublication& obs_;
  const std::atomic<bool>& arret_;
  std::mutex verrou_;  // everything below, and the observer
  // Set once: exchange and compare_exchange_strong let only the first thread that fails write the
  // failure into the report.
  std::atomic<bool> echoue_{false};
  // The furthest contact reached by any connection (aucun, atteint, connecte); reprise_apres uses
  // it to choose the new try.
  std::atomic<Contact> contact_{Contact::aucun};
  BilanPublication bilan_;
  Registre registre_;
  AvancementPublication avancement_;
  std::uint64_t octets_arrives_ = 0;
  std::vector<std::uint64_t> en_cours_;  // bytes of the file under way, per connection
  std::size_t depuis_sauvegarde_ = 0;
  std::chrono::steady_clock::time_point derniere_sauvegarde_ = std::chrono::steady_clock::now();
};

}  // namespace

// "registre" gives "registre.inachevee" in the same folder.
std::string chemin_marque_inachevee(const std::string& chemin_registre) {
  return chemin_registre + ".inachevee";
}

BilanPublication publier(const DemandePublication& demande, Transfert& transfert,
                         ObservateurPublication& observateur, const std::atomic<bool>& arret) {
  return publier(demande, std::vector<Transfert*>{&transfert}, observateur, arret);
}

BilanPublication publier(const DemandePublication& demande,
                         const std::vector<Transfert*>& connexions,
                         ObservateurPublication& observateur, const std::atomic<bool>& arret) {
  // With no connection, nothing is done and the report stays a default one.
  if (connexions.empty()) return BilanPublication{};
  return Conducteur(demande, connexions, observateur, arret).executer();
}

}  // namespace galerion
