// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fenetre_principale.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QtGlobal>

#include "app/choix_dossier.h"
#include "app/construction_outils.h"
#include "app/execution.h"
#include "app/label_chemin.h"
#include "app/liaison_couleurs.h"
#include "app/resume_fin.h"
#include "app/validateur_saisie.h"
#include "generator/dossier_programme.h"
#include "generator/dossier_site.h"
#include "generator/formats_pages.h"
#include "generator/generation_run.h"
#include "generator/page_templates.h"
#include "generator/photos_trouvees.h"
#include "generator/saisie_nombres.h"

namespace galerion {

namespace {

const char* const k_accueil = "Faites vos choix ! (dans l'ordre si possible)";

std::string chemin_appli_par_defaut() {
  const Result<std::string> dossier = dossier_programme();
  return dossier.ok() ? dossier.value() : std::string("./");
}

std::string texte(const QLineEdit* zone) { return zone->text().toStdString(); }

}  // namespace

FenetrePrincipale::FenetrePrincipale(std::string chemin_appli, std::unique_ptr<Dialogues> dialogues,
                                     std::optional<LieuReglages> lieu, QWidget* parent)
    : QWidget(parent),
      chemin_appli_(avec_barre_finale(chemin_appli.empty() ? chemin_appli_par_defaut()
                                                           : std::move(chemin_appli))),
      dialogues_(dialogues ? std::move(dialogues) : dialogues_systeme()),
      lieu_reglages_(lieu ? std::move(*lieu) : lieu_reglages_systeme(chemin_appli_)),
      lieux_(lieux_systeme()) {
  inventaires_.setMaxThreadCount(1);
  construire();
  connecter_regles();
  regle_liens_auteur();
  // The window says itself why the preview did not open.
  couleurs_ = std::make_unique<LiaisonCouleurs>(
      *this, ui_, [this](const QString& chemin, const SiEchec&) { ouvrir_ou_signaler(chemin); });
  demarrer();
}

FenetrePrincipale::~FenetrePrincipale() {
  if (inventaire_annule_) inventaire_annule_->store(true);
  inventaires_.waitForDone();
  // A box losing its focus as the children go would correct it on a half-destroyed window.
  for (QLineEdit* zone : {ui_.Text5, ui_.Text6}) disconnect(zone, nullptr, this, nullptr);
  if (execution_ != nullptr) {
    // Nothing more may reach this window; the run stops after its current step.
    disconnect(execution_, nullptr, this, nullptr);
    delete execution_;
  }
}

// Start-up: the window centred, the folder lists on the last album's folders (else the
// pictures and home folders), the FTP links and the last album's choices from data.ini,
// the welcome message.
void FenetrePrincipale::demarrer() {
  if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
    const QRect zone = ecran->availableGeometry();
    // Room for the title bar and borders the desktop adds.
    resize(taille_ideale(zone.size() - QSize(8, 40)));
    move(zone.x() + (zone.width() - width()) / 2, zone.y() + (zone.height() - height()) / 2);
  }

  const ValeursReglages sauves = lire_reglages_album(lieu_reglages_);
  auto sauve = [&sauves](const char* cle) {
    const auto it = sauves.find(cle);
    return it != sauves.end() ? it->second : std::string();
  };
  const DossiersDepart depart = dossiers_de_depart(
      sauve("Dir1"), sauve("Dir2"),
      QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString(),
      QDir::homePath().toStdString(), chemin_appli_);
  ui_.Dir1->aller_a(QString::fromStdString(depart.photos));
  ui_.Drive1->montrer_lieu_de(ui_.Dir1->dossier());
  ui_.Dir2->aller_a(QString::fromStdString(depart.web));
  ui_.Drive2->montrer_lieu_de(ui_.Dir2->dossier());

  const LiensFtp liens = lire_liens_ftp(lieu_reglages_);
  ui_.Text1->setText(QString::fromStdString(liens.reper_ftp1));
  ui_.Text2->setText(QString::fromStdString(liens.reper_ftp2));
  restaurer_reglages(sauves);

  afficher_message(u8(k_accueil));
}

// The title bar's height is known only once the desktop has framed the window: a frame
// placed by guess may reach past the bottom of a 768-pixel screen.
void FenetrePrincipale::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (cadre_place_ || frameGeometry() == geometry()) return;
  cadre_place_ = true;
  garder_dans_l_ecran();
}

void FenetrePrincipale::garder_dans_l_ecran() {
  const QScreen* ecran = screen();
  if (ecran == nullptr) return;
  const QRect zone = ecran->availableGeometry();
  const QSize bords = frameGeometry().size() - size();
  const QSize client = size().boundedTo(zone.size() - bords);
  if (client != size()) resize(client);
  const QSize cadre = client + bords;
  move(zone.x() + (zone.width() - cadre.width()) / 2,
       zone.y() + (zone.height() - cadre.height()) / 2);
}

// Quit button: the window closes, which saves the settings as any other way of closing.
void FenetrePrincipale::quitter_click() { close(); }

void FenetrePrincipale::closeEvent(QCloseEvent* event) {
  if (execution_ != nullptr) {
    event->ignore();
    if (fermer_apres_realisation_) return;
    if (!dialogues_->confirmer(
            this, u8("Une réalisation est en cours. Voulez-vous l'arrêter et fermer la "
                     "fenêtre ? Les pages déjà écrites restent."))) {
      return;
    }
    // The window closes once the run has stopped after its current step.
    fermer_apres_realisation_ = true;
    execution_->demander_arret();
    afficher_message(u8("Arrêt de la réalisation en cours..."));
    return;
  }
  event->accept();
  enregistrer_reglages();
  emit fermee();
}

void FenetrePrincipale::afficher_message(const QString& texte, Ton ton) {
  ui_.Label1->setText(texte);
  // Red is kept for what went wrong; a result the user waited for is in green.
  QPalette p = ui_.Label1->palette();
  p.setColor(QPalette::WindowText, ton == Ton::erreur   ? QColor(0xB0, 0x00, 0x00)
                                   : ton == Ton::succes ? QColor(0x00, 0x60, 0x00)
                                                        : palette().color(QPalette::WindowText));
  ui_.Label1->setPalette(p);
  // A new message ends the last run's summary.
  if (!ui_.zone_message->isVisibleTo(this)) {
    ui_.resume_fin->hide();
    ui_.zone_message->show();
  }
}

AlbumSettings FenetrePrincipale::reglages() const {
  AlbumSettings r;
  r.Titre_album = texte(ui_.Titre_album);
  r.Dir1 = ui_.Dir1->dossier().toStdString();
  r.Dir2 = ui_.Dir2->dossier().toStdString();
  r.Option1 = format_pages_;
  r.adaptatif = ui_.adaptatif->isChecked();
  r.adaptatif_seul = ui_.adaptatif_seul->isChecked();
  r.Text5 = texte(ui_.Text5);
  r.Check1 = ui_.Check1->isChecked();
  r.Check2 = ui_.Check2->isChecked();
  r.Check3 = ui_.Check3->isChecked();
  r.Check4 = ui_.Check4->isChecked();
  r.Check5 = ui_.Check5->isChecked();
  r.Check6 = ui_.Check6->isChecked();
  r.Check7 = ui_.Check7->isChecked();
  r.Text1 = texte(ui_.Text1);
  r.Text2 = texte(ui_.Text2);
  r.photo_titre = ui_.photo_titre->isChecked();
  r.photo_commentaire = ui_.photo_commentaire->isChecked();
  r.Photo_date = ui_.Photo_date->isChecked();
  r.titres_diaporama = ui_.titres_diaporama->isChecked();
  r.legendes_etendues = ui_.legendes_etendues->isChecked();
  r.videos_live = ui_.videos_live->isChecked();
  r.diaporama = ui_.diaporama->isChecked();
  r.Text6 = texte(ui_.Text6);
  r.Option3 = ui_.groupe_option3->checkedId();
  r.couleurs = schema_;
  return r;
}

void FenetrePrincipale::connecter_regles() {
  auto efface = [this] { afficher_message({}); };
  for (QCheckBox* c : {ui_.Check1, ui_.Check2, ui_.Check3, ui_.Check4}) {
    connect(c, &QCheckBox::clicked, this, efface);
  }
  connect(ui_.Check5, &QCheckBox::clicked, this, [this, efface](bool coche) {
    ui_.Text1->setEnabled(coche);
    efface();
  });
  connect(ui_.Check6, &QCheckBox::clicked, this, [this, efface](bool coche) {
    ui_.Text2->setEnabled(coche);
    efface();
  });
  // Check7 leaves the message line as it is.
  connect(ui_.Check7, &QCheckBox::clicked, this,
          [this](bool coche) { ui_.Text5->setEnabled(!coche); });
  // Frame choices changed while the frameless format is chosen (after a run every control is
  // on) are the owner's newest: nothing older is given back.
  auto nouveaux_choix = [this] {
    if (format_pages_ == k_format_sans_cadre) choix_gardes_.reset();
  };
  connect(ui_.Check7, &QCheckBox::clicked, this, nouveaux_choix);
  connect(ui_.diaporama, &QCheckBox::clicked, this, nouveaux_choix);
  connect(ui_.Text5, &QLineEdit::textEdited, this, nouveaux_choix);
  connect(ui_.groupe_option1, &QButtonGroup::idClicked, this, [this](int i) { regle_format(i); });
  for (QCheckBox* c : {ui_.adaptatif, ui_.adaptatif_seul}) {
    connect(c, &QCheckBox::clicked, this, [this] { appliquer_format(); });
  }

  // The number boxes take only what can become a number, and are corrected when editing
  // ends, never while the user is typing.
  ui_.Text5->setValidator(new ValidateurSaisie(saisie_text5_possible, ui_.Text5));
  ui_.Text6->setValidator(new ValidateurSaisie(saisie_text6_possible, ui_.Text6));
  connect(ui_.Text5, &QLineEdit::editingFinished, this, [this] { corriger_text5(true); });
  connect(ui_.Text6, &QLineEdit::editingFinished, this, [this] { corriger_text6(true); });

  auto relier = [this, efface](ListeLieux* lieux, ListeDossiers* dossiers,
                               void (FenetrePrincipale::*regle)(const QString&)) {
    connect(lieux, &ListeLieux::lieu_choisi, this, [lieux, dossiers, efface](const QString& l) {
      efface();
      if (!dossiers->aller_a(l)) lieux->montrer_lieu_de(dossiers->dossier());
    });
    connect(lieux, &ListeLieux::chemin_tape, this, [this, lieux, dossiers](const QString& t) {
      const auto chemin = chemin_saisi(t.toStdString(), QDir::homePath().toStdString());
      if (!chemin.ok()) {
        lieux->montrer_lieu_de(dossiers->dossier());
        signaler_refus(QString::fromStdString(chemin.error()));
      } else if (!dossiers->aller_a(QString::fromStdString(*chemin))) {
        lieux->montrer_lieu_de(dossiers->dossier());
      }
    });
    connect(lieux, &ListeLieux::saisie_quittee, this,
            [lieux, dossiers] { lieux->montrer_lieu_de(dossiers->dossier()); });
    connect(dossiers, &ListeDossiers::dossier_change, this, regle);
  };
  relier(ui_.Drive1, ui_.Dir1, &FenetrePrincipale::regle_dossier_photos);
  relier(ui_.Drive2, ui_.Dir2, &FenetrePrincipale::regle_dossier_web);

  connect(ui_.nouveau_dossier, &QPushButton::clicked, this, [this] { nouveau_dossier_click(); });
  connect(ui_.c_aide, &QPushButton::clicked, this, [this] { aide_click(); });
  connect(ui_.lancer, &QPushButton::clicked, this, [this] { lancer_click(); });
  connect(ui_.arreter, &QPushButton::clicked, this, [this] { arreter_click(); });
  connect(ui_.quitter, &QPushButton::clicked, this, [this] { quitter_click(); });
  connect(ui_.resume_fin, &ResumeFin::voir_site, this,
          [this] { ouvrir_ou_signaler(rep_web_realise_ + page_realisee_); });
  connect(ui_.resume_fin, &ResumeFin::ouvrir_dossier, this,
          [this] { ouvrir_ou_signaler(rep_web_realise_); });
}

void FenetrePrincipale::regle_format(int i) {
  format_pages_ = i;
  afficher_message({});
  const ChoixCadres choix = choix_cadres_pour_format(i, choix_cadres(), choix_gardes_);
  ui_.Text5->setText(QString::fromStdString(choix.text5));
  ui_.Check7->setChecked(choix.check7);
  ui_.diaporama->setChecked(choix.diaporama);
  appliquer_format();
}

ChoixCadres FenetrePrincipale::choix_cadres() const {
  return {texte(ui_.Text5), ui_.Check7->isChecked(), ui_.diaporama->isChecked()};
}

// A build without the author's addresses writes no such links, whatever the box says.
void FenetrePrincipale::regle_liens_auteur() {
  if (galerion::liens_auteur_disponibles()) return;
  ui_.Check2->setEnabled(false);
  ui_.Check2->setToolTip(
      "Cette version du programme n'a pas d'adresses de son auteur : les pages n'en "
      "contiendront pas.");
}

// The controls only the frame format uses follow the format: all on for 0 and 2 (Text5
// too, whatever Check7), all off without frames or when the adaptive format is alone.
void FenetrePrincipale::appliquer_format() {
  const bool classiques = formats_classiques(reglages());
  ui_.adaptatif_seul->setEnabled(ui_.adaptatif->isEnabled() && ui_.adaptatif->isChecked());
  for (QRadioButton* o : ui_.Option1) o->setEnabled(classiques && ui_.adaptatif->isEnabled());
  const bool cadres = classiques && galerion::regle_format(format_pages_).options_cadres_actives;
  for (QWidget* w : {static_cast<QWidget*>(ui_.Label12), static_cast<QWidget*>(ui_.Check7),
                     static_cast<QWidget*>(ui_.diaporama), static_cast<QWidget*>(ui_.Text5)}) {
    w->setEnabled(cadres);
  }
}

void FenetrePrincipale::corriger_text5(bool dire) {
  const Correction c = galerion::corriger_text5(texte(ui_.Text5));
  ui_.Text5->setText(QString::fromStdString(c.texte));
  if (dire && !c.message.empty()) afficher_message(QString::fromStdString(c.message));
}

void FenetrePrincipale::corriger_text6(bool dire) {
  const Correction c = galerion::corriger_text6(texte(ui_.Text6));
  ui_.Text6->setText(QString::fromStdString(c.texte));
  if (dire && !c.message.empty()) afficher_message(QString::fromStdString(c.message));
}

void FenetrePrincipale::regle_dossier_photos(const QString& dossier) {
  const bool live = ui_.videos_live != nullptr && ui_.videos_live->isChecked();
  // The names alone say at once whether there is anything to publish; telling photos from
  // videos reads every file, and comes after.
  const auto noms = lister_photos(dossier.toStdString());
  nb_photos_ = noms.ok() ? noms->size() : 0;
  // During a run the button stays off: the run re-enables it when it ends.
  ui_.lancer->setEnabled(execution_ == nullptr && nb_photos_ > 0);
  afficher_message({});
  ui_.Label8->montrer(dossier);
  ui_.Drive1->montrer_lieu_de(dossier);

  if (inventaire_annule_) inventaire_annule_->store(true);
  inventaire_annule_.reset();
  const int no = ++inventaire_no_;
  // An empty folder says nothing: the button off tells it.
  if (nb_photos_ == 0) return;
  auto annule = std::make_shared<std::atomic<bool>>(false);
  inventaire_annule_ = annule;
  // Said only when it takes a while, so that a small folder's count comes without a flicker.
  QTimer::singleShot(300, this, [this, no, n = nb_photos_] {
    if (no != inventaire_no_ || !inventaire_annule_ || execution_ != nullptr) return;
    afficher_message(QString::fromUtf8("Lecture des %1 fichiers du dossier des photos…").arg(n));
  });
  inventaires_.start([this, annule, no, d = dossier.toStdString(), n = *noms, live] {
    auto inventaire = inventorier_medias(d, n, live, annule.get());
    if (annule->load()) return;
    // The window waits for this task before it goes, so it is still there to be called.
    QMetaObject::invokeMethod(
        this, [this, no, inventaire = std::move(inventaire)] { inventaire_lu(no, inventaire); },
        Qt::QueuedConnection);
  });
}

void FenetrePrincipale::inventaire_lu(int no, const Result<Inventaire>& inventaire) {
  if (no != inventaire_no_) return;
  inventaire_annule_.reset();
  nb_photos_ = inventaire.ok() ? inventaire->noms.size() : 0;
  // A run started meanwhile says its own count.
  if (execution_ != nullptr) return;
  ui_.lancer->setEnabled(nb_photos_ > 0);
  // How many photos and videos the run will take, before it starts.
  if (!inventaire.ok()) {
    afficher_message(QString::fromStdString(inventaire.error()), Ton::erreur);
  } else if (nb_photos_ > 0) {
    afficher_message(QString::fromStdString(annonce_photos_trouvees(
        *inventaire, {}, "case « Publier aussi les vidéos des Live Photos »")));
  } else {
    afficher_message({});
  }
}

void FenetrePrincipale::regle_dossier_web(const QString& dossier) {
  afficher_message({});
  ui_.Label6->montrer(dossier);
  ui_.Drive2->montrer_lieu_de(dossier);
}

// Creates a folder inside the chosen web folder and chooses it.
void FenetrePrincipale::nouveau_dossier_click() {
  const QString parent = ui_.Dir2->dossier();
  const QString nom = dialogues_->demander_texte(
      this, QString::fromUtf8("Nom du nouveau dossier, créé dans %1 :").arg(parent));
  if (nom.isEmpty()) return;
  const auto cree = creer_sous_dossier(parent.toStdString(), nom.toStdString());
  if (!cree.ok()) {
    signaler_refus(QString::fromStdString(cree.error()));
    return;
  }
  ui_.Dir2->aller_a(QString::fromStdString(cree.value()));
}

void FenetrePrincipale::signaler_refus(const QString& texte) {
  afficher_message(texte, Ton::erreur);
  dialogues_->signaler(this, texte);
}

void FenetrePrincipale::aide_click() {
  const QString aide = QString::fromStdString(chemin_appli_ + "aide.htm");
  if (!QFileInfo::exists(aide)) {
    signaler_refus(u8("La page d'aide « %1 » est introuvable : le programme est installé sans "
                      "elle.")
                       .arg(aide));
    return;
  }
  ouvrir_ou_signaler(aide);
}

void FenetrePrincipale::ouvrir_ou_signaler(const QString& chemin) {
  dialogues_->ouvrir(chemin, [this, chemin](const QString& raison) {
    signaler_refus(u8("Impossible d'ouvrir « %1 » : %2.").arg(chemin, raison));
  });
}

}  // namespace galerion
