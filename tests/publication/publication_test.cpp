// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/publication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "publication/plan.h"
#include "publication/registre.h"
#include "site_essai.h"

namespace galerion {
namespace {

TEST_F(Publication, LaPremiereEnvoieToutImagesDAbordEntreesALaFin) {
  FausseConnexion serveur;
  const BilanPublication bilan = publier_sur(serveur);
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  // site_en_memoire gives the site folder's files as a map, so this equality means the server
  // holds exactly the site's 11 files and no temporary name is left behind.
  EXPECT_EQ(serveur.fichiers, site_en_memoire());
  const std::vector<std::string> ordre = {
      "envoi jpeg/A.JPG", "envoi jpeg/B.JPG", "envoi mini/A.JPG", "envoi mini/B.JPG",
      "envoi liste.dat", "envoi son.mp3", "envoi framep.html", "envoi jpeg/A.html",
      "envoi jpeg/B.html", "envoi index.html", "envoi page00.html",
      // A first publication here looks for what an unknown past left in the site's folders.
      "liste ", "liste jpeg", "liste mini"};
  EXPECT_EQ(serveur.journal, ordre);
  // Each file travels under a temporary name in its own folder.
  EXPECT_EQ(serveur.temporaires_vus.front(), "jpeg/.galerion-envoi-A.JPG");
  EXPECT_EQ(serveur.temporaires_vus.back(), ".galerion-envoi-page00.html");
  EXPECT_EQ(bilan.envoyes, 11u);
  EXPECT_TRUE(serveur.indices_faux.empty());
  // The record keys each arrived file by its relative path and keeps the local size: jpeg/A.JPG is
  // 3000 bytes in the test site.
  EXPECT_EQ(registre().size(), 11u);
  EXPECT_EQ(registre().at("jpeg/A.JPG").taille, 3000u);
  // The last progress report must show every file and byte done, and its byte total must equal the
  // total in the bilan.
  const AvancementPublication& fin = obs_.avancements.back();
  EXPECT_EQ(fin.fichiers_faits, fin.fichiers_total);
  EXPECT_EQ(fin.octets_faits, fin.octets_total);
  EXPECT_EQ(fin.octets_total, bilan.octets);
  EXPECT_NE(bilan.message.find("11 fichiers envoyés"), std::string::npos) << bilan.message;
  EXPECT_TRUE(obs_.avertissements.empty());
}

// A second run on an unchanged site sends nothing and does not even list folders, so the journal
// stays empty. Rewriting B with the same size still gets it sent, so change detection does not
// rest on size alone.
TEST_F(Publication, EnsuiteSeulementCeQuiAChange) {
  FausseConnexion serveur;
  ASSERT_TRUE(publier_sur(serveur).reussi);

  serveur.journal.clear();
  BilanPublication bilan = publier_sur(serveur);
  EXPECT_TRUE(bilan.reussi);
  EXPECT_TRUE(serveur.journal.empty());
  EXPECT_NE(bilan.message.find("rien à envoyer (11 fichiers)"), std::string::npos);

  // Same size, other bytes; and one new file.
  ecrire("jpeg/B.JPG", std::string(2000, 'c'));
  ecrire("jpeg/C.JPG", "nouvelle");
  bilan = publier_sur(serveur);
  EXPECT_TRUE(bilan.reussi);
  EXPECT_EQ(serveur.journal, (std::vector<std::string>{"envoi jpeg/B.JPG", "envoi jpeg/C.JPG"}));
  // B replaces the file sent before; C is new.
  EXPECT_TRUE(serveur.indices_faux.empty());
  // The site now has 12 files, of which 2 were sent, so 12 − 2 = 10 are unchanged.
  EXPECT_EQ(bilan.inchanges, 10u);
  EXPECT_EQ(serveur.fichiers, site_en_memoire());
}

// Files already on the server before the first publication never enter the record, so removing B's
// three files from the site deletes only those three.
TEST_F(Publication, RetireSeulementCeQuIlAvaitEnvoye) {
  FausseConnexion serveur;
  serveur.fichiers["perso.html"] = "à moi";
  serveur.fichiers["jpeg/perso.JPG"] = "à moi aussi";
  ASSERT_TRUE(publier_sur(serveur).reussi);

  std::filesystem::remove(site_ + "/jpeg/B.JPG");
  std::filesystem::remove(site_ + "/jpeg/B.html");
  std::filesystem::remove(site_ + "/mini/B.JPG");
  // liste.dat now names only A, so its content changes and it is sent again before any deletion.
  ecrire("liste.dat", "A\r\n");
  serveur.journal.clear();
  const BilanPublication bilan = publier_sur(serveur);
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  // The new list first, then the page before the images it showed.
  EXPECT_EQ(serveur.journal,
            (std::vector<std::string>{"envoi liste.dat", "suppression jpeg/B.html",
                                      "suppression jpeg/B.JPG", "suppression mini/B.JPG"}));
  auto attendu = site_en_memoire();
  attendu["perso.html"] = "à moi";
  attendu["jpeg/perso.JPG"] = "à moi aussi";
  EXPECT_EQ(serveur.fichiers, attendu);
  EXPECT_EQ(registre().count("jpeg/B.JPG"), 0u);
  EXPECT_EQ(bilan.supprimes, 3u);
}

// A recorded file that is already gone from the server when its deletion comes does not fail the
// run, and its entry still leaves the record.
TEST_F(Publication, UnFichierDejaDisparuDuServeurEstUnRetraitReussi) {
  FausseConnexion serveur;
  ASSERT_TRUE(publier_sur(serveur).reussi);
  serveur.fichiers.erase("mini/B.JPG");
  std::filesystem::remove(site_ + "/mini/B.JPG");
  const BilanPublication bilan = publier_sur(serveur);
  EXPECT_TRUE(bilan.reussi) << bilan.message;
  EXPECT_EQ(registre().count("mini/B.JPG"), 0u);
}

// Each case injects one lasting failure on one file and checks the message prefix, the server's
// reply in parentheses and the name of the failing file.
TEST_F(Publication, UnEchecArreteLaPublicationEtLeRegistreNeGardeQueCeQuiEstArrive) {
  struct Cas {
    NatureEchec nature;
    const char* fichier;  // where it fails
    const char* attendu;
  };
  const Cas cas[] = {
      {NatureEchec::disque_plein, "liste.dat",
       "Échec de l'envoi de « liste.dat » : le disque du serveur est plein"},
      {NatureEchec::permission, "jpeg/A.JPG",
       "Échec de l'envoi de « jpeg/A.JPG » : le serveur refuse l'opération"},
      {NatureEchec::identifiants, "jpeg/A.JPG",
       "Échec de la publication sur sftp://marie@exemple.fr/www/ : le serveur « exemple.fr » "
       "(port 22) a refusé l'utilisateur « marie »"},
      {NatureEchec::cle_hote_changee, "jpeg/A.JPG",
       "Échec de la publication sur sftp://marie@exemple.fr/www/ : ATTENTION : la clé"},
      {NatureEchec::delai, "framep.html",
       "Échec de l'envoi de « framep.html » après 4 essais : le serveur « exemple.fr » (port 22) "
       "ne répond plus"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.attendu);
    // Removing the record makes every case a first publication again.
    std::filesystem::remove(demande_.chemin_registre);
    FausseConnexion serveur;
    serveur.echecs[c.fichier] = {c.nature, "452 Réponse du serveur", {}};
    const BilanPublication bilan = publier_sur(serveur);
    EXPECT_FALSE(bilan.reussi);
    // rfind(x, 0) == 0 is a starts-with test.
    EXPECT_EQ(bilan.message.rfind(c.attendu, 0), 0u) << bilan.message;
    EXPECT_NE(bilan.message.find("(réponse : 452 Réponse du serveur)"), std::string::npos);
    EXPECT_EQ(bilan.fichier_en_echec, c.fichier);
    // The record names exactly the files that arrived under their final name.
    Registre arrives = registre();
    // Each entry in the record exists on the server, and the number of server files without the
    // temporary prefix equals both the record size and envoyes.
    for (const auto& [nom, _] : arrives) EXPECT_EQ(serveur.fichiers.count(nom), 1u) << nom;
    std::size_t finals = 0;
    for (const auto& [nom, _] : serveur.fichiers) {
      if (nom.find(".galerion-envoi-") == std::string::npos) ++finals;
    }
    EXPECT_EQ(arrives.size(), finals);
    EXPECT_EQ(arrives.size(), bilan.envoyes);

    // The next publication, on connections of its own, sends the rest and only the rest.
    serveur.echecs.clear();
    serveur.journal.clear();
    serveur.nouvelle_connexion();
    const BilanPublication suite = publier_sur(serveur);
    EXPECT_TRUE(suite.reussi);
    std::vector<std::string> envois;
    for (const auto& e : serveur.journal) {
      if (e.rfind("envoi ", 0) == 0) envois.push_back(e);
    }
    // The follow-up sends 11 minus what already arrived: a failure on liste.dat comes after four
    // images, so 7 sends remain.
    EXPECT_EQ(envois.size(), 11u - bilan.envoyes);
    // The file that failed is the first one sent next time, so the order by kind still holds.
    EXPECT_EQ(envois.front(), std::string("envoi ") + c.fichier);
    EXPECT_EQ(nombre_provisoires(serveur.fichiers), 0u);
  }
}

// A stop requested either after jpeg/A.JPG ended (between files) or while jpeg/B.JPG is under way
// must leave exactly A arrived and recorded, and B absent from the server.
TEST_F(Publication, ArreterEntreDeuxFichiersOuPendantUnEnvoi) {
  for (const bool pendant : {false, true}) {
    SCOPED_TRACE(pendant ? "pendant" : "entre");
    std::filesystem::remove(demande_.chemin_registre);
    arret_ = false;
    FausseConnexion serveur;
    if (pendant) {
      serveur.pendant_envoi = [&](const std::string& nom) {
        if (nom == "jpeg/B.JPG") arret_ = true;
      };
    } else {
      serveur.apres_envoi = [&](const std::string& nom) {
        if (nom == "jpeg/A.JPG") arret_ = true;
      };
    }
    const BilanPublication bilan = publier_sur(serveur);
    EXPECT_FALSE(bilan.reussi);
    EXPECT_EQ(bilan.echec.nature, NatureEchec::arrete);
    EXPECT_EQ(bilan.message.rfind("Publication arrêtée à votre demande", 0), 0u) << bilan.message;
    EXPECT_EQ(registre().size(), bilan.envoyes);
    EXPECT_EQ(bilan.envoyes, 1u);
    EXPECT_EQ(serveur.fichiers.count("jpeg/B.JPG"), 0u);
    EXPECT_EQ(registre().count("jpeg/A.JPG"), 1u);
  }
}

TEST_F(Publication, FtpEnClairPrevient) {
  demande_.destination = *lire_destination("ftp://marie@exemple.fr/www/");
  FausseConnexion serveur;
  const BilanPublication bilan = publier_sur(serveur);
  EXPECT_TRUE(bilan.reussi);
  ASSERT_EQ(obs_.avertissements.size(), 1u);
  EXPECT_NE(obs_.avertissements[0].find("en clair"), std::string::npos);
}

// A missing site folder fails with its path in the message before anything is sent or listed.
TEST_F(Publication, UnDossierDeSiteAbsentEstUnEchecNomme) {
  demande_.dossier_site = dossier_ / "absent";
  FausseConnexion serveur;
  const BilanPublication bilan = publier_sur(serveur);
  EXPECT_FALSE(bilan.reussi);
  EXPECT_NE(bilan.message.find(dossier_ / "absent"), std::string::npos) << bilan.message;
  EXPECT_TRUE(serveur.journal.empty());
}

}  // namespace
}  // namespace galerion

namespace galerion {
namespace {

// Several connections to one server, which notes when each file starts and ends.
struct ServeurPartage {
  // Guards every member below, since several connections call into one instance from different
  // threads.
  std::mutex verrou;
  // Positions in this vector give the order of starts and ends across threads.
  std::vector<std::string> evenements;  // "debut X", "fin X"
  std::map<std::string, std::string> fichiers;
  // Empty means that no file is refused.
  std::string refuser;  // a file whose sending fails
};

// Writes straight under the final name, ignoring the temporary one; its listings return nothing,
// so no cleanup ever runs here.
class ConnexionPartagee final : public Transfert {
 public:
  explicit ConnexionPartagee(ServeurPartage& s) : s_(s) {}
  IssueTransfert envoyer(const std::string& local, const std::string&, const std::string& final,
                         bool, const std::function<bool(std::uint64_t)>& avance) override {
    {
      std::lock_guard<std::mutex> g(s_.verrou);
      // The start is noted before the sleep, so other threads can note their own starts in
      // between.
      s_.evenements.push_back("debut " + final);
    }
    // Long enough for the others to start beside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Each file reports one byte of progress; a false return means a stop was asked, and the call
    // returns arrete before writing anything.
    if (!avance(1)) return {NatureEchec::arrete, {}, {}};
    std::lock_guard<std::mutex> g(s_.verrou);
    // A refused file gets neither a "fin" event nor a copy on the server.
    if (final == s_.refuser) return {NatureEchec::permission, "553 Refusé", {}};
    s_.fichiers[final] = test::lire_fichier(local);
    s_.evenements.push_back("fin " + final);
    return {};
  }
  IssueTransfert supprimer(const std::string& chemin) override {
    std::lock_guard<std::mutex> g(s_.verrou);
    s_.fichiers.erase(chemin);
    return {};
  }
  IssueTransfert lister(const std::string&, std::vector<std::string>&) override { return {}; }
  void nouvelle_connexion() override {}

 private:
  ServeurPartage& s_;
};

// Twelve more images make 14 full-size images shared among three connections. The test checks that
// the order by kind (rang_envoi) still holds across threads.
TEST_F(Publication, PlusieursConnexionsGardentLOrdreDesGenres) {
  for (int i = 0; i < 12; ++i) ecrire("jpeg/P" + std::to_string(i) + ".JPG", std::to_string(i));
  ServeurPartage serveur;
  ConnexionPartagee a(serveur), b(serveur), c(serveur);
  const BilanPublication bilan = publier_sur({&a, &b, &c});
  ASSERT_TRUE(bilan.reussi) << bilan.message;
  EXPECT_EQ(serveur.fichiers, site_en_memoire());
  EXPECT_EQ(registre().size(), serveur.fichiers.size());

  std::map<std::string, std::size_t> debut, fin;
  // Maps each name to the position of its start and end events; "debut " is 6 characters long and
  // "fin " is 4.
  for (std::size_t i = 0; i < serveur.evenements.size(); ++i) {
    const std::string& e = serveur.evenements[i];
    (e.rfind("debut ", 0) == 0 ? debut[e.substr(6)] : fin[e.substr(4)]) = i;
  }
  // The first file alone; then no file starts before every file of an earlier kind ended.
  EXPECT_EQ(serveur.evenements[1], "fin " + serveur.evenements[0].substr(6));
  // For each file x and each file y of an earlier kind, y's end must come before x's start: no
  // page starts while an image is still going.
  for (const auto& [x, dx] : debut) {
    for (const auto& [y, fy] : fin) {
      if (rang_envoi(y) < rang_envoi(x)) {
        EXPECT_LT(fy, dx) << y << " avant " << x;
      }
    }
  }
  // Side by side indeed: some image started before the previous one ended.
  bool cote_a_cote = false;
  // This starts at 2 because events 0 and 1 belong to the lone first file; two starts in a row
  // prove two transfers overlapped.
  for (std::size_t i = 2; i + 1 < serveur.evenements.size(); ++i) {
    if (serveur.evenements[i].rfind("debut ", 0) == 0 &&
        serveur.evenements[i + 1].rfind("debut ", 0) == 0) {
      cote_a_cote = true;
    }
  }
  EXPECT_TRUE(cote_a_cote);
  const AvancementPublication& dernier = obs_.avancements.back();
  EXPECT_EQ(dernier.octets_faits, dernier.octets_total);
}

// When P5 is refused mid-run, the record still equals what the server holds, and only files of
// rank image ever reached it.
TEST_F(Publication, PlusieursConnexionsEtUnEchecLeRegistreResteExact) {
  for (int i = 0; i < 12; ++i) ecrire("jpeg/P" + std::to_string(i) + ".JPG", std::to_string(i));
  ServeurPartage serveur;
  serveur.refuser = "jpeg/P5.JPG";
  ConnexionPartagee a(serveur), b(serveur), c(serveur);
  const BilanPublication bilan = publier_sur({&a, &b, &c});
  EXPECT_FALSE(bilan.reussi);
  EXPECT_EQ(bilan.message.rfind("Échec de l'envoi de « jpeg/P5.JPG » : le serveur refuse", 0), 0u)
      << bilan.message;
  Registre arrives = registre();
  EXPECT_EQ(arrives.size(), serveur.fichiers.size());
  for (const auto& [nom, _] : serveur.fichiers) EXPECT_EQ(arrives.count(nom), 1u) << nom;
  for (const auto& [nom, _] : serveur.fichiers) EXPECT_EQ(rang_envoi(nom), Rang::image) << nom;
}

}  // namespace
}  // namespace galerion
