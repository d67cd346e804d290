// SPDX-License-Identifier: GPL-3.0-or-later
// New tries after a passing failure, the temporaries a failure leaves, and the account.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "site_essai.h"

namespace galerion {
namespace {

using std::chrono::seconds;
using Pauses = std::vector<std::chrono::milliseconds>;

std::size_t essais_de(const FausseConnexion& serveur, const std::string& fichier) {
  return static_cast<std::size_t>(
      std::count(serveur.journal.begin(), serveur.journal.end(), "envoi " + fichier));
}

// Whole-message match, not a substring search.
bool contient(const std::vector<std::string>& textes, const std::string& texte) {
  return std::find(textes.begin(), textes.end(), texte) != textes.end();
}

// Each case puts one failure on either the very first file or a later one, then states whether a
// second try is expected and whether it needs a new connection. A retry comes after a one-second
// pause and succeeds on the second try.
TEST_F(Publication, UnEchecPassagerEstEssayeDeNouveauUnRefusJamais) {
  struct Cas {
    NatureEchec nature;
    bool premier_fichier;  // before anything reached the server
    bool essaye_de_nouveau;
    bool nouvelle_connexion;
  };
  const Cas cas[] = {
      {NatureEchec::coupure, false, true, true},
      {NatureEchec::coupure, true, true, true},
      {NatureEchec::indisponible, false, true, false},
      {NatureEchec::delai, false, true, true},
      {NatureEchec::connexion_refusee, false, true, true},
      {NatureEchec::hote_inconnu, false, true, true},
      // A login refused after the same one went through: the connection failed under way
      // (an SSH connection cut during its login says so), or the server is busy.
      {NatureEchec::identifiants, false, true, true},
      // A wrong address, a wrong password are said at once.
      {NatureEchec::delai, true, false, false},
      {NatureEchec::connexion_refusee, true, false, false},
      {NatureEchec::hote_inconnu, true, false, false},
      {NatureEchec::identifiants, true, false, false},
      {NatureEchec::permission, false, false, false},
      {NatureEchec::disque_plein, false, false, false},
      {NatureEchec::cle_hote_inconnue, true, false, false},
      {NatureEchec::cle_hote_changee, true, false, false},
      {NatureEchec::certificat, true, false, false},
      {NatureEchec::tls_indisponible, true, false, false},
      {NatureEchec::autre, false, false, false},
  };
  for (const Cas& c : cas) {
    // jpeg/A.JPG is the first file sent, so a failure there means nothing has reached the server
    // yet.
    const std::string fichier = c.premier_fichier ? "jpeg/A.JPG" : "jpeg/B.JPG";
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.nature) << " sur " << fichier);
    std::filesystem::remove(demande_.chemin_registre);
    FausseConnexion serveur;
    // A list with a single failure, so only the first try fails.
    serveur.echecs_passagers[fichier] = {{c.nature, "4xx Réponse", {}}};
    const BilanPublication bilan = publier_sur(serveur);
    if (c.essaye_de_nouveau) {
      ASSERT_TRUE(bilan.reussi) << bilan.message;
      EXPECT_EQ(essais_de(serveur, fichier), 2u);
      // pauses_ records each pause asked for: one of one second before the single retry.
      EXPECT_EQ(pauses_, Pauses{seconds(1)});
      EXPECT_EQ(serveur.nouvelles_connexions, c.nouvelle_connexion ? 1u : 0u);
      EXPECT_EQ(bilan.repris, 1u);
      EXPECT_NE(bilan.message.find("11 fichiers envoyés ("), std::string::npos) << bilan.message;
      EXPECT_NE(bilan.message.find("), dont 1 qu'il a fallu renvoyer, "), std::string::npos)
          << bilan.message;
      auto attendu = site_en_memoire();
      EXPECT_EQ(serveur.fichiers, attendu);
    } else {
      EXPECT_FALSE(bilan.reussi);
      EXPECT_EQ(bilan.echec.nature, c.nature);
      EXPECT_EQ(essais_de(serveur, fichier), 1u);
      // Refusals are not retried, so no pause is asked for and the message never mentions tries.
      EXPECT_TRUE(pauses_.empty());
      EXPECT_EQ(bilan.repris, 0u);
      EXPECT_EQ(bilan.message.find("essais"), std::string::npos) << bilan.message;
    }
  }
}

// A lasting cut on B gives 4 tries with pauses of 1, 2 and 4 seconds, doubling each time. Each
// retry is announced with its delay, and the final message counts the one file that arrived (A).
// B's temporary is removed before the failure is told.
TEST_F(Publication, LesPausesGrandissentPuisLEchecNommeLeFichierSansProvisoire) {
  FausseConnexion serveur;
  serveur.echecs["jpeg/B.JPG"] = {NatureEchec::coupure, "426 Failure reading network stream.", {}};
  std::vector<std::string> dits_avant_la_suppression;
  bool provisoire_retire = false;
  // Snapshots what was told at the moment B's temporary is deleted.
  serveur.apres_suppression = [&](const std::string& chemin) {
    if (chemin != "jpeg/.galerion-envoi-B.JPG") return;
    provisoire_retire = true;
    dits_avant_la_suppression = obs_.messages;
  };
  const BilanPublication bilan = publier_sur(serveur);
  EXPECT_FALSE(bilan.reussi);
  EXPECT_EQ(pauses_, (Pauses{seconds(1), seconds(2), seconds(4)}));
  EXPECT_EQ(essais_de(serveur, "jpeg/B.JPG"), 4u);
  EXPECT_EQ(bilan.message,
            "Échec de l'envoi de « jpeg/B.JPG » après 4 essais : la connexion avec le serveur "
            "« exemple.fr » (port 22) a été coupée (réponse : 426 Failure reading network "
            "stream.). 1 fichier déjà arrivé ; la prochaine publication enverra le reste.");
  EXPECT_EQ(obs_.messages.back(), bilan.message);
  for (const char* pause : {"1", "2", "4"}) {
    EXPECT_TRUE(contient(obs_.messages,
                         std::string("« jpeg/B.JPG » : la connexion avec le serveur « exemple.fr » "
                                     "(port 22) a été coupée (réponse : 426 Failure reading "
                                     "network stream.) ; nouvel essai dans ") +
                             pause + " s."))
        << pause;
  }
  // The temporary went before the failure was told.
  EXPECT_TRUE(provisoire_retire);
  // None of those messages starts with "Échec", so the failure was announced only after the
  // removal.
  for (const auto& m : dits_avant_la_suppression) EXPECT_EQ(m.rfind("Échec", 0), std::string::npos);
  EXPECT_EQ(nombre_provisoires(serveur.fichiers), 0u);
  EXPECT_EQ(registre().size(), bilan.envoyes);
}

// The hook asks for a stop inside the pause, after which abandon() must return true. The run ends
// as arrete with no second try and no temporary left.
TEST_F(Publication, ArreterPendantUnePauseNeReessaiePas) {
  FausseConnexion serveur;
  serveur.echecs_passagers["jpeg/B.JPG"] = {{NatureEchec::coupure, "426", {}}};
  bool abandon_vu = false;
  pendant_pause_ = [&](const std::function<bool()>& abandon) {
    arret_ = true;
    abandon_vu = abandon();
  };
  const BilanPublication bilan = publier_sur(serveur);
  arret_ = false;
  EXPECT_TRUE(abandon_vu);
  EXPECT_EQ(bilan.echec.nature, NatureEchec::arrete);
  EXPECT_EQ(bilan.message.rfind("Publication arrêtée à votre demande.", 0), 0u) << bilan.message;
  EXPECT_EQ(essais_de(serveur, "jpeg/B.JPG"), 1u);
  EXPECT_EQ(nombre_provisoires(serveur.fichiers), 0u);
}

// Several connections to one server; each breaks as a real one does, until replaced.
struct ServeurCommun {
  // Guards every member below, since the three connections run on separate threads.
  std::mutex verrou;
  std::map<std::string, std::string> fichiers;
  std::map<std::string, IssueTransfert> premier_essai;  // final name -> its first try's failure
  // Final name to the failure returned on every try.
  std::map<std::string, IssueTransfert> toujours;
  // Tries per final name, counted before the outcome is chosen, so a failed try counts too.
  std::map<std::string, int> essais;
  // Files that reached their final name, read by the pause hook through arrives_maintenant under
  // the lock.
  std::size_t arrives = 0;

  std::size_t arrives_maintenant() {
    std::lock_guard<std::mutex> g(verrou);
    return arrives;
  }
};

// After a cut, every later call on this connection fails with coupure until nouvelle_connexion. A
// try first leaves partial content under the temporary name, then replaces it with the final file
// on success.
class ConnexionCommune final : public Transfert {
 public:
  explicit ConnexionCommune(ServeurCommun& s) : s_(s) {}

  IssueTransfert envoyer(const std::string& local, const std::string& temporaire,
                         const std::string& final, bool,
                         const std::function<bool(std::uint64_t)>& avance) override {
    {
      std::lock_guard<std::mutex> g(s_.verrou);
      // A broken connection fails without counting a try.
      if (casse_) return {NatureEchec::coupure, "déjà coupée", {}};
      ++s_.essais[final];
      s_.fichiers[temporaire] = "la moitié";
      IssueTransfert e;
      // A lasting failure wins; a first-try failure is erased once used, so only that try fails.
      if (auto it = s_.toujours.find(final); it != s_.toujours.end()) {
        e = it->second;
      } else if (auto p = s_.premier_essai.find(final); p != s_.premier_essai.end()) {
        e = p->second;
        s_.premier_essai.erase(p);
      }
      if (!e.ok()) {
        // Only coupure breaks the connection; a refusal such as permission leaves it usable.
        casse_ = e.nature == NatureEchec::coupure;
        return e;
      }
    }
    // Long enough for the others to start beside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!avance(1)) return {NatureEchec::arrete, {}, {}};
    std::lock_guard<std::mutex> g(s_.verrou);
    // The temporary disappears as the final file appears, like a rename.
    s_.fichiers.erase(temporaire);
    s_.fichiers[final] = test::lire_fichier(local);
    ++s_.arrives;
    return {};
  }
  IssueTransfert supprimer(const std::string& chemin) override {
    std::lock_guard<std::mutex> g(s_.verrou);
    if (casse_) return {NatureEchec::coupure, "déjà coupée", {}};
    // Deleting a missing path reports introuvable with reply 550.
    if (s_.fichiers.erase(chemin) == 0) return {NatureEchec::introuvable, "550", {}};
    return {};
  }
  IssueTransfert lister(const std::string&, std::vector<std::string>&) override { return {}; }
  void nouvelle_connexion() override {
    casse_ = false;
    ++nouvelles;
  }

  std::size_t nouvelles = 0;

 private:
  ServeurCommun& s_;
  bool casse_ = false;
};

// Adds 12 images (14 full-size in all) and three connections over one ServeurCommun.
class PublicationCommune : public Publication {
 protected:
  void SetUp() override {
    Publication::SetUp();
    for (int i = 0; i < 12; ++i) ecrire("jpeg/P" + std::to_string(i) + ".JPG", std::to_string(i));
  }
  ServeurCommun serveur_;
  // Declared after serveur_, so they are built after the server they refer to.
  ConnexionCommune a_{serveur_}, b_{serveur_}, c_{serveur_};
};

// B's first try cuts its connection. During the one-second pause the hook waits for 3 more
// arrivals, which proves the other two connections keep working. Exactly one connection is
// replaced in all, and B is sent twice.
TEST_F(PublicationCommune, UneConnexionCoupeeEstRemplaceeEtLesAutresContinuent) {
  serveur_.premier_essai["jpeg/B.JPG"] = {
      NatureEchec::coupure, "426 Failure reading network stream.", {}};
  std::size_t arrives_pendant_la_pause = 0;
  pendant_pause_ = [&](const std::function<bool()>& abandon) {
    const std::size_t avant = serveur_.arrives_maintenant();
    // The others must not need this connection, nor anything it holds, to go on.
    for (int i = 0; i < 5000 && !abandon() && serveur_.arrives_maintenant() < avant + 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    arrives_pendant_la_pause = serveur_.arrives_maintenant() - avant;
  };
  const BilanPublication bilan = publier_sur({&a_, &b_, &c_});
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  EXPECT_GE(arrives_pendant_la_pause, 3u);
  EXPECT_EQ(serveur_.essais["jpeg/B.JPG"], 2);
  EXPECT_EQ(a_.nouvelles + b_.nouvelles + c_.nouvelles, 1u);
  EXPECT_EQ(pauses_, Pauses{seconds(1)});
  EXPECT_EQ(serveur_.fichiers, site_en_memoire());
  EXPECT_EQ(bilan.repris, 1u);
  EXPECT_EQ(obs_.avancements.back().repris, 1u);
  EXPECT_EQ(obs_.avancements.back().octets_faits, obs_.avancements.back().octets_total);
  EXPECT_NE(bilan.message.find(", dont 1 qu'il a fallu renvoyer, "), std::string::npos)
      << bilan.message;
}

// B waits in a pause after a cut while P5 is always refused; that refusal must make abandon()
// true, so B is never retried. The temporaries both failures left are removed, and the record
// matches the server.
TEST_F(PublicationCommune, UnRefusAilleursMetFinALaPause) {
  serveur_.premier_essai["jpeg/B.JPG"] = {NatureEchec::coupure, "426", {}};
  serveur_.toujours["jpeg/P5.JPG"] = {NatureEchec::permission, "553 Refusé", {}};
  bool abandonne = false;
  pendant_pause_ = [&](const std::function<bool()>& abandon) {
    for (int i = 0; i < 5000 && !abandonne; ++i) {
      abandonne = abandon();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  const BilanPublication bilan = publier_sur({&a_, &b_, &c_});
  EXPECT_FALSE(bilan.reussi);
  EXPECT_TRUE(abandonne);
  EXPECT_EQ(bilan.message.rfind("Échec de l'envoi de « jpeg/P5.JPG » : le serveur refuse", 0), 0u)
      << bilan.message;
  EXPECT_EQ(serveur_.essais["jpeg/B.JPG"], 1);
  EXPECT_EQ(nombre_provisoires(serveur_.fichiers), 0u);
  Registre arrives = registre();
  EXPECT_EQ(arrives.size(), serveur_.fichiers.size());
}

// A failed run leaves a mark file beside the record (chemin_marque_inachevee). The next run
// removes only names that start with ".galerion-envoi-" in the site's folders, keeps look-alikes
// and the other folder, reports 3 removals and deletes the mark.
TEST_F(Publication, LesProvisoiresLaissesPartentAvecLaSuivanteEtRienDAutre) {
  FausseConnexion serveur;
  serveur.echecs["liste.dat"] = {NatureEchec::disque_plein, "552 Quota", {}};
  ASSERT_FALSE(publier_sur(serveur).reussi);
  const std::string marque = chemin_marque_inachevee(demande_.chemin_registre);
  EXPECT_TRUE(std::filesystem::exists(marque));

  // What an interrupted publication or another machine left in the site's folders...
  const std::vector<std::string> laisses = {"jpeg/.galerion-envoi-VIEUX.JPG",
                                            ".galerion-envoi-ancien.html",
                                            "mini/.galerion-envoi-A.JPG"};
  // ... and what is not ours, or lies elsewhere.
  const std::map<std::string, std::string> autres = {
      {"jpeg/galerion-envoi-A.JPG", "à moi"},
      {"jpeg/.htaccess", "à moi"},
      {"jpeg/A.JPG.galerion-envoi-x", "à moi"},
      {"perso/.galerion-envoi-z", "à moi"},
  };
  for (const auto& nom : laisses) serveur.fichiers[nom] = "provisoire";
  for (const auto& [nom, contenu] : autres) serveur.fichiers[nom] = contenu;
  serveur.echecs.clear();
  const BilanPublication bilan = publier_sur(serveur);
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  for (const auto& nom : laisses) EXPECT_EQ(serveur.fichiers.count(nom), 0u) << nom;
  for (const auto& [nom, contenu] : autres) EXPECT_EQ(serveur.fichiers[nom], contenu) << nom;
  EXPECT_TRUE(contient(obs_.messages,
                       "3 fichiers provisoires d'une publication interrompue retirés du serveur."));
  EXPECT_FALSE(std::filesystem::exists(marque));

  // Once a publication ended well, the next one with nothing to send does not even connect.
  serveur.journal.clear();
  EXPECT_TRUE(publier_sur(serveur).reussi);
  EXPECT_TRUE(serveur.journal.empty());
}

// A failure keyed on "jpeg/" makes that folder's cleanup fail. Because every file arrived, this is
// only a warning and the mark stays, so the next run lists jpeg again, removes the temporary and
// then the mark.
TEST_F(Publication, DesProvisoiresQuiNePeuventPartirSontCherchesEncoreLaFoisSuivante) {
  FausseConnexion serveur;
  serveur.echecs["liste.dat"] = {NatureEchec::disque_plein, "552 Quota", {}};
  ASSERT_FALSE(publier_sur(serveur).reussi);
  serveur.echecs.clear();
  serveur.fichiers["jpeg/.galerion-envoi-VIEUX.JPG"] = "provisoire";
  serveur.echecs["jpeg/"] = {NatureEchec::autre, "500 Unknown command", {}};
  BilanPublication bilan = publier_sur(serveur);
  // Every file arrived: a warning, not a failure.
  EXPECT_TRUE(bilan.reussi) << bilan.message;
  ASSERT_EQ(obs_.avertissements.size(), 1u);
  EXPECT_EQ(obs_.avertissements[0],
            "Les fichiers provisoires laissés dans « jpeg/ » par une publication interrompue "
            "n'ont pas pu être retirés : le transfert a échoué (réponse : 500 Unknown command). "
            "La prochaine publication s'en chargera.");
  EXPECT_TRUE(std::filesystem::exists(chemin_marque_inachevee(demande_.chemin_registre)));

  serveur.echecs.clear();
  serveur.journal.clear();
  bilan = publier_sur(serveur);
  EXPECT_TRUE(bilan.reussi) << bilan.message;
  EXPECT_TRUE(contient(serveur.journal, "liste jpeg"));
  EXPECT_EQ(nombre_provisoires(serveur.fichiers), 0u);
  EXPECT_FALSE(std::filesystem::exists(chemin_marque_inachevee(demande_.chemin_registre)));
}

}  // namespace
}  // namespace galerion
