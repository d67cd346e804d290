// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests share: a fake for the dialogs, a temporary program folder and
// helpers that click and find controls by their names.
#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/dialogues.h"
#include "app/fenetre_principale.h"
#include "generator/reglages_ini.h"

namespace galerion::test {

// What the window asked of the user and of the desktop.
struct Journal {
  QStringList signales;
  QStringList questions;
  QStringList ouverts;
  bool reponse = true;  // answer to every question
  QString texte;        // text typed when asked
  bool ouverture = true;  // whether the desktop opens what it is asked to
  // A desktop that fails later: the failures it will report, for the test to send.
  bool echec_differe = false;
  std::vector<std::function<void()>> echecs_a_venir;
};

// The reason a fake desktop gives.
inline const QString k_raison_bureau = QStringLiteral("aucun navigateur");

class FauxDialogues final : public Dialogues {
 public:
  explicit FauxDialogues(Journal& journal) : journal_(journal) {}
  void signaler(QWidget*, const QString& texte) override { journal_.signales << texte; }
  bool confirmer(QWidget*, const QString& question) override {
    journal_.questions << question;
    return journal_.reponse;
  }
  void ouvrir(const QString& chemin, std::function<void(const QString& raison)> si_echec) override {
    journal_.ouverts << chemin;
    if (journal_.ouverture) return;
    if (journal_.echec_differe) {
      journal_.echecs_a_venir.push_back([si_echec] { si_echec(k_raison_bureau); });
    } else {
      si_echec(k_raison_bureau);
    }
  }
  QString demander_texte(QWidget*, const QString& question) override {
    journal_.questions << question;
    return journal_.texte;
  }

 private:
  Journal& journal_;
};

inline std::string avec_barre(const QString& dossier) {
  return (dossier.endsWith('/') ? dossier : dossier + '/').toStdString();
}

// A window on the program folder appli, with data.ini in that folder.
inline std::unique_ptr<FenetrePrincipale> ouvrir_fenetre(const QString& appli, Journal& journal) {
  auto f = std::make_unique<FenetrePrincipale>(avec_barre(appli),
                                               std::make_unique<FauxDialogues>(journal),
                                               lieu_reglages(avec_barre(appli), true, "", ""));
  f->show();
  return f;
}

template <typename T>
T* controle(const QWidget* fenetre, const char* nom) {
  T* w = fenetre->findChild<T*>(QString::fromLatin1(nom));
  if (w == nullptr) qFatal("contrôle introuvable : %s", nom);
  return w;
}

// Clicks a check box or option button on its box, where every style takes the click.
inline void cliquer(QAbstractButton* b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

inline void ecrire_fichier(const QString& chemin, const QByteArray& contenu) {
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("écriture impossible");
  f.write(contenu);
}

inline QByteArray lire_fichier(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace galerion::test
