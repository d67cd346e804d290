// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/choix_dossier.h"

#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStorageInfo>
#include <string>
#include <vector>

#include "generator/dossier_programme.h"
#include "generator/regles_fenetre.h"

namespace galerion {
namespace {

QString depuis(const std::string& s) { return QString::fromStdString(s); }

std::vector<std::string> vers_chemins(const QStringList& liste) {
  std::vector<std::string> v;
  v.reserve(static_cast<std::size_t>(liste.size()));
  for (const QString& s : liste) v.push_back(s.toStdString());
  return v;
}

}  // namespace

QStringList lieux_systeme() {
  std::vector<std::string> montages;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady()) montages.push_back(volume.rootPath().toStdString());
  }
  // The photos are usually there: the photo list then opens on them, not on the home folder.
  const QString images = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  QStringList lieux;
  for (const std::string& l : lieux_de_depart(
           QDir::homePath().toStdString(),
           QFileInfo(images).isDir() ? images.toStdString() : std::string(), montages)) {
    lieux << depuis(l);
  }
  return lieux;
}

ListeLieux::ListeLieux(const QStringList& lieux, QWidget* parent)
    : QComboBox(parent), lieux_(lieux) {
  // Long home folders must not widen the window.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(16);
  // The field takes a path: typed, with the folders below completed, or pasted.
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  auto* dossiers = new QFileSystemModel(this);
  dossiers->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  dossiers->setRootPath(QString());
  auto* completion = new QCompleter(dossiers, this);
  completion->setCaseSensitivity(Qt::CaseSensitive);
  setCompleter(completion);
  lineEdit()->setPlaceholderText(QString::fromUtf8("Chemin d'un dossier, puis Entrée"));
  setToolTip(QString::fromUtf8(
      "Le dossier choisi. Tapez ou collez un autre chemin puis appuyez sur Entrée, ou "
      "choisissez un point de départ dans la liste."));
  remplir();
  connect(this, &QComboBox::activated, this,
          [this](int i) { emit lieu_choisi(itemData(i).toString()); });
  connect(lineEdit(), &QLineEdit::returnPressed, this,
          [this] { emit chemin_tape(lineEdit()->text()); });
  connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (!lineEdit()->hasFocus()) emit saisie_quittee();
  });
}

void ListeLieux::remplir() {
  const QString maison = depuis(avec_barre_finale(QDir::homePath().toStdString()));
  const QSignalBlocker bloque(this);
  const QString courant = lieu();
  clear();
  for (const QString& l : lieux_) {
    QString texte = l;
    if (l == "/") texte = QString::fromUtf8("/  (racine)");
    if (l == maison) texte = l + QString::fromUtf8("  (dossier personnel)");
    addItem(texte, l);
  }
  const int i = findData(courant);
  if (i >= 0) setCurrentIndex(i);
}

void ListeLieux::showPopup() {
  lieux_ = lieux_systeme();
  remplir();
  QComboBox::showPopup();
}

QString ListeLieux::lieu() const { return currentData().toString(); }

void ListeLieux::montrer_lieu_de(const QString& dossier) {
  const QSignalBlocker bloque(this);
  const QString l = depuis(lieu_de(dossier.toStdString(), vers_chemins(lieux_)));
  const int i = findData(l);
  if (i >= 0) setCurrentIndex(i);
  setEditText(dossier);
  lineEdit()->deselect();
  lineEdit()->setCursorPosition(0);
}

ListeDossiers::ListeDossiers(const QStringList& lieux, std::function<void(const QString&)> refus,
                             QWidget* parent)
    : QTreeView(parent),
      lieux_(lieux),
      refus_(std::move(refus)),
      modele_(new QFileSystemModel(this)) {
  modele_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  modele_->setRootPath(QStringLiteral("/"));
  // When folders vanish the view moves its current row to a neighbour; that move is not the
  // user's choice. Connected before setModel so that these run before the view's own.
  connect(modele_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { interne_ = true; });
  connect(modele_, &QAbstractItemModel::rowsRemoved, this, [this] {
    interne_ = false;
    montrer(dossier_);
  });
  // The chosen folder back (made again): shown chosen again.
  connect(modele_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& dans) {
    if (dossier_.isEmpty()) return;
    if (QDir::cleanPath(modele_->filePath(dans)) != QFileInfo(QDir::cleanPath(dossier_)).path()) {
      return;
    }
    const QModelIndex i = modele_->index(QDir::cleanPath(dossier_));
    if (i.isValid() && i != currentIndex()) montrer(dossier_);
  });
  setModel(modele_);
  for (int c = 1; c < modele_->columnCount(); ++c) hideColumn(c);
  header()->hide();
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
  setUniformRowHeights(true);
  setMinimumWidth(fontMetrics().averageCharWidth() * 22);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& courant) { sur_selection(courant); });
  // The model reads folders in the background: the chosen folder can be shown open only
  // once its parents are read.
  connect(modele_, &QFileSystemModel::directoryLoaded, this, [this](const QString& charge) {
    if (!dossier_.isEmpty() && dossier_.startsWith(QDir::cleanPath(charge))) montrer(dossier_);
  });
  // Its sorting, done later, moves the rows: keep the chosen folder in sight.
  connect(modele_, &QAbstractItemModel::layoutChanged, this, [this] {
    if (currentIndex().isValid()) scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
  });
}

QSize ListeDossiers::sizeHint() const {
  // The window sizes itself on its sections' wanted heights, and a longer message elsewhere in
  // the column is made room for by these lists: a list that wants little leaves every section
  // in view, and its stretch gives it the room the column has to spare.
  return {QTreeView::sizeHint().width(), 4 * hauteur_rangee() + 2 * frameWidth()};
}

int ListeDossiers::hauteur_rangee() const {
  const int rangee = sizeHintForRow(0);
  return rangee > 0 ? rangee : fontMetrics().lineSpacing();
}

int ListeDossiers::rangees_visibles() const { return viewport()->height() / hauteur_rangee(); }

bool ListeDossiers::aller_a(const QString& chemin) {
  const std::string d = avec_barre_finale(chemin.toStdString());
  const Status lisible = dossier_lisible(d);
  if (!lisible.ok()) {
    if (refus_) refus_(depuis(lisible.error()));
    return false;
  }
  dossier_ = depuis(d);
  montrer(dossier_);
  emit dossier_change(dossier_);
  return true;
}

void ListeDossiers::montrer(const QString& dossier) {
  if (dossier.isEmpty()) return;
  const bool etait_interne = interne_;
  interne_ = true;
  const QString lieu = depuis(lieu_de(dossier.toStdString(), vers_chemins(lieux_)));
  // The model names folders without the trailing "/", except the root.
  const QString racine = QDir::cleanPath(lieu);
  const QString nom = QDir::cleanPath(dossier);
  setRootIndex(modele_->index(racine));
  const QModelIndex i = modele_->index(nom);
  if (i.isValid() && nom != racine) {
    // Open the folders down to the chosen one, as a file manager shows where one is.
    for (QModelIndex p = i.parent(); p.isValid() && p != rootIndex(); p = p.parent()) expand(p);
    setCurrentIndex(i);
    scrollTo(i, QAbstractItemView::PositionAtCenter);
  } else {
    // The place itself: nothing below it is chosen.
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  interne_ = etait_interne;
}

void ListeDossiers::sur_selection(const QModelIndex& courant) {
  if (interne_ || !courant.isValid()) return;
  if (!aller_a(modele_->filePath(courant))) montrer(dossier_);
}

}  // namespace galerion
