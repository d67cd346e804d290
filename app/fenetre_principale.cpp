#include "app/fenetre_principale.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtGlobal>

#include "app/choix_dossier.h"
#include "app/construction_outils.h"
#include "app/execution.h"
#include "app/jauge.h"
#include "app/label_chemin.h"
#include "app/liaison_couleurs.h"
#include "generator/generation_run.h"
#include "generator/page_formats.h"
#include "generator/page_templates.h"
#include "generator/program_folder.h"
#include "generator/window_rules.h"

namespace galerion {

namespace {

const char* const k_accueil = "Faites vos choix ! ( dans l'ordre si possible)";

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
  construire();
  connecter_regles();
  couleurs_ = std::make_unique<LiaisonCouleurs>(*this, ui_, [this](const QString& chemin) {
    dialogues_->ouvrir(chemin);
    return true;
  });
  demarrer();
}

FenetrePrincipale::~FenetrePrincipale() {
  if (execution_ != nullptr) {
    // Nothing more may reach this window; the run stops after its current step.
    disconnect(execution_, nullptr, this, nullptr);
    delete execution_;
  }
}

// Start-up: the window centred, both folder lists on the program folder, the FTP links
// from data.ini, the welcome message.
void FenetrePrincipale::demarrer() {
  if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
    const QRect zone = ecran->availableGeometry();
    // Room for the title bar and borders the desktop adds.
    resize(taille_ideale(zone.size() - QSize(8, 40)));
    move(zone.x() + (zone.width() - width()) / 2, zone.y() + (zone.height() - height()) / 2);
  }

  const QString appli = QString::fromStdString(chemin_appli_);
  ui_.Dir1->aller_a(appli);
  ui_.Drive1->montrer_lieu_de(ui_.Dir1->dossier());
  ui_.Dir2->aller_a(appli);
  ui_.Drive2->montrer_lieu_de(ui_.Dir2->dossier());

  const LiensFtp liens = lire_liens_ftp(lieu_reglages_);
  ui_.Text1->setText(QString::fromStdString(liens.reper_ftp1));
  ui_.Text2->setText(QString::fromStdString(liens.reper_ftp2));

  afficher_message(u8(k_accueil));
}

// Quit button: the FTP links are saved, then the program ends. Only this button saves.
void FenetrePrincipale::quitter_click() {
  const Status ecrit = ecrire_liens_ftp(lieu_reglages_, {texte(ui_.Text1), texte(ui_.Text2)});
  if (!ecrit.ok()) qWarning("%s", ecrit.error().c_str());
  close();
}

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
  emit fermee();
}

void FenetrePrincipale::afficher_message(const QString& texte) { ui_.Label1->setText(texte); }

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
  for (QCheckBox* c : {ui_.Check5, ui_.Check6}) {
    connect(c, &QCheckBox::clicked, this, [this, efface] {
      appliquer_dependances();
      efface();
    });
  }
  // Check7 leaves the message line as it is.
  connect(ui_.Check7, &QCheckBox::clicked, this, [this] { appliquer_dependances(); });
  connect(ui_.groupe_option1, &QButtonGroup::idClicked, this, [this](int i) { regle_format(i); });
  for (QCheckBox* c : {ui_.adaptatif, ui_.adaptatif_seul}) {
    connect(c, &QCheckBox::clicked, this, [this] { appliquer_dependances(); });
  }
  connect(ui_.Text6, &QLineEdit::textChanged, this, [this] { regle_duree(); });

  auto relier = [this, efface](ListeLieux* lieux, ListeDossiers* dossiers,
                               void (FenetrePrincipale::*regle)(const QString&)) {
    connect(lieux, &ListeLieux::lieu_choisi, this, [lieux, dossiers, efface](const QString& l) {
      efface();
      if (!dossiers->aller_a(l)) lieux->montrer_lieu_de(dossiers->dossier());
    });
    connect(dossiers, &ListeDossiers::dossier_change, this, regle);
  };
  relier(ui_.Drive1, ui_.Dir1, &FenetrePrincipale::regle_dossier_photos);
  relier(ui_.Drive2, ui_.Dir2, &FenetrePrincipale::regle_dossier_web);

  connect(ui_.nouveau_dossier, &QPushButton::clicked, this, [this] { nouveau_dossier_click(); });
  connect(ui_.c_aide, &QPushButton::clicked, this, [this] { aide_click(); });
  connect(ui_.lancer, &QPushButton::clicked, this, [this] { lancer_click(); });
  connect(ui_.quitter, &QPushButton::clicked, this, [this] { quitter_click(); });
}

void FenetrePrincipale::regle_format(int i) {
  format_pages_ = i;
  afficher_message({});
  if (galerion::regle_format(i).imposer_sans_cadre) {
    ui_.Text5->setText(QStringLiteral("8"));
    ui_.Check7->setChecked(false);
    ui_.diaporama->setChecked(false);
  }
  appliquer_dependances();
}

// Enabled state of the controls that depend on others: the frame-only controls follow the
// page format, Text5 also Check7, the FTP addresses their check boxes.
void FenetrePrincipale::appliquer_dependances() {
  // The adaptive format alone leaves the other formats' choices without effect.
  const bool classiques = formats_classiques(reglages());
  ui_.adaptatif_seul->setEnabled(ui_.adaptatif->isEnabled() && ui_.adaptatif->isChecked());
  for (QRadioButton* o : ui_.Option1) o->setEnabled(classiques && ui_.adaptatif->isEnabled());
  const bool cadres = classiques && galerion::regle_format(format_pages_).options_cadres_actives;
  ui_.Label12->setEnabled(cadres);
  ui_.Check7->setEnabled(cadres);
  ui_.diaporama->setEnabled(cadres);
  ui_.Text5->setEnabled(cadres && !ui_.Check7->isChecked());
  ui_.Text1->setEnabled(ui_.Check5->isChecked());
  ui_.Text2->setEnabled(ui_.Check6->isChecked());
  // A build without the author's addresses writes no such links, whatever the box says.
  if (!galerion::liens_auteur_disponibles()) {
    ui_.Check2->setEnabled(false);
    ui_.Check2->setToolTip(
        "Cette version du programme n'a pas d'adresses de son auteur : les pages n'en "
        "contiendront pas.");
  }
}

void FenetrePrincipale::regle_duree() {
  const std::string avant = texte(ui_.Text6);
  const std::string apres = galerion::regle_duree(avant);
  if (apres != avant) ui_.Text6->setText(QString::fromStdString(apres));
}

void FenetrePrincipale::regle_dossier_photos(const QString& dossier) {
  const auto photos = lister_photos(dossier.toStdString());
  nb_photos_ = photos.ok() ? photos->size() : 0;
  // During a run the button stays off: the run re-enables it when it ends.
  ui_.lancer->setEnabled(execution_ == nullptr && nb_photos_ > 0);
  afficher_message({});
  ui_.Label8->montrer(dossier);
  ui_.Drive1->montrer_lieu_de(dossier);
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
  afficher_message(texte);
  dialogues_->signaler(this, texte);
}

// A missing help page opens nothing and says nothing.
void FenetrePrincipale::aide_click() {
  const QString aide = QString::fromStdString(chemin_appli_ + "aide.htm");
  if (QFileInfo::exists(aide)) dialogues_->ouvrir(aide);
}

}  // namespace galerion
