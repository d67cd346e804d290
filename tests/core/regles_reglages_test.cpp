// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/regles_reglages.h"

#include <gtest/gtest.h>

#include "generator/album_settings.h"
#include "generator/saisie_nombres.h"

namespace galerion {
namespace {

// A default outside its own range would be corrected by the window at the first edit and
// contradicted by the command line's help.
TEST(ReglesReglages, LesValeursParDefautSuiventLeursRegles) {
  // A default-constructed AlbumSettings holds the defaults under test.
  const AlbumSettings d;
  // regle is a reference, bound to each shared rule constant.
  const struct {
    const char* nom;
    const RegleNombre& regle;
    std::string defaut;
  } cas[] = {{"Text5", k_regle_miniatures, d.Text5},
             {"Text6", k_regle_duree_diaporama, d.Text6},
             {"taille_titre", k_regle_taille_titre, d.couleurs.taille_titre}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_TRUE(nombre_admis(c.regle, c.defaut));
  }
  // Correcting the Text5 default must leave it as it is, with no message.
  EXPECT_EQ(corriger_text5(d.Text5).texte, d.Text5);
  EXPECT_EQ(corriger_text5(d.Text5).message, "");
  EXPECT_EQ(corriger_text6(d.Text6).texte, d.Text6);
  EXPECT_EQ(corriger_text6(d.Text6).message, "");
  // Converting the number back to text must give the default again, so the default has no leading
  // zero or blank.
  EXPECT_EQ(std::to_string(normaliser_nb_miniatures(d.Text5)), d.Text5);
  // Normalising adds a leading space, so the default itself is stored without one.
  EXPECT_EQ(normaliser_taille_titre(d.couleurs.taille_titre), " " + d.couleurs.taille_titre);
}

// Miniatures: integers 4 to 32; "032" passes while "0004", a sign, a blank or a decimal do not.
// Durations: 2 to 60 with a decimal point, never a comma. Title size: 1 to 7.
TEST(ReglesReglages, NombresAdmisParLaLigneDeCommande) {
  const struct {
    const RegleNombre& regle;
    const char* texte;
    bool admis;
  } cas[] = {
      {k_regle_miniatures, "4", true},          {k_regle_miniatures, "32", true},
      {k_regle_miniatures, "032", true},        {k_regle_miniatures, "3", false},
      {k_regle_miniatures, "33", false},        {k_regle_miniatures, "0004", false},
      {k_regle_miniatures, "4.0", false},       {k_regle_miniatures, " 4", false},
      {k_regle_miniatures, "-4", false},        {k_regle_miniatures, "", false},
      {k_regle_duree_diaporama, "2", true},     {k_regle_duree_diaporama, "60", true},
      {k_regle_duree_diaporama, "2.5", true},   {k_regle_duree_diaporama, "1.99", false},
      {k_regle_duree_diaporama, "60.5", false}, {k_regle_duree_diaporama, "2,5", false},
      {k_regle_duree_diaporama, "abc", false},  {k_regle_duree_diaporama, "", false},
      {k_regle_taille_titre, "1", true},        {k_regle_taille_titre, "7", true},
      {k_regle_taille_titre, "0", false},       {k_regle_taille_titre, "8", false},
  };
  for (const auto& c : cas) {
    // The trace shows the text and its rule's range.
    SCOPED_TRACE(std::string(c.texte) + " de " + etendue(c.regle));
    EXPECT_EQ(nombre_admis(c.regle, c.texte), c.admis);
  }
}

// Each rule has three wordings of its bounds, and values outside the bounds are clamped.
TEST(ReglesReglages, ChaqueRegleSeDitAvecSesBornes) {
  const struct {
    const RegleNombre& regle;
    const char* etendue;
    const char* entre;
    const char* valeurs;
  } cas[] = {
      {k_regle_miniatures, "de 4 à 32", "entre 4 et 32", "un nombre entier de 4 à 32"},
      {k_regle_duree_diaporama, "de 2 à 60", "entre 2 et 60 secondes",
       "un nombre de secondes de 2 à 60"},
      {k_regle_taille_titre, "de 1 à 7", "entre 1 et 7", "un nombre entier de 1 à 7"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.valeurs);
    EXPECT_EQ(etendue(c.regle), c.etendue);
    EXPECT_EQ(entre_bornes(c.regle), c.entre);
    EXPECT_EQ(valeurs_possibles(c.regle), c.valeurs);
    // Half a unit beyond each bound clamps to that bound. For miniatures, 3.5 becomes 4 and 32.5
    // becomes 32.
    EXPECT_EQ(borner(c.regle, c.regle.min - 0.5), c.regle.min);
    EXPECT_EQ(borner(c.regle, c.regle.max + 0.5), c.regle.max);
  }
}

}  // namespace
}  // namespace galerion
