#include "app/resume_fin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace galerion {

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
  message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  details_ = new QLabel(this);
  details_->setObjectName(QStringLiteral("resume_details"));
  details_->setWordWrap(true);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  voir_ = new QPushButton(QString::fromUtf8("Voir le site"), this);
  voir_->setObjectName(QStringLiteral("voir_site"));
  dossier_ = new QPushButton(QString::fromUtf8("Ouvrir le dossier"), this);
  dossier_->setObjectName(QStringLiteral("ouvrir_dossier"));

  auto* boutons = new QHBoxLayout;
  boutons->addWidget(titre_);
  boutons->addWidget(message_, 1);
  boutons->addWidget(voir_);
  boutons->addWidget(dossier_);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(4, 2, 4, 2);
  l->setSpacing(2);
  l->addLayout(boutons);
  l->addWidget(details_);
  connect(voir_, &QPushButton::clicked, this, &ResumeFin::voir_site);
  connect(dossier_, &QPushButton::clicked, this, &ResumeFin::ouvrir_dossier);
}

void ResumeFin::montrer(const ResumeBilan& resume, const QString& message, bool site_visible) {
  titre_->setText(QString::fromStdString(resume.titre));
  titre_->setToolTip(message);
  message_->setText(message);
  QStringList lignes;
  if (!resume.arret.empty()) lignes << QString::fromStdString(resume.arret);
  if (!resume.laissees.empty()) {
    lignes << QString::fromUtf8(resume.laissees.size() == 1 ? "Photo laissée de côté :"
                                                            : "Photos laissées de côté :");
    for (const std::string& l : resume.laissees) lignes << QString::fromStdString("– " + l);
  }
  details_->setText(lignes.join(QLatin1Char('\n')));
  details_->setVisible(!lignes.isEmpty());
  voir_->setEnabled(site_visible);
  show();
}

}  // namespace galerion
