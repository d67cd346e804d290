// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogue_fichier.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

namespace galerion {

QString choisir_fichier(QWidget* parent, const QString& titre, const QString& dossier,
                        const QString& filtre) {
  QFileDialog dialogue(parent, titre, dossier, filtre);
  dialogue.setFileMode(QFileDialog::ExistingFile);
  dialogue.setAcceptMode(QFileDialog::AcceptOpen);
  dialogue.setViewMode(QFileDialog::Detail);
  // Wide enough for the title and the four columns; Qt's own dialog starts too narrow.
  const QFontMetrics fm(dialogue.font());
  // The width is the larger of 100 average characters and the title plus 160 px; with 7 px
  // characters that gives 700 px unless the title is wider than 540 px. The height is 28 lines.
  const int largeur = std::max(fm.averageCharWidth() * 100, fm.horizontalAdvance(titre) + 160);
  dialogue.resize(largeur, fm.height() * 28);
  // When the detail view is found by its object name, the name column takes the spare width and
  // the other columns fit their contents; otherwise Qt's layout stays.
  if (auto* vue = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* entete = vue->header();
    entete->setStretchLastSection(false);
    entete->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < entete->count(); ++c) {
      entete->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
  }
  // Cancelling or an empty selection gives an empty QString; ExistingFile lets only one file be
  // chosen.
  if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return {};
  return dialogue.selectedFiles().constFirst();
}

}  // namespace galerion
