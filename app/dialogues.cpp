// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogues.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>
#include <utility>

#include "app/ouvrir_document.h"

namespace galerion {
namespace {

// Every box and input dialog uses this as its title, and its width sets their minimum width.
const QString k_titre = QStringLiteral("Galerion");

// A message box wide enough for its title: the title bar cuts a title longer than the box.
int boite(QWidget* parent, QMessageBox::Icon icone, const QString& texte,
          QMessageBox::StandardButtons boutons, QMessageBox::StandardButton defaut) {
  QMessageBox m(icone, k_titre, texte, boutons, parent);
  m.setDefaultButton(defaut);
  // A spacer in a new last row spanning every column forces the width to 1.5 times the title plus
  // 120 px, so a 60 px title gives 210 px. Nothing is added when the layout is not a grid.
  if (auto* grille = qobject_cast<QGridLayout*>(m.layout())) {
    const int largeur = m.fontMetrics().horizontalAdvance(k_titre) * 3 / 2 + 120;
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                    grille->rowCount(), 0, 1, grille->columnCount());
  }
  // The result is the clicked standard button.
  return m.exec();
}

class DialoguesSysteme final : public Dialogues {
 public:
  void signaler(QWidget* parent, const QString& texte) override {
    boite(parent, QMessageBox::Warning, texte, QMessageBox::Ok, QMessageBox::Ok);
  }

  bool confirmer(QWidget* parent, const QString& question) override {
    // No is the default, so Enter alone answers no.
    return boite(parent, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::No) == QMessageBox::Yes;
  }

  QString demander_texte(QWidget* parent, const QString& question) override {
    QInputDialog d(parent);
    d.setWindowTitle(k_titre);
    d.setLabelText(question);
    d.setInputMode(QInputDialog::TextInput);
    // The dialog is widened to at least twice the title's width, at its usual height.
    d.resize(std::max(d.sizeHint().width(), d.fontMetrics().horizontalAdvance(k_titre) * 2),
             d.sizeHint().height());
    // Cancelling gives an empty QString, the same as an empty answer.
    return d.exec() == QDialog::Accepted ? d.textValue() : QString();
  }

  void ouvrir(const QString& chemin, std::function<void(const QString& raison)> si_echec) override {
    // contexte_ is the context of the late failure report and lives as long as this object.
    ouvrir_document(chemin, &contexte_, std::move(si_echec));
  }

 private:
  // A failure told late reaches no window that has gone.
  QObject contexte_;
};

}  // namespace

// The caller owns the returned object.
std::unique_ptr<Dialogues> dialogues_systeme() { return std::make_unique<DialoguesSysteme>(); }

}  // namespace galerion
