#include "app/capture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>

#include "app/choix_dossier.h"
#include "app/fenetre_principale.h"

namespace galerion {
namespace {

void enregistrer(const QPixmap& image, const QString& fichier) {
  const bool ok = image.save(fichier, "PNG");
  std::fprintf(ok ? stdout : stderr, ok ? "Capture : %s\n" : "Capture impossible : %s\n",
               fichier.toLocal8Bit().constData());
  QApplication::exit(ok ? 0 : 1);
}

// The whole screen: the dialogs are windows of their own, with the desktop's title bars.
void ecran_dans(int ms, const QString& fichier) {
  QTimer::singleShot(ms, qApp, [fichier] {
    enregistrer(QGuiApplication::primaryScreen()->grabWindow(0), fichier);
  });
}

void cliquer(FenetrePrincipale& f, const char* nom) {
  if (auto* b = f.findChild<QPushButton*>(QString::fromLatin1(nom))) b->click();
}

bool choisir(FenetrePrincipale& f, const char* liste, const QString& dossier) {
  auto* l = f.findChild<ListeDossiers*>(QString::fromLatin1(liste));
  return l != nullptr && !dossier.isEmpty() && l->aller_a(dossier);
}

}  // namespace

void capturer(FenetrePrincipale& f, const Capture& c) {
  const QString& s = c.scene;
  QTimer::singleShot(1500, &f, [&f, c, s] {
    if (s == "fenetre") {
      // A window that fits the screen only by scrolling hides sections: said, and a failure.
      const auto* defilement = f.findChild<QScrollArea*>(QStringLiteral("defilement"));
      const int cache = defilement ? defilement->verticalScrollBar()->maximum() : 0;
      if (cache > 0) std::fprintf(stderr, "La fenêtre défile : %d pixels cachés.\n", cache);
      enregistrer(f.grab(), c.fichier);
      if (cache > 0) QApplication::exit(1);
    } else if (s == "couleurs") {
      ecran_dans(800, c.fichier);
      cliquer(f, "choix_couleur");
    } else if (s == "fichier") {
      ecran_dans(1500, c.fichier);
      cliquer(f, "Choix_audio");  // modal: the picture is taken while it is open
    } else if (s == "dossier") {
      ecran_dans(800, c.fichier);
      cliquer(f, "nouveau_dossier");
    } else if (s == "question") {
      // A site folder that is the photo folder: the question before the run.
      if (!choisir(f, "Dir1", c.photos) || !choisir(f, "Dir2", c.photos)) QApplication::exit(1);
      ecran_dans(800, c.fichier);
      cliquer(f, "lancer");
    } else if (s == "progression" || s == "bilan") {
      if (!choisir(f, "Dir1", c.photos) || !choisir(f, "Dir2", c.web)) QApplication::exit(1);
      if (s == "progression") {
        QTimer::singleShot(250, &f, [&f, c] { enregistrer(f.grab(), c.fichier); });
      } else {
        QObject::connect(&f, &FenetrePrincipale::realisation_terminee, &f, [&f, c] {
          QTimer::singleShot(300, &f, [&f, c] { enregistrer(f.grab(), c.fichier); });
        });
      }
      cliquer(f, "lancer");
    } else {
      std::fprintf(stderr, "Scène inconnue : %s\n", s.toLocal8Bit().constData());
      QApplication::exit(1);
    }
  });
}

}  // namespace galerion
