// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls, each named after its control in the window's design. Qt object
// names are the same names, so tests find them; elements of a control array are named with
// their index after an underscore: Option1_0..Option1_2, Option2_0..Option2_10,
// Option3_0..Option3_3, Text4_0..Text4_8.
#pragma once

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class QRadioButton;

namespace galerion {

class ApercuFond;
class LabelChemin;
class ListeDossiers;
class ListeLieux;
class ResumeFin;

struct Controles {
  // 1- title
  QLabel* Label15 = nullptr;
  QLineEdit* Titre_album = nullptr;
  // 2- output folder
  QLabel* Label5 = nullptr;
  ListeLieux* Drive2 = nullptr;
  ListeDossiers* Dir2 = nullptr;
  // 3- photo folder
  QLabel* Label4 = nullptr;
  ListeLieux* Drive1 = nullptr;
  ListeDossiers* Dir1 = nullptr;
  // 4 - page format
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 3> Option1{};
  QButtonGroup* groupe_option1 = nullptr;
  QCheckBox* adaptatif = nullptr;       // the adaptive format, with the others
  QCheckBox* adaptatif_seul = nullptr;  // ... or alone
  QCheckBox* Check7 = nullptr;
  QLabel* Label12 = nullptr;
  QLineEdit* Text5 = nullptr;
  QCheckBox* diaporama = nullptr;
  QLabel* Label23 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLabel* Label14 = nullptr;
  // 5- background
  QLabel* Label7 = nullptr;
  QLineEdit* Text3 = nullptr;
  std::array<QRadioButton*, 11> Option2{};
  QButtonGroup* groupe_option2 = nullptr;
  std::array<QLineEdit*, 9> Text4{};
  QPushButton* choix_couleur = nullptr;
  QPushButton* choix_fond = nullptr;
  ApercuFond* Picture2 = nullptr;
  // 6- photo properties on the photo pages
  QLabel* Label17 = nullptr;
  QCheckBox* photo_titre = nullptr;
  QCheckBox* photo_commentaire = nullptr;
  QCheckBox* Photo_date = nullptr;
  QCheckBox* legendes_etendues = nullptr;  // captions also from XMP, IPTC and .xmp files
  QPushButton* legendes_photos = nullptr;  // opens the caption window
  QCheckBox* videos_live = nullptr;        // Live Photos' motion parts published too
  // 7- photo properties in the slideshow
  QLabel* Label16 = nullptr;
  QCheckBox* titres_diaporama = nullptr;
  // 8: sound
  QGroupBox* Frame2 = nullptr;
  std::array<QRadioButton*, 4> Option3{};
  QButtonGroup* groupe_option3 = nullptr;
  QPushButton* Choix_audio = nullptr;
  LabelChemin* son_choisi = nullptr;  // the chosen sound file's name
  // 9- other settings
  QLabel* Label11 = nullptr;
  QCheckBox* Check3 = nullptr;
  QCheckBox* Check4 = nullptr;
  QCheckBox* Check5 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text1 = nullptr;
  QCheckBox* Check6 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Text2 = nullptr;
  QCheckBox* Check1 = nullptr;
  QCheckBox* Check2 = nullptr;
  // Folder displays, message line, progress and buttons.
  QLabel* Label9 = nullptr;
  LabelChemin* Label6 = nullptr;
  QLabel* Label10 = nullptr;
  LabelChemin* Label8 = nullptr;
  QWidget* zone_message = nullptr;  // Label1, and under it during a run:
  QLabel* Label1 = nullptr;
  QProgressBar* avancement = nullptr;  // the share of the run done
  QPushButton* arreter = nullptr;      // the stop button
  // After a run: what the site holds, with "Voir le site" and "Ouvrir le dossier".
  ResumeFin* resume_fin = nullptr;
  // Beside Dir2: a site usually goes into a new folder.
  QPushButton* nouveau_dossier = nullptr;
  QPushButton* lancer = nullptr;
  QPushButton* c_aide = nullptr;
  QPushButton* quitter = nullptr;
};

}  // namespace galerion
