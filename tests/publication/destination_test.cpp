// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/destination.h"

#include <gtest/gtest.h>

#include <set>

#include "publication/textes.h"

namespace galerion {
namespace {

struct CasAdresse {
  const char* url;
  Protocole protocole;
  const char* utilisateur;
  const char* hote;
  int port;
  int port_effectif;
  const char* chemin;
  const char* affichee;
};

TEST(Destination, LitLesAdressesDesTroisProtocoles) {
  const CasAdresse cas[] = {
      {"sftp://marie@exemple.fr:2222/www/album/", Protocole::sftp, "marie", "exemple.fr", 2222,
       2222, "/www/album/", "sftp://marie@exemple.fr:2222/www/album/"},
      {"ftps://jean@ftp.exemple.fr/album", Protocole::ftps, "jean", "ftp.exemple.fr", 0, 21,
       "/album/", "ftps://jean@ftp.exemple.fr/album/"},
      {"FTP://exemple.fr", Protocole::ftp, "", "exemple.fr", 0, 21, "/", "ftp://exemple.fr/"},
      {"sftp://exemple.fr/~/Mes%20photos/", Protocole::sftp, "", "exemple.fr", 0, 22,
       "/~/Mes photos/", "sftp://exemple.fr/~/Mes%20photos/"},
      {"sftp://a%40b@[::1]:2200/x/", Protocole::sftp, "a@b", "::1", 2200, 2200, "/x/",
       "sftp://a%40b@[::1]:2200/x/"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.url);
    const auto d = lire_destination(c.url);
    ASSERT_TRUE(d.ok()) << d.error();
    EXPECT_EQ(d->protocole, c.protocole);
    EXPECT_EQ(d->utilisateur, c.utilisateur);
    EXPECT_EQ(d->hote, c.hote);
    EXPECT_EQ(d->port, c.port);
    EXPECT_EQ(port_effectif(*d), c.port_effectif);
    EXPECT_EQ(d->chemin, c.chemin);
    EXPECT_EQ(adresse_affichee(*d), c.affichee);
    // The shown address reads back to the same destination.
    const auto relue = lire_destination(adresse_affichee(*d));
    ASSERT_TRUE(relue.ok());
    EXPECT_EQ(relue->chemin, d->chemin);
    EXPECT_EQ(relue->utilisateur, d->utilisateur);
  }
}

TEST(Destination, RefuseCeQuiNEstPasUneAdresseDePublication) {
  const std::pair<const char*, const char*> cas[] = {
      {"http://exemple.fr/", "ftp://, ftps:// ou sftp://"},
      {"exemple.fr/album", "ftp://, ftps:// ou sftp://"},
      {"sftp://marie:secret@exemple.fr/", "ne doit pas contenir le mot de passe"},
      {"ftp://exemple.fr:0/", "port hors limites"},
      {"ftp://exemple.fr:70000/", "port hors limites"},
      {"ftp://exemple.fr:21a/", "port illisible"},
      {"sftp:///album/", "il manque le nom du serveur"},
      {"sftp://exemple.fr/album/?x=1", "« ? »"},
      {"sftp://exemple.fr/al%0Abum/", "chemin illisible"},
      {"sftp://exemple.fr/al%2/", "chemin illisible"},
      {"http://marie:secret@exemple.fr/", "« http://marie:***@exemple.fr/ »"},
      {"sftp://marie:secret@exemple.fr/?x", "« sftp://marie:***@exemple.fr/?x »"},
  };
  for (const auto& [url, attendu] : cas) {
    SCOPED_TRACE(url);
    const auto d = lire_destination(url);
    ASSERT_FALSE(d.ok());
    EXPECT_NE(d.error().find(attendu), std::string::npos) << d.error();
    // The password never shows, not even in the refusal.
    EXPECT_EQ(d.error().find("secret"), std::string::npos);
  }
}

TEST(Destination, UnRegistreParDestination) {
  const char* adresses[] = {"sftp://marie@exemple.fr/www/", "sftp://marie@exemple.fr/www/b/",
                            "sftp://paul@exemple.fr/www/", "ftp://marie@exemple.fr/www/",
                            "sftp://marie@exemple.fr:2222/www/"};
  std::set<std::string> noms;
  for (const char* a : adresses) {
    const std::string nom = nom_registre(*lire_destination(a));
    EXPECT_EQ(nom.find('/'), std::string::npos) << nom;
    noms.insert(nom);
  }
  EXPECT_EQ(noms.size(), std::size(adresses));
  // The same destination written two ways keeps one record.
  EXPECT_EQ(nom_registre(*lire_destination("SFTP://marie@exemple.fr/www")),
            nom_registre(*lire_destination("sftp://marie@exemple.fr/www/")));
}

TEST(TextesEchec, NommentLeFichierLeServeurEtSaReponse) {
  const Destination d = *lire_destination("sftp://marie@exemple.fr:2222/www/");
  struct Cas {
    NatureEchec nature;
    const char* fichier;
    const char* attendu;
  };
  const Cas cas[] = {
      {NatureEchec::identifiants, "", "a refusé l'utilisateur « marie »"},
      {NatureEchec::hote_inconnu, "", "« exemple.fr » est introuvable"},
      {NatureEchec::connexion_refusee, "", "(port 2222) a été refusée"},
      {NatureEchec::permission, "jpeg/A.JPG", "permission refusée"},
      {NatureEchec::disque_plein, "jpeg/A.JPG", "disque du serveur est plein"},
      {NatureEchec::delai, "jpeg/A.JPG", "délai dépassé"},
      {NatureEchec::cle_hote_inconnue, "", "empreinte SHA256:abc"},
      {NatureEchec::cle_hote_changee, "", "ATTENTION"},
      {NatureEchec::certificat, "", "certificat du serveur"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.attendu);
    const std::string texte =
        texte_echec({c.nature, "452 Quota dépassé", "SHA256:abc"}, c.fichier, d);
    EXPECT_NE(texte.find(c.attendu), std::string::npos) << texte;
    if (c.fichier[0] != 0) {
      EXPECT_EQ(texte.rfind("Échec de l'envoi de « jpeg/A.JPG » : ", 0), 0u) << texte;
    } else {
      EXPECT_EQ(texte.rfind("Échec de la publication sur sftp://marie@exemple.fr:2222/www/", 0), 0u)
          << texte;
    }
  }
  EXPECT_NE(texte_echec({NatureEchec::disque_plein, "452 Quota dépassé", ""}, "a", d)
                .find("(réponse : 452 Quota dépassé)"),
            std::string::npos);
}

}  // namespace
}  // namespace galerion
