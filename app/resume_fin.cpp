// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/resume_fin.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace galerion {

// Builds the end-of-run frame: a bold title, a wrapping message, selectable details and two
// buttons whose clicks are passed on as the frame's own signals voir_site and ouvrir_dossier, so
// the owner never touches the buttons.
ResumeFin::ResumeFin(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("resume_fin"));
  setFrameShape(QFrame::StyledPanel);
  titre_ = new QLabel(this);
  titre_->setObjectName(QStringLiteral("resume_titre"));
  QFont gras = titre_->font();
  gras.setBold(true);
  titre_->setFont(gras);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("resume_message"));
  message_->setWordWrap(true);
  // An Ignored horizontal policy lets a long message wrap within its column instead of widening
  // the frame.
  message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  details_ = new QLabel(this);
  details_->setObjectName(QStringLiteral("resume_details"));
  details_->setWordWrap(true);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  voir_ = new QPushButton(QString::fromUtf8("Voir le site"), this);
  voir_->setObjectName(QStringLiteral("voir_site"));
  dossier_ = new QPushButton(QString::fromUtf8("Ouvrir le dossier"), this);
  dossier_->setObjectName(QStringLiteral("ouvrir_dossier"));

  // The buttons one above the other: the summary is no taller than the message line with
  // the progress it replaces.
  auto* l = new QGridLayout(this);
  l->setContentsMargins(4, 2, 4, 2);
  l->setSpacing(2);
  l->addWidget(titre_, 0, 0, Qt::AlignTop);
  l->addWidget(message_, 0, 1, Qt::AlignTop);
  // The details span columns 0 and 1 of the second row, under the title and message, so column 2
  // holds only the two buttons.
  l->addWidget(details_, 1, 0, 1, 2, Qt::AlignTop);
  l->addWidget(voir_, 0, 2);
  l->addWidget(dossier_, 1, 2, Qt::AlignTop);
  // Only the message column stretches, so the title and the buttons keep their natural width.
  l->setColumnStretch(1, 1);
  l->setHorizontalSpacing(8);
  connect(voir_, &QPushButton::clicked, this, &ResumeFin::voir_site);
  connect(dossier_, &QPushButton::clicked, this, &ResumeFin::ouvrir_dossier);
}

void ResumeFin::montrer(const ResumeBilan& resume, const QString& message, bool site_visible) {
  titre_->setText(QString::fromStdString(resume.titre));
  // The message is also the title's tooltip, so it can still be read when the message label is
  // cleared below.
  titre_->setToolTip(message);
  message_->setText(message);
  QStringList lignes;
  // Why the run stopped is said once, in full, where it can be selected.
  const QString arret = QString::fromStdString(resume.arret);
  // When the stop reason is the message itself, the message label is emptied and the text appears
  // only once, in the details.
  if (arret == message) message_->clear();
  if (!arret.isEmpty()) lignes << arret;
  if (!resume.laissees.empty()) {
    lignes << QString::fromStdString(resume.entete_laissees);
    // Each photo left out becomes a dash-prefixed line under its header: with a stop reason and
    // two photos left out, the details hold four lines.
    for (const std::string& l : resume.laissees) lignes << QString::fromStdString("– " + l);
  }
  details_->setText(lignes.join(QLatin1Char('\n')));
  // With nothing to report, the details label is hidden rather than left as an empty row.
  details_->setVisible(!lignes.isEmpty());
  // Only "Voir le site" depends on the entry page existing; the folder button stays enabled.
  voir_->setEnabled(site_visible);
  show();
}

}  // namespace galerion
