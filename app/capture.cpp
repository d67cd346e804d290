// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/capture.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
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

constexpr int k_rangees_min = 8;

void enregistrer(const QPixmap& image, const QString& fichier) {
  const bool ok = image.save(fichier, "PNG");
  std::fprintf(ok ? stdout : stderr, ok ? "Capture : %s\n" : "Capture impossible : %s\n",
               fichier.toLocal8Bit().constData());
  QApplication::exit(ok ? 0 : 1);
}

// The window alone; a window that has grown past its screen (title bar included) is said,
// and a failure, though its picture is saved for a look.
void fenetre_dans(FenetrePrincipale& f, const QString& fichier) {
  const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
  if (!ecran.contains(f.frameGeometry())) {
    const QRect cadre = f.frameGeometry();
    std::fprintf(
        stderr, "La fenêtre (%d × %d en %d, %d avec son cadre) dépasse l'écran (%d × %d).\n",
        cadre.width(), cadre.height(), cadre.x(), cadre.y(), ecran.width(), ecran.height());
    f.grab().save(fichier, "PNG");
    QApplication::exit(1);
    return;
  }
  enregistrer(f.grab(), fichier);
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

void ecrire(FenetrePrincipale& f, const char* nom, const QString& texte) {
  if (auto* z = f.findChild<QLineEdit*>(QString::fromLatin1(nom))) z->setText(texte);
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
      // A folder list that shows a handful of folders makes choosing one a chore.
      bool listes_courtes = false;
      for (const char* nom : {"Dir1", "Dir2"}) {
        const auto* liste = f.findChild<ListeDossiers*>(QString::fromLatin1(nom));
        const int rangees = liste != nullptr ? liste->rangees_visibles() : 0;
        if (rangees < k_rangees_min) {
          std::fprintf(stderr, "La liste %s ne montre que %d dossiers.\n", nom, rangees);
          listes_courtes = true;
        }
      }
      enregistrer(f.grab(), c.fichier);
      if (cache > 0 || listes_courtes) QApplication::exit(1);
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
      // A site folder holding the owner's own index.html and notes: the question the run
      // stops for before writing anything.
      for (const char* nom : {"index.html", "notes.txt"}) {
        QFile fichier(c.web + QLatin1Char('/') + QLatin1String(nom));
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write("à moi\n") < 0) {
          QApplication::exit(1);
        }
      }
      if (!choisir(f, "Dir1", c.photos) || !choisir(f, "Dir2", c.web)) QApplication::exit(1);
      ecran_dans(3000, c.fichier);
      cliquer(f, "lancer");
    } else if (s == "progression" || s == "bilan" || s == "arret") {
      if (!choisir(f, "Dir1", c.photos) || !choisir(f, "Dir2", c.web)) QApplication::exit(1);
      if (s == "progression") {
        QTimer::singleShot(250, &f, [&f, c] { fenetre_dans(f, c.fichier); });
      } else {
        QObject::connect(&f, &FenetrePrincipale::realisation_terminee, &f, [&f, c] {
          QTimer::singleShot(300, &f, [&f, c] { fenetre_dans(f, c.fichier); });
        });
      }
      cliquer(f, "lancer");
      if (s == "arret") QTimer::singleShot(400, &f, [&f] { cliquer(f, "arreter"); });
    } else if (s == "publication") {
      // A server that refuses the connection: the section's message after a publication.
      QFile page(c.web + QStringLiteral("/index.html"));
      if (!page.open(QIODevice::WriteOnly) || page.write("<html></html>\r\n") < 0) {
        QApplication::exit(1);
      }
      page.close();
      if (!choisir(f, "Dir2", c.web)) QApplication::exit(1);
      ecrire(f, "publication_adresse", QStringLiteral("ftp://127.0.0.1:9/album/"));
      ecrire(f, "publication_utilisateur", QStringLiteral("marie"));
      ecrire(f, "publication_mot_de_passe", QStringLiteral("secret"));
      // The failure's message box is modal: the picture is taken while it is open.
      QTimer::singleShot(3000, &f, [&f, c] { fenetre_dans(f, c.fichier); });
      cliquer(f, "publication_publier");
    } else {
      std::fprintf(stderr, "Scène inconnue : %s\n", s.toLocal8Bit().constData());
      QApplication::exit(1);
    }
  });
}

}  // namespace galerion
