// SPDX-License-Identifier: GPL-3.0-or-later
// galerion: the window program.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/capture.h"
#include "app/fenetre_principale.h"
#include "app/traductions.h"

namespace {

constexpr const char* k_usage =
    "Utilisation : galerion [--capture FICHIER.png]\n"
    "Ouvre la fenêtre du générateur de pages web photos : choisissez le titre, les\n"
    "dossiers, le format et les couleurs de l'album, puis lancez la réalisation des pages.\n"
    "Les choix du dernier album et les deux liens FTP sont gardés dans data.ini à la\n"
    "fermeture de la fenêtre.\n"
    "\n"
    "  --capture FICHIER.png   enregistre une image de la fenêtre ouverte, puis quitte\n"
    "  --scene NOM             avec --capture : fenetre, couleurs, fichier, dossier,\n"
    "                          question, progression, bilan, arret\n"
    "                          ou publication\n"
    "  --photos DOSSIER, --web DOSSIER   dossiers des scènes qui réalisent ou publient\n"
    "  --help                  affiche cette aide\n"
    "\n"
    "Pour créer un album sans fenêtre : galerion-cli --help\n";

}  // namespace

int main(int argc, char** argv) {
  galerion::Capture capture;
  // Options are read before QApplication exists, so Qt has not yet changed argv.
  for (int i = 1; i < argc; ++i) {
    // A --help taken as another option's value is not seen: "--capture --help" names the capture
    // file "--help".
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(k_usage, stdout);
      return 0;
    }
    // A last argument with no value after it is ignored.
    if (i + 1 >= argc) continue;
    const QString valeur = QString::fromLocal8Bit(argv[i + 1]);
    if (std::strcmp(argv[i], "--capture") == 0) {
      capture.fichier = valeur;
    } else if (std::strcmp(argv[i], "--scene") == 0) {
      capture.scene = valeur;
    } else if (std::strcmp(argv[i], "--photos") == 0) {
      capture.photos = valeur;
    } else if (std::strcmp(argv[i], "--web") == 0) {
      capture.web = valeur;
    } else {
      // An unknown argument is skipped alone, and the next one is read as a possible option.
      continue;
    }
    // Skips the value just used.
    ++i;
  }
  QApplication app(argc, argv);
  // Without the translations the program still runs, and its dialogs stay in English.
  if (!galerion::installer_traductions_qt(app)) {
    std::fputs(
        "Traductions françaises de Qt introuvables (paquet qt6-translations-l10n) : "
        "les boîtes de dialogue resteront en anglais.\n",
        stderr);
  }
  galerion::FenetrePrincipale fenetre;
  // The colour editor may still be open: the program ends with the main window.
  QObject::connect(&fenetre, &galerion::FenetrePrincipale::fermee, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  fenetre.show();
  // The capture is taken only after show, so the window exists on screen when its image is taken.
  if (!capture.fichier.isEmpty()) galerion::capturer(fenetre, capture);
  return app.exec();
}
