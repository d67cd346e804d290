// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/section_publication.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/choix_dossier.h"
#include "app/construction_outils.h"
#include "app/dialogues.h"
#include "app/fenetre_principale.h"
#include "app/trousseau.h"
#include "publication/registre.h"
#include "publication/secrets.h"

namespace galerion {
namespace {

QString q(const std::string& texte) { return QString::fromStdString(texte); }

// Rounds up to whole kibibytes: 0 gives 0, 1 and 1024 give 1, 1025 gives 2.
QString ko(std::uint64_t octets) { return QString::number((octets + 1023) / 1024); }

}  // namespace

// Takes ownership of the keyring. dossier_site is called at each publication, so the folder in use
// is the one set at that moment. fabrique and reprises are handed unchanged to every
// ExecutionPublication.
SectionPublication::SectionPublication(QWidget* parent, Dialogues& dialogues,
                                       std::function<std::string()> dossier_site,
                                       std::unique_ptr<Trousseau> trousseau,
                                       FabriqueTransfert fabrique, Reprises reprises)
    : QGroupBox(u8("10 - Publication"), parent),
      dialogues_(dialogues),
      dossier_site_(std::move(dossier_site)),
      trousseau_(std::move(trousseau)),
      fabrique_(std::move(fabrique)),
      reprises_(std::move(reprises)) {
  setObjectName(QStringLiteral("Frame_publication"));
  // Captioned like the window's other frames: bold and blue (finir_cadre keeps the controls
  // plain).
  QFont f = font();
  f.setBold(true);
  setFont(f);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
  setPalette(p);
  auto* l = new QGridLayout(this);
  adresse_ = nouvelle_zone(this, "publication_adresse", "");
  adresse_->setPlaceholderText(QStringLiteral("sftp://serveur.fr/www/album/"));
  adresse_->setToolTip(
      u8("Adresse du dossier du site sur le serveur : ftp://, ftps:// (TLS "
         "explicite) ou sftp://, avec le port s'il le faut."));
  utilisateur_ = nouvelle_zone(this, "publication_utilisateur", "");
  mot_de_passe_ = nouvelle_zone(this, "publication_mot_de_passe", "");
  mot_de_passe_->setEchoMode(QLineEdit::Password);
  mot_de_passe_->setToolTip(u8("En SFTP, vos clés SSH (~/.ssh, agent) servent aussi."));
  retenir_ = nouvelle_case(this, "publication_retenir", "Retenir le mot de passe", false);
  // The checkbox is usable only when a keyring object exists and reports a running service.
  const bool trousseau_la = trousseau_ && trousseau_->disponible();
  retenir_->setEnabled(trousseau_la);
  if (!trousseau_la) {
    retenir_->setToolTip(u8("Aucun trousseau de clés (GNOME Trousseau, KWallet) n'est actif."));
  }
  publier_ = nouveau_bouton(this, "publication_publier", "Publier le site");
  arreter_ = nouveau_bouton(this, "publication_arreter", "Arrêter");
  arreter_->setEnabled(false);
  avancement_ = new QProgressBar(this);
  avancement_->setObjectName(QStringLiteral("publication_avancement"));
  // A range of 0 to 1000 shows progress in tenths of a percent.
  avancement_->setRange(0, 1000);
  avancement_->setValue(0);
  etat_ = nouveau_label(this, "publication_etat", "");
  etat_->setWordWrap(true);
  // An Ignored horizontal policy makes long status text wrap instead of widening the narrow
  // column.
  etat_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  // One field per line: the section stands in the window's narrow first column.
  l->addWidget(nouveau_label(this, "Label_publication_adresse", "Adresse"), 0, 0);
  l->addWidget(adresse_, 0, 1);
  l->addWidget(nouveau_label(this, "Label_publication_utilisateur", "Utilisateur"), 1, 0);
  l->addWidget(utilisateur_, 1, 1);
  l->addWidget(nouveau_label(this, "Label_publication_mot_de_passe", "Mot de passe"), 2, 0);
  l->addWidget(mot_de_passe_, 2, 1);
  l->addWidget(retenir_, 3, 0, 1, 2);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(publier_, 1);
  boutons->addWidget(arreter_, 1);
  l->addLayout(boutons, 4, 0, 1, 2);
  l->addWidget(avancement_, 5, 0, 1, 2);
  l->addWidget(etat_, 6, 0, 1, 2);
  l->setColumnStretch(1, 1);
  if (parentWidget() != nullptr) finir_cadre(this);

  // A lambda is needed because clicked carries a bool that cannot feed the string parameter; it
  // calls publier_click with no accepted host fingerprint.
  connect(publier_, &QPushButton::clicked, this, [this] { publier_click(); });
  connect(arreter_, &QPushButton::clicked, this, &SectionPublication::arreter_click);
}

SectionPublication::~SectionPublication() {
  delete execution_;  // stops and waits for the worker
  // The copy of the password is wiped even when no publication ran.
  effacer_secret(mot_de_passe_envoye_);
}

// Checks the address, the site folder and the password in that order, stopping at the first
// missing one with a message. It then builds the transfer options and the request, locks the
// fields and starts the run. It returns at once while a run exists; fin clears execution_ before
// calling it again.
void SectionPublication::publier_click(const std::string& empreinte_acceptee) {
  if (execution_ != nullptr) return;
  auto destination = lire_destination(adresse_->text().trimmed().toStdString());
  if (!destination.ok()) {
    // A parse error goes both to the status line and to a dialog.
    etat_->setText(q(destination.error()));
    dialogues_.signaler(this, q(destination.error()));
    return;
  }
  destination_ = *destination;
  const QString utilisateur = utilisateur_->text().trimmed();
  // A non-empty user field overrides any user given in the address; an empty field keeps the
  // address's user.
  if (!utilisateur.isEmpty()) destination_.utilisateur = utilisateur.toStdString();
  const std::string site = dossier_site_();
  if (site.empty()) {
    dialogues_.signaler(this, u8("Choisissez d'abord le répertoire des pages Web."));
    return;
  }

  const std::string adresse = adresse_affichee(destination_);
  mot_de_passe_envoye_ = mot_de_passe_->text().toStdString();
  // The keyring is read only when the field is empty, keyed by the displayed address and the user.
  // No stored entry leaves the password empty.
  if (mot_de_passe_envoye_.empty() && trousseau_ && trousseau_->disponible()) {
    mot_de_passe_envoye_ = trousseau_->lire(adresse, destination_.utilisateur).value_or("");
  }
  // FTP has nothing but the password; SFTP can log in with a key of the user's.
  if (mot_de_passe_envoye_.empty() &&
      (destination_.protocole != Protocole::sftp || !cle_ssh_disponible())) {
    demander_mot_de_passe(u8("Indiquez le mot de passe du serveur « ") + q(destination_.hote) +
                          u8(" » pour publier le site."));
    return;
  }

  OptionsTransfert options;
  options.destination = destination_;
  options.mot_de_passe = mot_de_passe_envoye_;
  options.empreinte_acceptee = empreinte_acceptee;
  DemandePublication demande;
  demande.dossier_site = site;
  // Trailing slashes are stripped but a lone "/" is kept: "/home/a/site//" becomes "/home/a/site".
  while (demande.dossier_site.size() > 1 && demande.dossier_site.back() == '/') {
    demande.dossier_site.pop_back();
  }
  demande.destination = destination_;
  // Each destination has its own registry file, named by nom_registre, in the registry folder.
  demande.chemin_registre = dossier_registres() + nom_registre(destination_);
  demande.reprises = reprises_;

  execution_ = new ExecutionPublication(std::move(demande), std::move(options), fabrique_);
  // Queued connections deliver the run's signals through the section's event loop, so the widgets
  // are only updated there.
  connect(execution_, &ExecutionPublication::message_recu, etat_, &QLabel::setText,
          Qt::QueuedConnection);
  connect(
      execution_, &ExecutionPublication::avertissement_recu, this,
      [this](const QString& t) { dialogues_.signaler(this, t); }, Qt::QueuedConnection);
  connect(execution_, &ExecutionPublication::progression_recue, this, &SectionPublication::afficher,
          Qt::QueuedConnection);
  connect(execution_, &ExecutionPublication::termine, this, &SectionPublication::fin,
          Qt::QueuedConnection);
  // While the run lasts, "Arrêter" is the only enabled control of the section.
  for (QWidget* w : {static_cast<QWidget*>(adresse_), static_cast<QWidget*>(utilisateur_),
                     static_cast<QWidget*>(mot_de_passe_), static_cast<QWidget*>(publier_)}) {
    w->setEnabled(false);
  }
  arreter_->setEnabled(true);
  avancement_->setValue(0);
  // Emitted before demarrer, so the window disables its launch button before any progress arrives.
  emit publication_commencee();
  execution_->demarrer();
}

void SectionPublication::arreter_click() {
  // The stop is only requested; the controls come back when fin receives the account. Disabling
  // the button keeps a second request from being sent.
  if (execution_ != nullptr) execution_->demander_arret();
  arreter_->setEnabled(false);
}

void SectionPublication::afficher(const AvancementPublication& a) {
  // A zero byte total is clamped to 1 to avoid dividing by zero, and a run with no files shows a
  // full bar. 300 of 1200 bytes gives 250, a quarter of the bar.
  const std::uint64_t total = a.octets_total > 0 ? a.octets_total : 1;
  avancement_->setValue(a.fichiers_total == 0 ? 1000
                                              : static_cast<int>(1000 * a.octets_faits / total));
  // Plural by count: 0 adds nothing, 1 gives ", 1 renvoyé", 3 gives ", 3 renvoyés".
  const QString repris = a.repris == 0 ? QString()
                                       : u8(", %1 renvoyé").arg(a.repris) +
                                             (a.repris > 1 ? QStringLiteral("s") : QString());
  etat_->setText(QStringLiteral("%1/%2 fichiers, %3/%4 Ko%5  %6")
                     .arg(a.fichiers_faits)
                     .arg(a.fichiers_total)
                     .arg(ko(a.octets_faits), ko(a.octets_total), repris, q(a.fichier)));
}

void SectionPublication::oublier_derniere_publication() {
  // Ignored during a run, so the running publication keeps its status and bar.
  if (execution_ != nullptr) return;
  etat_->clear();
  avancement_->setValue(0);
}

void SectionPublication::demander_mot_de_passe(const QString& texte) {
  etat_->setText(texte);
  dialogues_.signaler(this, texte);
  mot_de_passe_->setFocus(Qt::OtherFocusReason);
}

// The order matters. The run is deleted and nulled first, so that a host-key retry through
// publier_click can start. The keyring is updated only on success. The sent password is wiped
// before any retry, which reads the field or the keyring again.
void SectionPublication::fin(const BilanPublication& bilan) {
  delete execution_;
  execution_ = nullptr;
  for (QWidget* w : {static_cast<QWidget*>(adresse_), static_cast<QWidget*>(utilisateur_),
                     static_cast<QWidget*>(mot_de_passe_), static_cast<QWidget*>(publier_)}) {
    w->setEnabled(true);
  }
  arreter_->setEnabled(false);
  etat_->setText(q(bilan.message));
  if (bilan.reussi) avancement_->setValue(1000);

  const std::string adresse = adresse_affichee(destination_);
  if (bilan.reussi && trousseau_ && trousseau_->disponible()) {
    // On success, a checked box with a sent password stores it, and an unchecked box removes any
    // stored entry. A checked box with no password, as after a key login, leaves the keyring as it
    // was.
    if (retenir_->isChecked() && !mot_de_passe_envoye_.empty()) {
      trousseau_->enregistrer(adresse, destination_.utilisateur, mot_de_passe_envoye_);
    } else if (!retenir_->isChecked()) {
      trousseau_->oublier(adresse, destination_.utilisateur);
    }
  }
  // Treated as keys refused: a credentials failure over SFTP with no password sent and nothing
  // uploaded. The user is then asked for a password instead of seeing the generic failure dialog.
  const bool cles_refusees = bilan.echec.nature == NatureEchec::identifiants &&
                             destination_.protocole == Protocole::sftp &&
                             mot_de_passe_envoye_.empty() && bilan.envoyes == 0;
  effacer_secret(mot_de_passe_envoye_);
  emit publication_terminee(bilan.reussi);

  if (cles_refusees) {
    const QString de = destination_.utilisateur.empty()
                           ? QString()
                           : u8("de « ") + q(destination_.utilisateur) + u8(" » ");
    demander_mot_de_passe(u8("Le serveur « ") + q(destination_.hote) +
                          u8(" » n'a accepté aucune de vos clés SSH : indiquez le mot de passe ") +
                          de + u8("pour publier le site."));
    return;
  }

  if (bilan.echec.nature == NatureEchec::cle_hote_inconnue) {
    const QString question =
        u8("La clé du serveur « ") + q(destination_.hote) + u8(" » (port ") +
        QString::number(port_effectif(destination_)) + u8(") est inconnue.\nEmpreinte : ") +
        q(bilan.echec.empreinte) +
        u8("\n\nVérifiez cette empreinte auprès de votre hébergeur. Faire confiance à ce "
           "serveur et retenir sa clé dans ~/.ssh/known_hosts ?");
    // If the user confirms, the publication restarts with the shown fingerprint passed as
    // accepted; if not, nothing more is shown.
    if (dialogues_.confirmer(this, question)) publier_click(bilan.echec.empreinte);
    return;
  }
  // Other failures also get a dialog; a success is reported only in the status line.
  if (!bilan.reussi) dialogues_.signaler(this, q(bilan.message));
}

QWidget* creer_section_publication(FenetrePrincipale& fenetre, QWidget* parent,
                                   Dialogues& dialogues) {
  // The site folder comes from the window's Dir2 setting, read at each publication; the keyring is
  // the system one.
  auto* section = new SectionPublication(
      parent, dialogues, [&fenetre] { return fenetre.reglages().Dir2; }, trousseau_systeme());
  // While pages are being made, the whole section is disabled and the last account is cleared.
  QObject::connect(&fenetre, &FenetrePrincipale::realisation_commencee, section, [section] {
    section->setEnabled(false);
    section->oublier_derniere_publication();
  });
  // Choosing another site folder clears the last account, unless a publication is running.
  QObject::connect(fenetre.controles().Dir2, &ListeDossiers::dossier_change, section,
                   [section] { section->oublier_derniere_publication(); });
  QObject::connect(&fenetre, &FenetrePrincipale::realisation_terminee, section,
                   [section] { section->setEnabled(true); });
  // No new run while the site is being sent; the launch button comes back as it was.
  auto lancer_actif = std::make_shared<bool>(false);
  // The launch button's state is saved when publishing starts and restored when it ends. Both
  // lambdas share the flag through a shared_ptr that outlives this function.
  QObject::connect(section, &SectionPublication::publication_commencee, &fenetre,
                   [&fenetre, lancer_actif] {
                     *lancer_actif = fenetre.controles().lancer->isEnabled();
                     fenetre.controles().lancer->setEnabled(false);
                   });
  QObject::connect(
      section, &SectionPublication::publication_terminee, &fenetre,
      [&fenetre, lancer_actif] { fenetre.controles().lancer->setEnabled(*lancer_actif); });
  return section;
}

}  // namespace galerion
