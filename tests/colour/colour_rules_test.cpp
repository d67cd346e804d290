// SPDX-License-Identifier: GPL-3.0-or-later
// The window-free colour rules: conversion between the two colour forms, the Option2
// presets, the editor's slider and size rules, and the media choosers' recording rules.
#include <gtest/gtest.h>

#include <string>

#include "colour/choix_medias.h"
#include "colour/conversion_couleurs.h"
#include "colour/couleurs_predefinies.h"
#include "colour/regles_editeur.h"

namespace galerion {
namespace {

// Each pair of characters is read as hex digits at a fixed place until the first character that is
// not one, so a pair that starts with a non-digit gives 0. Traced through "-10000", the sign stops
// "-1" at once, giving 0, and both "00" pairs give 0.
TEST(ConversionCouleur, LecturePairesHexadecimales) {
  struct Cas {
    const char* texte;
    Rgb attendu;
  };
  const Cas cas[] = {
      {"4A5B6C", {74, 91, 108}},
      {"a0b0c0", {160, 176, 192}},
      {"FFFF40", {255, 255, 64}},
      {"4Z5B6C", {4, 91, 108}},  // second character invalid: the first digit alone
      {"Z45B6C", {0, 91, 108}},  // first character invalid: 0
      {"4A5B6", {74, 91, 6}},    // short last pair
      {"4A5", {74, 5, 0}},       // missing pair
      {"", {0, 0, 0}},
      {" 4A5B6", {0, 165, 182}},  // a blank stops the reading of its
                                  // pair
      {"-10000", {0, 0, 0}},
      {"#FFFFFF", {0, 255, 255}},  // pairs are taken at fixed places
  };
  // SCOPED_TRACE labels any failure with the input text, since several cases share one expectation
  // line.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(lire_couleur_html(c.texte), c.attendu);
  }
}

// Output is upper case with at least two digits per component; texte_composante does not clip, so
// 0x1AB keeps all three digits. The last line shows a lower-case input coming back upper case.
TEST(ConversionCouleur, TexteEnMajusculesSurDeuxChiffres) {
  EXPECT_EQ(texte_couleur_html({160, 176, 192}), "A0B0C0");
  EXPECT_EQ(texte_couleur_html({10, 0, 255}), "0A00FF");
  EXPECT_EQ(texte_composante(5), "05");
  EXPECT_EQ(texte_composante(0x1AB), "1AB");
  EXPECT_EQ(texte_couleur_html(lire_couleur_html("a0b0c0")), "A0B0C0");
}

// Window values hold red in the low byte: Rgb{1,2,3} gives 0x030201, and 0xC0E0FF reads back as
// red FF=255, green E0=224, blue C0=192.
TEST(ConversionCouleur, ValeurFenetreRougeDansLOctetBas) {
  // The same yellow: window value 40FFFF, page text FFFF40.
  EXPECT_EQ(valeur_fenetre_html("FFFF40"), 0x40FFFFu);
  EXPECT_EQ(texte_depuis_valeur_fenetre(0x40FFFF), "FFFF40");
  EXPECT_EQ(valeur_fenetre(Rgb{1, 2, 3}), 0x030201u);
  EXPECT_EQ(depuis_valeur_fenetre(0xC0E0FF), (Rgb{255, 224, 192}));
}

// One row per button press: the scheme's expected page colours and image flag, whether a preview
// colour is produced and its window value, and whether the editor is shown.
struct CasPreset {
  int bouton;
  const char* fond;
  const char* texte;
  bool fond_image;
  bool picture2;
  std::uint32_t fond_picture2;
  bool montre_editeur;
};

// Rows run in order on one scheme, so each press starts from what the previous one left. Preview
// values are the page text with its bytes swapped: button 4's FF8040 becomes 0x4080FF. Button 9
// sets the image background and a white title box but no preview. The final repeat of button 3
// shows a preset still applies after button 10.
TEST(Presets, ChaqueBoutonAppliqueTourATour) {
  // Button 10 copies the title box's background into the preview; 0x123456 stands for it.
  constexpr std::uint32_t k_fond_text3 = 0x123456;
  const CasPreset cas[] = {
      {0, "C0C0C0", "404040", false, true, 0xC0C0C0, true},
      {1, "FF80FF", "404040", false, true, 0xFF80FF, false},
      {2, "80FF80", "404040", false, true, 0x80FF80, false},
      {3, "FFFF40", "404040", false, true, 0x40FFFF, false},
      {4, "FF8040", "404040", false, true, 0x4080FF, false},
      {5, "FF4040", "404040", false, true, 0x4040FF, false},
      {6, "4080FF", "404040", false, true, 0xFF8040, false},
      {7, "FFE0C0", "404040", false, true, 0xC0E0FF, false},
      {8, "40FFFF", "404040", false, true, 0xFFFF40, false},
      {9, "FFFFFF", "404040", true, false, 0, false},
      {10, "FFFFFF", "404040", false, true, k_fond_text3, true},  // keeps what 9 left
      {3, "FFFF40", "404040", false, true, 0x40FFFF, false},
  };
  // A start with an image background and custom colours checks that button 0 replaces all of them.
  ColourScheme s;
  s.couleur_fond_html = "A0B0C0";
  s.couleur_texte_html = "505050";
  s.fond_image = true;
  for (const auto& c : cas) {
    SCOPED_TRACE("bouton " + std::to_string(c.bouton));
    const EffetPreset e = appliquer_preset(c.bouton, s, k_fond_text3);
    EXPECT_EQ(s.couleur_fond_html, c.fond);
    EXPECT_EQ(s.couleur_texte_html, c.texte);
    EXPECT_EQ(s.fond_image, c.fond_image);
    EXPECT_EQ(e.montrer_editeur, c.montre_editeur);
    ASSERT_EQ(e.picture2.has_value(), c.picture2);
    if (c.picture2) {
      EXPECT_EQ(e.picture2->fond, c.fond_picture2);
      EXPECT_EQ(e.picture2->texte, 0x404040u);
    }
    // For buttons 0 to 8 the dereference relies on picture2 being present, which the row's
    // ASSERT_EQ has already checked.
    if (c.bouton <= 8) {
      // The preview box and the page show the same colour.
      EXPECT_EQ(valeur_fenetre_html(s.couleur_fond_html), e.picture2->fond);
    }
    // Only button 9 yields a title-box colour, and it is white.
    EXPECT_EQ(e.fond_text3.has_value(), c.bouton == 9);
    if (e.fond_text3) {
      EXPECT_EQ(*e.fond_text3, 0xFFFFFFu);
    }

    // Whatever the preset, the editor's sliders land in their range and its two labels repeat the
    // scheme's colour texts.
    const EtatEditeur etat = etat_editeur(s);
    for (int v : {etat.fond.rouge, etat.fond.vert, etat.fond.bleu, etat.texte.rouge,
                  etat.texte.vert, etat.texte.bleu}) {
      EXPECT_GE(v, k_composante_min);
      EXPECT_LE(v, k_composante_max);
    }
    EXPECT_EQ(etat.label6, s.couleur_fond_html);
    EXPECT_EQ(etat.label7, s.couleur_texte_html);
  }
}

// The custom preset leaves both colours alone and takes its preview background from the third
// argument (0xC0B0A0). The preview text is the scheme's text colour in window order; 505050 reads
// the same either way.
TEST(Presets, Bouton10GardeLesCouleursPersonnalisees) {
  ColourScheme s;
  s.couleur_fond_html = "A0B0C0";
  s.couleur_texte_html = "505050";
  const EffetPreset e = appliquer_preset(k_preset_personnalise, s, 0xC0B0A0);
  EXPECT_EQ(s.couleur_fond_html, "A0B0C0");
  EXPECT_EQ(s.couleur_texte_html, "505050");
  EXPECT_FALSE(s.fond_image);
  ASSERT_TRUE(e.picture2);
  EXPECT_EQ(e.picture2->fond, 0xC0B0A0u);
  EXPECT_EQ(e.picture2->texte, 0x505050u);
  EXPECT_TRUE(e.montrer_editeur);
}

// Indices below 0 and above 10 give an empty effect: no preview, no title-box colour, no editor.
// The scheme's background ends as C0C0C0 with no image.
TEST(Presets, IndexInconnuNeChangeQueLeFond) {
  ColourScheme s;
  for (int i : {-1, 11}) {
    const EffetPreset e = appliquer_preset(i, s, 0);
    EXPECT_FALSE(s.fond_image);
    EXPECT_EQ(s.couleur_fond_html, "C0C0C0");
    EXPECT_FALSE(e.picture2 || e.fond_text3 || e.montrer_editeur);
  }
}

// The button swatches are not the preset colours: button 3's swatch is FFFF00, while its preset
// writes FFFF40.
TEST(Presets, PastillesDesBoutons) {
  EXPECT_EQ(k_fonds_text4[3], "FFFF00");
  EXPECT_EQ(k_fonds_text4[8], "00FFFF");
}

// Sizes 1 to 7 map to 8, 10, 12, 14, 18, 24, 36 points; out-of-range sizes clamp, so 0 gives 8 and
// 9 gives 36. The size text is the number after one space.
TEST(ReglesEditeur, RegleDeTaille) {
  const int points[] = {8, 10, 12, 14, 18, 24, 36};
  for (int taille = 1; taille <= 7; ++taille) {
    SCOPED_TRACE(taille);
    EXPECT_EQ(points_exemple(taille), points[taille - 1]);
    EXPECT_EQ(texte_taille_titre(taille), " " + std::to_string(taille));
  }
  EXPECT_EQ(points_exemple(0), 8);
  EXPECT_EQ(points_exemple(9), 36);
}

// The text is read as a number, rounded and clamped to 1..7: "2.6" gives 3, "4.5" gives 4, "9"
// gives 7. Text with no number, or an empty one, gives 1.
TEST(ReglesEditeur, PositionDuCurseurDeTaille) {
  struct Cas {
    const char* texte;
    int position;
  };
  const Cas cas[] = {{"7", 7}, {" 3", 3}, {"2.6", 3}, {"4.5", 4}, {"9", 7}, {"abc", 1}, {"", 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(position_taille(c.texte), c.position);
  }
}

// Slider values are read from the scheme's colour texts; the labels show those values upper case,
// so "a0b0c0" appears as A0B0C0.
TEST(ReglesEditeur, EtatDesCurseursPourUnSchema) {
  ColourScheme s;
  s.couleur_fond_html = "4A5B6C";
  s.couleur_texte_html = "a0b0c0";
  s.taille_titre = "7";
  EtatEditeur e = etat_editeur(s);
  EXPECT_EQ(e.fond, (Rgb{74, 91, 108}));
  EXPECT_EQ(e.texte, (Rgb{160, 176, 192}));
  EXPECT_EQ(e.label6, "4A5B6C");
  EXPECT_EQ(e.label7, "A0B0C0");
  EXPECT_EQ(e.taille, 7);

  // A hand-edited colour the sliders cannot hold is shown at the nearest position.
  s.couleur_fond_html = "00FF10";
  // 00FF10 cannot sit on the sliders: 00 and 10 (16) both move up to 64 (40), and FF stays 255.
  // Only the editor's state shows 40FF40; the scheme keeps the hand-edited text.
  e = etat_editeur(s);
  EXPECT_EQ(e.fond, (Rgb{64, 255, 64}));
  EXPECT_EQ(e.label6, "40FF40");
  EXPECT_EQ(s.couleur_fond_html, "00FF10");
}

// The colour chosen is the one the pages show: an image chosen before gives way.
TEST(ReglesEditeur, CouleurDeFondChoisieQuitteLImage) {
  // The return value tells whether an image background was on before the choice. In both cases
  // {255,128,64} is written as FF8040, the image is dropped and the text colour is untouched.
  for (bool image : {true, false}) {
    SCOPED_TRACE(image);
    ColourScheme s;
    s.fond_image = image;
    s.couleur_texte_html = "4040FF";
    EXPECT_EQ(choisir_couleur_fond(Rgb{255, 128, 64}, s), image);
    EXPECT_EQ(s.couleur_fond_html, "FF8040");
    EXPECT_FALSE(s.fond_image);
    EXPECT_EQ(s.couleur_texte_html, "4040FF");
  }
}

// The initial folder is the program folder given, plus audio/ for sounds or back/ for backgrounds.
// Filters are joined with ";;" in the form Qt file dialogs take.
TEST(ChoixMedias, ReglagesDesDialogues) {
  const ReglagesChoix wav = reglages_choix_son(k_son_wav, "/opt/galerion/");
  EXPECT_EQ(wav.titre, "Choisissez un fichier WAV pour le son…");
  EXPECT_EQ(wav.dossier_initial, "/opt/galerion/audio/");
  EXPECT_EQ(filtre_qt(wav.filtre), "son wav (*.wav);;son WAV (*.WAV)");

  EXPECT_EQ(reglages_choix_son(k_son_mp3, "/p/").titre, "Choisissez un fichier MP3 pour le son…");
  EXPECT_EQ(filtre_qt(reglages_choix_son(k_son_mid, "/p/").filtre),
            "son mid (*.mid);;Son MID (*.MID)");
  const ReglagesChoix aucun = reglages_choix_son(k_son_aucun, "/p/");
  EXPECT_EQ(aucun.titre, "Choisissez un fichier pour le son…");
  EXPECT_EQ(filtre_qt(aucun.filtre), "Son mp3 (*.mp3);;Son wav (*.wav);;Son mid (*.mid)");

  const ReglagesChoix fond = reglages_choix_fond("/opt/galerion/");
  EXPECT_EQ(fond.titre, "Choisissez une image pour l'arrière-plan…");
  EXPECT_EQ(fond.dossier_initial, "/opt/galerion/back/");
  EXPECT_EQ(filtre_qt(fond.filtre), "Image gif (*.gif);;Image GIF (*.GIF)");
}

TEST(ChoixMedias, EnregistrementDuSon) {
  struct Cas {
    const char* nom;
    int option;
    const char* fichier;
    bool enregistre;
    int option_apres;
    const char* wav;
    const char* mp3;
    const char* mid;
  };
  // Every case starts from an earlier MP3 choice, which only another MP3 choice replaces.
  const Cas cas[] = {
      {"wav quel que soit le nom", k_son_wav, "/a/x.mp3", true, k_son_wav, "/a/x.mp3", "/v.mp3",
       ""},
      {"mid garde le mp3", k_son_mid, "/a/x.mid", true, k_son_mid, "", "/v.mp3", "/a/x.mid"},
      {"mp3", k_son_mp3, "/a/y.wav", true, k_son_mp3, "", "/a/y.wav", ""},
      {"aucun puis .mp3", k_son_aucun, "/a/m.mp3", true, k_son_mp3, "", "/a/m.mp3", ""},
      {"aucun puis .MP3", k_son_aucun, "/a/MUSIQUE.MP3", true, k_son_mp3, "", "/a/MUSIQUE.MP3", ""},
      {"aucun puis .Wav", k_son_aucun, "/a/s.Wav", true, k_son_wav, "/a/s.Wav", "/v.mp3", ""},
      {"aucun puis .mid", k_son_aucun, "/a/s.mid", true, k_son_mid, "", "/v.mp3", "/a/s.mid"},
      {"aucun puis .ogg", k_son_aucun, "/a/s.ogg", false, k_son_aucun, "", "/v.mp3", ""},
      {"aucun puis mp3 sans point", k_son_aucun, "/a/smp3", false, k_son_aucun, "", "/v.mp3", ""},
      {"annule", k_son_wav, "", false, k_son_wav, "", "/v.mp3", ""},
  };
  // Each case starts from a fresh scheme holding only the earlier MP3. An option already chosen
  // wins over the file's extension. With no option, the extension decides without regard to case;
  // an unknown extension, a name with no dot, or an empty (cancelled) name records nothing.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ColourScheme s;
    s.fichier_mp3 = "/v.mp3";
    const ResultatSon r = enregistrer_son(c.option, c.fichier, s);
    EXPECT_EQ(r.enregistre, c.enregistre);
    EXPECT_EQ(r.option3, c.option_apres);
    EXPECT_EQ(s.fichier_wav, c.wav);
    EXPECT_EQ(s.fichier_mp3, c.mp3);
    EXPECT_EQ(s.fichier_mid, c.mid);
  }
}

// A MID choice shows the file's name without its folder. WAV and MP3, whose fields are empty here,
// show the delivered-sound text; no option shows "aucun son".
TEST(ChoixMedias, SonAfficheAcoteDuBouton) {
  ColourScheme s;
  s.fichier_mid = "/home/a/Musique/valse lente.mid";
  const struct {
    int option;
    const char* affiche;
  } cas[] = {{k_son_mid, "valse lente.mid"},
             {k_son_wav, "son fourni avec le programme"},
             {k_son_mp3, "son fourni avec le programme"},
             {k_son_aucun, "aucun son"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.option);
    EXPECT_EQ(son_affiche(c.option, s), c.affiche);
  }
}

// An empty name cancels; a .gif in any case loads; any other extension, or "gif" with no dot, is
// ignored.
TEST(ChoixMedias, ArrierePlan) {
  EXPECT_EQ(action_fond(""), ActionFond::annule);
  EXPECT_EQ(action_fond("/b/modele.gif"), ActionFond::charger);
  EXPECT_EQ(action_fond("/b/PHOTO.GIF"), ActionFond::charger);
  EXPECT_EQ(action_fond("/b/photo.png"), ActionFond::ignore);
  EXPECT_EQ(action_fond("/b/gif"), ActionFond::ignore);

  ColourScheme s;
  s.fichier_fond = "/avant.gif";
  // When the second argument is false, the returned message names the file and the earlier
  // background is kept.
  const auto refus = enregistrer_fond("/b/casse.gif", false, s);
  ASSERT_TRUE(refus);
  EXPECT_NE(refus->find("/b/casse.gif"), std::string::npos);
  EXPECT_EQ(s.fichier_fond, "/avant.gif");

  EXPECT_FALSE(enregistrer_fond("/b/PHOTO.GIF", true, s));
  EXPECT_EQ(s.fichier_fond, "/b/PHOTO.GIF");

  // With the image flag off, a loadable file returns no message yet leaves fichier_fond as it was.
  s.fond_image = false;
  EXPECT_FALSE(enregistrer_fond("/b/autre.gif", true, s));
  EXPECT_EQ(s.fichier_fond, "/b/PHOTO.GIF");
}

}  // namespace
}  // namespace galerion
