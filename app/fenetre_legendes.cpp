// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fenetre_legendes.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "app/modele_legendes.h"
#include "generator/dossier_programme.h"
#include "generator/generation_run.h"

namespace galerion {
namespace {

// Adds a final '/' unless the text is empty or already ends with one: "a" becomes "a/", while "a/"
// and "" stay as they are.
std::string avec_barre(const QString& dossier) {
  const std::string d = dossier.toStdString();
  return d.empty() || d.back() == '/' ? d : d + '/';
}

QString u8(const char* t) { return QString::fromUtf8(t); }

// The resizer the run uses, in the program folder.
QString resizer(const std::string& chemin_appli) {
  // A given program folder wins; otherwise the executable's folder is used. If that lookup fails,
  // the result is an empty QString.
  if (!chemin_appli.empty())
    return QString::fromStdString(avec_barre_finale(chemin_appli) + "cresizer");
  const Result<std::string> dossier = dossier_programme();
  return dossier.ok() ? QString::fromStdString(*dossier + "cresizer") : QString();
}

}  // namespace

FenetreLegendes::FenetreLegendes(const QString& dossier, bool etendues, Dialogues& dialogues,
                                 const std::string& chemin_appli, const DepotXmp& depot,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), dossier_(dossier), dialogues_(dialogues) {
  setObjectName("fenetre_legendes");
  setWindowTitle(u8("Légendes des photos — %1").arg(dossier));
  // A closed window is deleted, so ouvrir_fenetre_legendes only ever finds windows that are still
  // open.
  setAttribute(Qt::WA_DeleteOnClose);

  auto photos = lister_photos(avec_barre(dossier));
  QString nombre;
  // A listing error becomes the count label's text and the list is emptied, so the window still
  // opens, with no rows.
  if (!photos.ok()) {
    nombre = QString::fromStdString(photos.error());
    photos = std::vector<std::string>{};
  } else {
    const auto n = photos->size();
    // Three wordings: none, exactly one, or the count followed by the folder.
    nombre = n == 0   ? u8("Aucune photo dans « %1 »").arg(dossier)
             : n == 1 ? u8("1 photo dans « %1 »").arg(dossier)
                      : u8("%1 photos dans « %2 »").arg(n).arg(dossier);
  }
  // `photos` always holds a value here, because an error was replaced by an empty list above.
  modele_ = new ModeleLegendes(avec_barre(dossier), std::move(photos).value(), etendues, depot,
                               resizer(chemin_appli), this);

  nombre_ = new QLabel(nombre, this);
  nombre_->setObjectName("nombre_photos");

  liste_ = new QTableView(this);
  liste_->setObjectName("liste_photos");
  liste_->setModel(modele_);
  liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
  liste_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Captions are typed in the fields below the table, never in its cells.
  liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  liste_->setIconSize(QSize(ModeleLegendes::k_taille_vignette, ModeleLegendes::k_taille_vignette));
  liste_->setWordWrap(false);
  // Fixed row heights and column widths: the view then never asks every row for its size,
  // which would read every photo of a large folder.
  liste_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Each row is the thumbnail height plus 8 pixels.
  liste_->verticalHeader()->setDefaultSectionSize(ModeleLegendes::k_taille_vignette + 8);
  liste_->verticalHeader()->hide();
  liste_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  liste_->horizontalHeader()->setStretchLastSection(false);
  liste_->setColumnWidth(ModeleLegendes::k_photo, 260);
  liste_->setColumnWidth(ModeleLegendes::k_titre, 220);
  liste_->setColumnWidth(ModeleLegendes::k_source_titre, 100);
  liste_->setColumnWidth(ModeleLegendes::k_commentaire, 300);
  liste_->setColumnWidth(ModeleLegendes::k_source_commentaire, 100);

  photo_ = new QLabel(this);
  photo_->setObjectName("photo_choisie");
  titre_ = new QLineEdit(this);
  titre_->setObjectName("titre");
  commentaire_ = new QPlainTextEdit(this);
  commentaire_->setObjectName("commentaire");
  commentaire_->setMaximumHeight(90);
  enregistrer_ = new QPushButton(u8("Enregistrer les légendes"), this);
  enregistrer_->setObjectName("enregistrer");
  auto* fermer = new QPushButton(u8("Fermer"), this);
  fermer->setObjectName("fermer");
  auto* note =
      new QLabel(u8("Les légendes sont écrites dans un fichier « .xmp » à côté de chaque photo ; "
                    "les photos ne sont jamais modifiées."),
                 this);
  note->setWordWrap(true);

  auto* edition = new QVBoxLayout;
  edition->addWidget(photo_);
  edition->addWidget(new QLabel(u8("Titre"), this));
  edition->addWidget(titre_);
  edition->addWidget(new QLabel(u8("Commentaire"), this));
  edition->addWidget(commentaire_);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(note, 1);
  boutons->addWidget(enregistrer_);
  boutons->addWidget(fermer);
  auto* l = new QVBoxLayout(this);
  l->addWidget(nombre_);
  l->addWidget(liste_, 1);
  l->addLayout(edition);
  l->addLayout(boutons);
  resize(1040, 720);

  connect(liste_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ligne_choisie(); });
  // A row that finishes loading refreshes the editors only when it is the current row.
  connect(modele_, &ModeleLegendes::ligne_chargee, this, [this](int ligne) {
    if (ligne == ligne_) montrer_ligne(ligne);
  });
  // Each scroll tells the model which rows are now on screen.
  connect(liste_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { zone_visible(); });
  // textEdited fires only on typing, but the comment box's textChanged also fires on setPlainText.
  // remplissage_ keeps montrer_ligne's own filling from being stored as typing.
  connect(titre_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (ligne_ >= 0 && !remplissage_) modele_->saisir_titre(ligne_, t.toStdString());
  });
  connect(commentaire_, &QPlainTextEdit::textChanged, this, [this] {
    if (ligne_ >= 0 && !remplissage_) {
      modele_->saisir_commentaire(ligne_, commentaire_->toPlainText().toStdString());
    }
  });
  connect(enregistrer_, &QPushButton::clicked, this, [this] { enregistrer(); });
  connect(fermer, &QPushButton::clicked, this, &QWidget::close);

  // Starts with the editors off and empty; when there are rows, the first one is then selected.
  montrer_ligne(-1);
  if (modele_->rowCount() > 0) liste_->selectRow(0);
}

FenetreLegendes::~FenetreLegendes() = default;

void FenetreLegendes::zone_visible() {
  const int premier = liste_->rowAt(0);
  // rowAt gives -1 below the last row. When the rows end inside the viewport, the last row is
  // taken instead: with 5 rows and room for 8, dernier is -1 and 4 is passed.
  const int dernier = liste_->rowAt(liste_->viewport()->height() - 1);
  modele_->regler_zone_visible(premier, dernier < 0 ? modele_->rowCount() - 1 : dernier);
}

void FenetreLegendes::ligne_choisie() {
  const QModelIndex courant = liste_->selectionModel()->currentIndex();
  // With no valid current index, ligne_ is -1, which disables the editors and makes the typing
  // handlers ignore input.
  ligne_ = courant.isValid() ? courant.row() : -1;
  montrer_ligne(ligne_);
}

// Fills the editors with what was typed for the photo, else with what the next run would take.
void FenetreLegendes::montrer_ligne(int ligne) {
  remplissage_ = true;
  // The editors are enabled only for a row that is loaded or already has typed text. Otherwise
  // only its path is shown.
  const bool pret = ligne >= 0 && (modele_->charge(ligne) || modele_->saisie(ligne));
  titre_->setEnabled(pret);
  commentaire_->setEnabled(pret);
  if (!pret) {
    titre_->clear();
    commentaire_->clear();
    photo_->setText(ligne >= 0 ? QString::fromStdString(modele_->chemin(ligne)) : QString());
    remplissage_ = false;
    return;
  }
  const LegendesPhoto& l = modele_->legendes(ligne);
  const ModeleLegendes::Saisie* s = modele_->saisie(ligne);
  photo_->setText(QString::fromStdString(modele_->chemin(ligne)));
  // A title that is only the file name is not a title of the photo: the field stays empty.
  const std::string titre = s && s->titre                                  ? *s->titre
                            : l.titre.source == SourceLegende::nom_fichier ? std::string()
                                                                           : l.titre.texte;
  // A comment falls back to the published text whatever its source.
  const std::string commentaire = s && s->commentaire ? *s->commentaire : l.commentaire.texte;
  // The field is set only when its text differs, so a repeated refresh of the same row leaves what
  // is in the field untouched.
  if (titre_->text().toStdString() != titre) titre_->setText(QString::fromStdString(titre));
  // A title taken from the file name shows as the grey placeholder of the empty field.
  titre_->setPlaceholderText(l.titre.source == SourceLegende::nom_fichier
                                 ? QString::fromStdString(l.titre.texte)
                                 : QString());
  if (commentaire_->toPlainText().toStdString() != commentaire) {
    commentaire_->setPlainText(QString::fromStdString(commentaire));
  }
  remplissage_ = false;
}

void FenetreLegendes::enregistrer() {
  // The model returns one message per failed save. If the list is empty, nothing is said;
  // otherwise all messages go in one dialog, one per line.
  const std::vector<std::string> echecs = modele_->enregistrer();
  if (echecs.empty()) return;
  QString texte;
  for (const std::string& e : echecs) {
    if (!texte.isEmpty()) texte += '\n';
    texte += QString::fromStdString(e);
  }
  dialogues_.signaler(this, texte);
}

void FenetreLegendes::closeEvent(QCloseEvent* event) {
  // Typed but unsaved captions need a confirmation. A refusal ignores the event, and the window
  // stays open.
  if (modele_->a_des_saisies() &&
      !dialogues_.confirmer(this, u8("Des légendes tapées ne sont pas enregistrées : elles seront "
                                     "perdues. Fermer quand même ?"))) {
    event->ignore();
    return;
  }
  event->accept();
}

FenetreLegendes* ouvrir_fenetre_legendes(QWidget* principale, const QString& dossier, bool etendues,
                                         Dialogues& dialogues, const std::string& chemin_appli) {
  // Only windows that are children of `principale` are searched, and the folder text must match
  // exactly, so "a" and "a/" count as different folders.
  for (auto* f : principale->findChildren<FenetreLegendes*>()) {
    if (f->dossier() == dossier) {
      f->show();
      f->raise();
      f->activateWindow();
      return f;
    }
  }
  // The new window is parented to `principale`, which is how later calls find it.
  auto* f = new FenetreLegendes(dossier, etendues, dialogues, chemin_appli, depot_xmp_exempi(),
                                principale);
  f->show();
  return f;
}

}  // namespace galerion
