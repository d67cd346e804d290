// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "publication/cle_hote.h"
#include "publication/hachage.h"
#include "publication/secrets.h"
#include "tests/aides/dossier_temporaire.h"

namespace galerion {
namespace {

using test::DossierTemporaire;
using test::ecrire_fichier;
using test::lire_fichier;

// A key made with ssh-keygen -t ed25519, and what ssh-keygen -l says of it.
constexpr const char* k_cle_base64 =
    "AAAAC3NzaC1lZDI1NTE5AAAAINZc9H3h0bsRA9QOSZqJ0o8dONDhSnVBNqrLaFC3/Uc3";
// The fingerprint as ssh-keygen -l prints it: "SHA256:" followed by unpadded base64.
constexpr const char* k_empreinte = "SHA256:25S9t1rWz8mG6TSpUh0AiCCEYnX+vNaG1WIf7bhItrA";

// The type is read from the key blob. A blob cut to 6 bytes, or one whose length prefix is far
// larger than what follows, gives an empty type.
TEST(Empreinte, CommeOpenSsh) {
  const auto cle = depuis_base64(k_cle_base64);
  ASSERT_TRUE(cle.has_value());
  EXPECT_EQ(empreinte_ssh(*cle), k_empreinte);
  EXPECT_EQ(type_cle_ssh(*cle), "ssh-ed25519");
  EXPECT_EQ(base64(*cle), k_cle_base64);
  EXPECT_EQ(type_cle_ssh(cle->substr(0, 6)), "");
  EXPECT_EQ(type_cle_ssh(std::string("\xff\xff\xff\xff", 4) + "x"), "");
}

// Padded base64 both ways. A character outside the alphabet or a single lone character makes the
// decode fail.
TEST(Empreinte, Base64AllerRetour) {
  const std::pair<std::string, std::string> cas[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xff\x10", 3), "AP8Q"},
  };
  for (const auto& [brut, texte] : cas) {
    SCOPED_TRACE(texte);
    EXPECT_EQ(base64(brut), texte);
    EXPECT_EQ(depuis_base64(texte), brut);
  }
  EXPECT_FALSE(depuis_base64("Zm9v!").has_value());
  EXPECT_FALSE(depuis_base64("Z").has_value());
}

// The salt is bytes 0 to 19. For port 22 only the first 61 characters are checked, which is "|1|"
// (3), the salt (28), "|" (1), the hash (28) and a space (1).
TEST(Empreinte, LigneHacheeDeKnownHosts) {
  const auto cle = *depuis_base64(k_cle_base64);
  std::string sel;
  for (char i = 0; i < 20; ++i) sel += i;
  // HMAC-SHA1 values computed apart (Python's hmac module).
  EXPECT_EQ(ligne_hote_connu("127.0.0.1", 2222, cle, sel),
            std::string("|1|AAECAwQFBgcICQoLDA0ODxAREhM=|zKYaAqmSav3Qxr2sffNqWFIcbe4= "
                        "ssh-ed25519 ") +
                k_cle_base64);
  EXPECT_EQ(ligne_hote_connu("exemple.fr", 22, cle, sel).substr(0, 61),
            "|1|AAECAwQFBgcICQoLDA0ODxAREhM=|WWzoAAhQc/KnGC69JaTHehOiwqQ= ");
}

// A known key is accepted. An unknown one is accepted and retained only when the accepted
// fingerprint equals its own, and a changed one is always refused.
TEST(CleHote, Decision) {
  struct Cas {
    EtatCle etat;
    const char* acceptee;
    DecisionCle attendue;
  };
  const Cas cas[] = {
      {EtatCle::connue, "", DecisionCle::accepter},
      {EtatCle::inconnue, "", DecisionCle::refuser},
      {EtatCle::inconnue, "SHA256:autre", DecisionCle::refuser},
      {EtatCle::inconnue, k_empreinte, DecisionCle::accepter_et_retenir},
      // A changed key is never taken, even with its fingerprint accepted.
      {EtatCle::changee, k_empreinte, DecisionCle::refuser},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.acceptee);
    EXPECT_EQ(decider_cle(c.etat, k_empreinte, c.acceptee), c.attendue);
  }
}

// A file whose last line has no newline gets one before the next line is added, and existing
// lines, comments included, stay in place.
TEST(CleHote, AjouteALaFinSansRienPerdre) {
  DossierTemporaire d;
  const std::string fichier = d / "ssh/known_hosts";
  ASSERT_TRUE(ajouter_hote_connu(fichier, "a ssh-ed25519 AAAA").ok());
  ecrire_fichier(fichier, lire_fichier(fichier) + "# commentaire gardé");
  ASSERT_TRUE(ajouter_hote_connu(fichier, "b ssh-ed25519 BBBB").ok());
  EXPECT_EQ(lire_fichier(fichier), "a ssh-ed25519 AAAA\n# commentaire gardé\nb ssh-ed25519 BBBB\n");
}

// Entries may span lines and take quoted passwords. With no user given, the first entry for the
// host wins; with a user, the entry with that login wins. The default entry serves hosts that have
// no entry.
TEST(Netrc, TrouveLeMotDePasseDuServeur) {
  const char* netrc =
      "machine ailleurs.fr login paul password p1\n"
      "machine exemple.fr\n  login marie\n  password \"mot de passe\"\n"
      "machine exemple.fr login jean password p3\n"
      "default login anonyme password invite\n";
  struct Cas {
    const char* hote;
    const char* utilisateur;
    const char* login;
    const char* mot_de_passe;
  };
  const Cas cas[] = {
      {"exemple.fr", "", "marie", "mot de passe"}, {"exemple.fr", "marie", "marie", "mot de passe"},
      {"exemple.fr", "jean", "jean", "p3"},        {"ailleurs.fr", "", "paul", "p1"},
      {"inconnu.fr", "", "anonyme", "invite"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.hote) + " " + c.utilisateur);
    const auto e = chercher_netrc(netrc, c.hote, c.utilisateur);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->login, c.login);
    EXPECT_EQ(e->mot_de_passe, c.mot_de_passe);
  }
  // Another user's entry, even the default one, is not that user's password.
  EXPECT_FALSE(chercher_netrc(netrc, "ailleurs.fr", "marie").has_value());
  // A host with no entry and no default entry finds nothing, and so does empty text.
  EXPECT_FALSE(chercher_netrc("machine a login b password c", "x", "").has_value());
  EXPECT_FALSE(chercher_netrc("", "x", "").has_value());
}

// Without the variable, the password and the missing user name come from ~/.netrc; once the
// variable is set, it wins. HOME is changed for the whole process and put back at the end.
TEST(Secrets, VariableDEnvironnementPuisNetrc) {
  DossierTemporaire d;
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/";
  setenv("HOME", d.str().c_str(), 1);
  unsetenv("GALERION_MOT_DE_PASSE");
  std::string utilisateur;
  EXPECT_FALSE(mot_de_passe_connu("exemple.fr", utilisateur).has_value());
  ecrire_fichier(d / ".netrc", "machine exemple.fr login marie password du-netrc\n");
  EXPECT_EQ(mot_de_passe_connu("exemple.fr", utilisateur), "du-netrc");
  EXPECT_EQ(utilisateur, "marie");
  setenv("GALERION_MOT_DE_PASSE", "de-l-environnement", 1);
  EXPECT_EQ(mot_de_passe_connu("exemple.fr", utilisateur), "de-l-environnement");
  unsetenv("GALERION_MOT_DE_PASSE");
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace galerion
