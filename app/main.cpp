// galerion: the window program.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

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
    "  --help                  affiche cette aide\n"
    "\n"
    "Pour créer un album sans fenêtre : galerion-cli --help\n";

}  // namespace

int main(int argc, char** argv) {
  const char* capture = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(k_usage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--capture") == 0 && i + 1 < argc) {
      capture = argv[++i];
    }
  }
  QApplication app(argc, argv);
  if (!galerion::installer_traductions_qt(app)) {
    std::fputs("Traductions françaises de Qt introuvables (paquet qt6-translations-l10n) : "
               "les boîtes de dialogue resteront en anglais.\n",
               stderr);
  }
  galerion::FenetrePrincipale fenetre;
  // The colour editor may still be open: the program ends with the main window.
  QObject::connect(&fenetre, &galerion::FenetrePrincipale::fermee, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  fenetre.show();
  if (capture != nullptr) {
    const QString fichier = QString::fromLocal8Bit(capture);
    QTimer::singleShot(1500, &fenetre, [&fenetre, fichier] {
      const bool ok = fenetre.grab().save(fichier, "PNG");
      std::fprintf(ok ? stdout : stderr, ok ? "Capture : %s\n" : "Capture impossible : %s\n",
                   fichier.toLocal8Bit().constData());
      QApplication::exit(ok ? 0 : 1);
    });
  }
  return app.exec();
}
