// SPDX-License-Identifier: GPL-3.0-or-later
// Construction of the main window's sections and their layout. Layouts, not coordinates:
// the window fits 1024 × 768 and stays tidy when enlarged or with larger fonts. The
// controls start from AlbumSettings' defaults, as galerion-cli does.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/apercu_fond.h"
#include "app/case_multiligne.h"
#include "app/choix_dossier.h"
#include "app/construction_outils.h"
#include "app/fenetre_legendes.h"
#include "app/fenetre_principale.h"
#include "app/label_chemin.h"
#include "app/resume_fin.h"
#include "app/section_publication.h"

namespace galerion {

namespace {

// The sections' container. Its height depends on its width (captions wrap), so its minimum
// height is left to the scroll area, which asks the height for the width it gives.
class Contenu : public QWidget {
 public:
  using QWidget::QWidget;
  // Only the width is a hard minimum. The zero height lets the scroll area, not the window, take
  // up content that does not fit. Without a layout the default invalid size is returned.
  QSize minimumSizeHint() const override {
    return layout() != nullptr ? QSize(layout()->minimumSize().width(), 0) : QSize();
  }
};

// The window background; k_bleu colours section titles and group-box captions.
const QColor k_gris(0xC0, 0xC0, 0xC0);
const QColor k_bleu(0x00, 0x00, 0xFF);

// Only WindowText changes, in every colour group, so the widget's other colours keep what it
// inherits.
void colorer_texte(QWidget* w, const QColor& couleur) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, couleur);
  w->setPalette(p);
}

}  // namespace

// Every widget gets an object name, so findChild can reach it; the capture mode finds buttons and
// lists this way by names such as lancer and Dir1.
QLabel* nouveau_label(QWidget* parent, const char* nom, const char* texte) {
  auto* l = new QLabel(u8(texte), parent);
  l->setObjectName(u8(nom));
  return l;
}

// The title wraps, so a long title adds a line instead of widening its column.
QLabel* titre_section(QWidget* parent, const char* nom, const char* texte) {
  QLabel* l = nouveau_label(parent, nom, texte);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  colorer_texte(l, k_bleu);
  return l;
}

// The bold font and blue palette set here pass by inheritance to every child the box gets, which
// is why finir_cadre exists.
QGroupBox* nouveau_cadre(QWidget* parent, const char* nom, const char* texte) {
  auto* g = new QGroupBox(u8(texte), parent);
  g->setObjectName(u8(nom));
  QFont f = g->font();
  f.setBold(true);
  g->setFont(f);
  colorer_texte(g, k_bleu);
  return g;
}

// Must be called after the section's controls are created, because only the direct children
// present at that moment are reset.
void finir_cadre(QGroupBox* cadre) {
  // Only the caption is blue and bold; the controls inside look like the others.
  const QPalette normale = cadre->parentWidget()->palette();
  for (QWidget* w : cadre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QPalette p = w->palette();
    // All three groups are reset, so a disabled control inside shows the window's disabled grey,
    // not blue.
    for (auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      p.setColor(groupe, QPalette::WindowText, normale.color(groupe, QPalette::WindowText));
    }
    w->setPalette(p);
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
  }
}

// Returns a CaseMultiligne behind a plain QCheckBox pointer. Callers see an ordinary check box,
// while its caption wraps in a narrow column.
QCheckBox* nouvelle_case(QWidget* parent, const char* nom, const char* texte, bool cochee) {
  auto* c = new CaseMultiligne(u8(texte), parent);
  c->setObjectName(u8(nom));
  c->setChecked(cochee);
  return c;
}

// Takes a QString name because some names are built at run time, such as Option1_0 to Option1_2.
QRadioButton* nouvelle_option(QWidget* parent, const QString& nom, const char* texte) {
  auto* o = new QRadioButton(u8(texte), parent);
  o->setObjectName(nom);
  return o;
}

QPushButton* nouveau_bouton(QWidget* parent, const char* nom, const char* texte) {
  auto* b = new QPushButton(u8(texte), parent);
  b->setObjectName(u8(nom));
  return b;
}

QLineEdit* nouvelle_zone(QWidget* parent, const char* nom, const char* texte) {
  auto* z = new QLineEdit(u8(texte), parent);
  z->setObjectName(u8(nom));
  return z;
}

void FenetrePrincipale::construire() {
  setObjectName(QStringLiteral("galerion"));
  setWindowTitle(u8("Galerion – générateur d'albums photo pour le Web"));
  QPalette p = palette();
  p.setColor(QPalette::Window, k_gris);
  // The usual disabled grey vanishes on the grey background: use a darker one.
  for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  }
  setPalette(p);
  setAutoFillBackground(true);
  // contenu_ must exist before the section builders below, because they create their widgets as
  // its children.
  contenu_ = new Contenu(this);
  contenu_->setObjectName(QStringLiteral("contenu"));

  // The folder lists take the first column's whole height; the launch, the messages and the
  // progress stand under the two others, which leave room below them.
  auto* colonne1 = new QVBoxLayout;
  // Stretch 1 hands this section the column's spare height, which its two folder lists then share.
  colonne1->addWidget(section_titre_et_dossiers(), 1);
  // Sending the site sits under the folder it sends.
  colonne1->addWidget(creer_section_publication(*this, contenu_, *dialogues_));
  auto* colonne2 = new QVBoxLayout;
  colonne2->addWidget(section_format());
  colonne2->addWidget(section_arriere_plan());
  // The trailing stretch keeps the sections at their natural height, gathered at the top of the
  // column.
  colonne2->addStretch(1);
  auto* colonne3 = new QVBoxLayout;
  colonne3->addWidget(section_proprietes());
  colonne3->addWidget(section_son());
  colonne3->addWidget(section_autres());
  colonne3->addStretch(1);

  auto* colonnes = new QHBoxLayout;
  colonnes->setSpacing(12);
  // The spare width is split 5 : 6 between the format/background column and the
  // captions/sound/other column.
  colonnes->addLayout(colonne2, 5);
  colonnes->addLayout(colonne3, 6);
  auto* droite = new QVBoxLayout;
  droite->addLayout(colonnes, 1);
  droite->addWidget(zone_bas());

  auto* tout = new QHBoxLayout(contenu_);
  tout->setSpacing(12);
  // The folder column takes 4 parts of the spare width and the right-hand block 11.
  tout->addLayout(colonne1, 4);
  tout->addLayout(droite, 11);

  // With larger fonts or a small screen the sections scroll rather than overlap.
  auto* defilement = new QScrollArea(this);
  defilement->setObjectName(QStringLiteral("defilement"));
  defilement->setFrameShape(QFrame::NoFrame);
  // widgetResizable makes contenu_ follow the viewport's width, so captions wrap to the visible
  // width and only extra height scrolls.
  defilement->setWidgetResizable(true);
  defilement->setWidget(contenu_);
  auto* principal = new QVBoxLayout(this);
  // No margins, so the scroll area fills the window to its edges.
  principal->setContentsMargins(0, 0, 0, 0);
  principal->addWidget(defilement);
}

// Width is the content's wish, capped at the screen. Height is computed for that width, because
// narrower content wraps taller. Example: a wish of 1100 × 600 on a 1024 × 768 screen gives width
// 1024; if heightForWidth(1024) is 640 and lineSpacing is 17, height = 640 + 272 = 912, which is
// capped to 768.
QSize FenetrePrincipale::taille_ideale(const QSize& ecran) const {
  const QSize voulue = contenu_->sizeHint();
  const int largeur = std::min(voulue.width(), ecran.width());
  // Where the screen has room, the two folder lists get sixteen more rows between them.
  const int listes = 16 * ui_.Dir1->fontMetrics().lineSpacing();
  // max keeps the hint's height when heightForWidth reports less, including the -1 a widget
  // without height-for-width returns.
  const int hauteur = std::max(voulue.height(), contenu_->heightForWidth(largeur)) + listes;
  return {largeur, std::min(hauteur, ecran.height())};
}

QWidget* FenetrePrincipale::section_titre_et_dossiers() {
  auto* w = new QWidget(contenu_);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);

  ui_.Label15 = titre_section(w, "Label15", "1 - Titre de l'album");
  ui_.Titre_album = nouvelle_zone(w, "Titre_album", AlbumSettings().Titre_album.c_str());
  l->addWidget(ui_.Label15);
  l->addWidget(ui_.Titre_album);
  l->addSpacing(6);

  // A single handler, shared by both folder lists, that passes the reason a folder was refused to
  // signaler_refus.
  auto refus = [this](const QString& texte) { signaler_refus(texte); };
  ui_.Label5 = titre_section(w, "Label5", "2 - Choix du dossier du site");
  // All four selectors are built from lieux_, so it must be filled before construire runs.
  ui_.Drive2 = new ListeLieux(lieux_, w);
  ui_.Drive2->setObjectName(QStringLiteral("Drive2"));
  ui_.Dir2 = new ListeDossiers(lieux_, refus, w);
  ui_.Dir2->setObjectName(QStringLiteral("Dir2"));
  l->addWidget(ui_.Label5);
  l->addWidget(ui_.Drive2);
  // Both folder lists have stretch 1, so they split the column's spare height equally.
  l->addWidget(ui_.Dir2, 1);
  ui_.nouveau_dossier = new QPushButton(QString::fromUtf8("Nouveau dossier…"), w);
  ui_.nouveau_dossier->setObjectName(QStringLiteral("nouveau_dossier"));
  l->addWidget(ui_.nouveau_dossier, 0, Qt::AlignLeft);
  l->addSpacing(6);

  ui_.Label4 = titre_section(w, "Label4", "3 - Choix du dossier des photos");
  ui_.Drive1 = new ListeLieux(lieux_, w);
  ui_.Drive1->setObjectName(QStringLiteral("Drive1"));
  ui_.Dir1 = new ListeDossiers(lieux_, refus, w);
  ui_.Dir1->setObjectName(QStringLiteral("Dir1"));
  l->addWidget(ui_.Label4);
  l->addWidget(ui_.Drive1);
  l->addWidget(ui_.Dir1, 1);
  return w;
}

QWidget* FenetrePrincipale::section_format() {
  QGroupBox* cadre = nouveau_cadre(contenu_, "Frame1", "4 - Choix du format des pages");
  ui_.Frame1 = cadre;
  auto* l = new QVBoxLayout(cadre);
  const AlbumSettings d;

  // The group makes the three options exclusive and gives them ids 0 to 2, the same as their index
  // in Option1.
  ui_.groupe_option1 = new QButtonGroup(this);
  const char* textes[] = {"Avec cadres ( index.html )", "Sans cadre (page00.html)", "Les deux"};
  for (int i = 0; i < 3; ++i) {
    auto& o = ui_.Option1[static_cast<std::size_t>(i)];
    o = nouvelle_option(cadre, QStringLiteral("Option1_%1").arg(i), textes[i]);
    ui_.groupe_option1->addButton(o, i);
    l->addWidget(o);
  }
  // The default indexes the array directly, so it must be 0, 1 or 2.
  ui_.Option1[static_cast<std::size_t>(d.Option1)]->setChecked(true);

  auto* ligne_adaptatif = new QHBoxLayout;
  ui_.adaptatif =
      nouvelle_case(cadre, "adaptatif", "Adaptatif (téléphone, tablette, ordinateur)", d.adaptatif);
  ui_.adaptatif_seul = nouvelle_case(cadre, "adaptatif_seul", "seul", d.adaptatif_seul);
  ui_.adaptatif_seul->setEnabled(d.adaptatif);  // only with the adaptive format ticked
  // The adaptive box stretches, while "seul" keeps its own width at the end of the row.
  ligne_adaptatif->addWidget(ui_.adaptatif, 1);
  ligne_adaptatif->addWidget(ui_.adaptatif_seul);
  l->addLayout(ligne_adaptatif);

  ui_.Check7 =
      nouvelle_case(cadre, "Check7", "Toutes les miniatures dans un seul cadre de choix", d.Check7);
  l->addWidget(ui_.Check7);

  auto* ligne5 = new QHBoxLayout;
  ui_.Label12 = nouveau_label(cadre, "Label12", "Nombre de miniatures par cadre choix");
  ui_.Label12->setWordWrap(true);
  ui_.Text5 = nouvelle_zone(cadre, "Text5", d.Text5.c_str());
  ui_.Text5->setAlignment(Qt::AlignRight);
  // The field is capped at 48 pixels, enough for a short number; the label beside it takes the
  // rest of the row and wraps.
  ui_.Text5->setMaximumWidth(48);
  ligne5->addWidget(ui_.Label12, 1);
  ligne5->addWidget(ui_.Text5);
  l->addLayout(ligne5);

  ui_.diaporama =
      nouvelle_case(cadre, "diaporama", "Ajouter un diaporama (diaporama.html)", d.diaporama);
  l->addWidget(ui_.diaporama);

  auto* ligne6 = new QHBoxLayout;
  ui_.Label23 = nouveau_label(cadre, "Label23", "Durée d'affichage des photos pour le diaporama");
  ui_.Label23->setWordWrap(true);
  ui_.Text6 = nouvelle_zone(cadre, "Text6", d.Text6.c_str());
  ui_.Text6->setAlignment(Qt::AlignRight);
  ui_.Text6->setMaximumWidth(48);
  ui_.Label14 = nouveau_label(cadre, "Label14", "Sec.");
  ligne6->addWidget(ui_.Label23, 1);
  ligne6->addWidget(ui_.Text6);
  ligne6->addWidget(ui_.Label14);
  l->addLayout(ligne6);
  // Called last, so every control added above loses the frame's bold blue.
  finir_cadre(cadre);
  return cadre;
}

QWidget* FenetrePrincipale::section_proprietes() {
  auto* w = new QWidget(contenu_);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  const AlbumSettings d;
  ui_.Label17 = titre_section(w, "Label17", "6 - Légendes des pages des photos");
  ui_.Label17->setWordWrap(true);
  ui_.photo_titre = nouvelle_case(w, "photo_titre", "Titre", d.photo_titre);
  ui_.photo_commentaire = nouvelle_case(w, "photo_commentaire", "Commentaire", d.photo_commentaire);
  ui_.Photo_date = nouvelle_case(w, "Photo_date", "Date", d.Photo_date);
  auto* cases = new QHBoxLayout;
  cases->addWidget(ui_.photo_titre);
  cases->addWidget(ui_.photo_commentaire);
  cases->addWidget(ui_.Photo_date);
  // The stretch keeps the three boxes packed to the left instead of spread across the row.
  cases->addStretch(1);
  l->addWidget(ui_.Label17);
  l->addLayout(cases);
  ui_.legendes_etendues =
      nouvelle_case(w, "legendes_etendues",
                    "Lire aussi les légendes XMP, IPTC et des fichiers .xmp", d.legendes_etendues);
  ui_.legendes_photos = nouveau_bouton(w, "legendes_photos", "Légendes des photos…");
  // The photo folder and the extended-captions choice are read when the button is clicked, not at
  // build time. Before any folder is chosen, the folder passed is empty.
  connect(ui_.legendes_photos, &QPushButton::clicked, this, [this] {
    ouvrir_fenetre_legendes(this, ui_.Dir1->dossier(), ui_.legendes_etendues->isChecked(),
                            *dialogues_, chemin_appli_);
  });
  l->addWidget(ui_.legendes_etendues);
  l->addWidget(ui_.legendes_photos, 0, Qt::AlignLeft);
  l->addSpacing(6);

  ui_.Label16 = titre_section(w, "Label16", "7 - Légendes du diaporama");
  ui_.Label16->setWordWrap(true);
  ui_.titres_diaporama = nouvelle_case(w, "titres_diaporama", "Titre", d.titres_diaporama);
  l->addWidget(ui_.Label16);
  l->addWidget(ui_.titres_diaporama);
  return w;
}

QWidget* FenetrePrincipale::section_autres() {
  auto* w = new QWidget(contenu_);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  const AlbumSettings d;
  ui_.Label11 = titre_section(w, "Label11", "9 - Autres choix");
  l->addWidget(ui_.Label11);

  ui_.Check3 = nouvelle_case(w, "Check3", "nom du fichier jpeg en majuscule", d.Check3);
  ui_.Check4 = nouvelle_case(w, "Check4", "extension du fichier jpeg en majuscule", d.Check4);
  l->addWidget(ui_.Check3);
  l->addWidget(ui_.Check4);

  // Adds a check box with a caption and an entry field beneath it. An empty first grid column at
  // least 20 pixels wide indents the pair. The field starts enabled only when the box starts
  // ticked.
  auto lien = [&](QCheckBox*& c, const char* nom_case, const char* texte_case, bool coche,
                  QLabel*& label, const char* nom_label, const char* texte_label, QLineEdit*& zone,
                  const char* nom_zone) {
    c = nouvelle_case(w, nom_case, texte_case, coche);
    label = nouveau_label(w, nom_label, texte_label);
    zone = nouvelle_zone(w, nom_zone, "");
    zone->setEnabled(coche);
    auto* adresse = new QGridLayout;
    adresse->setColumnMinimumWidth(0, 20);
    adresse->addWidget(label, 0, 1);
    adresse->addWidget(zone, 1, 1);
    l->addWidget(c);
    l->addLayout(adresse);
  };
  lien(ui_.Check5, "Check5", "inclure un lien pour le téléchargement de l'original", d.Check5,
       ui_.Label2, "Label2", "lien répertoire des originaux", ui_.Text1, "Text1");
  lien(ui_.Check6, "Check6", "inclure un lien pour le téléchargement d'une meilleure résolution",
       d.Check6, ui_.Label3, "Label3", "lien répertoire des résolutions+", ui_.Text2, "Text2");

  ui_.Check1 = nouvelle_case(w, "Check1", "Inclure un retour vers une page index.html", d.Check1);
  ui_.Check2 =
      nouvelle_case(w, "Check2", "Inclure les liens internet de l'auteur du logiciel", d.Check2);
  l->addWidget(ui_.Check1);
  l->addWidget(ui_.Check2);
  ui_.videos_live =
      nouvelle_case(w, "videos_live", "Publier aussi les vidéos des Live Photos", d.videos_live);
  ui_.videos_live->setToolTip(QString::fromUtf8(
      "Une vidéo .MOV qui porte le nom d'une photo est la partie animée d'une Live Photo : "
      "elle n'est publiée que si cette case est cochée."));
  // The count shown for the photo folder depends on it.
  connect(ui_.videos_live, &QCheckBox::toggled, this,
          [this] { regle_dossier_photos(ui_.Dir1->dossier()); });
  l->addWidget(ui_.videos_live);
  return w;
}

QWidget* FenetrePrincipale::zone_bas() {
  auto* w = new QWidget(contenu_);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);

  auto* dossiers = new QGridLayout;
  ui_.Label9 = nouveau_label(w, "Label9", "Dossier du site");
  ui_.Label10 = nouveau_label(w, "Label10", "Dossier des photos");
  // Right-aligned, so the two captions sit flush against the paths beside them.
  ui_.Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_.Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_.Label6 = new LabelChemin(w);
  ui_.Label6->setObjectName(QStringLiteral("Label6"));
  ui_.Label8 = new LabelChemin(w);
  ui_.Label8->setObjectName(QStringLiteral("Label8"));
  dossiers->addWidget(ui_.Label9, 0, 0);
  dossiers->addWidget(ui_.Label6, 0, 1);
  dossiers->addWidget(ui_.Label10, 1, 0);
  dossiers->addWidget(ui_.Label8, 1, 1);

  // The message line, and during a run the progress with its stop button under it.
  ui_.zone_message = new QWidget(w);
  ui_.zone_message->setObjectName(QStringLiteral("zone_message"));
  auto* message = new QVBoxLayout(ui_.zone_message);
  message->setContentsMargins(0, 0, 0, 0);
  ui_.Label1 = nouveau_label(ui_.zone_message, "Label1", "");
  ui_.Label1->setWordWrap(true);
  // With an ignored width, a long message wraps inside the column instead of widening the window;
  // two lines of height stay reserved for it.
  ui_.Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  ui_.Label1->setMinimumHeight(2 * ui_.Label1->fontMetrics().height());
  ui_.Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  message->addWidget(ui_.Label1, 1);
  ui_.avancement = new QProgressBar(ui_.zone_message);
  ui_.avancement->setObjectName(QStringLiteral("avancement"));
  // A range of 0 to 1000 gives steps of a tenth of a percent, while %p still shows a whole
  // percentage, for example "45 %".
  ui_.avancement->setRange(0, 1000);
  ui_.avancement->setFormat(u8("%p %"));
  ui_.arreter = nouveau_bouton(ui_.zone_message, "arreter", "Arrêter la réalisation");
  ui_.arreter->setToolTip(
      u8("Arrête la réalisation après la page en cours ; une nouvelle réalisation complète le "
         "site."));
  auto* progression = new QHBoxLayout;
  progression->addWidget(ui_.avancement, 1);
  progression->addWidget(ui_.arreter);
  message->addLayout(progression);
  ui_.avancement->hide();
  ui_.arreter->hide();
  // As tall with the progress as without: nothing moves when a run starts.
  ui_.zone_message->setMinimumHeight(
      ui_.Label1->minimumHeight() + message->spacing() +
      std::max(ui_.avancement->sizeHint().height(), ui_.arreter->sizeHint().height()));
  dossiers->addWidget(ui_.zone_message, 2, 0, 1, 2);
  // After a run, the summary takes the message line's place.
  ui_.resume_fin = new ResumeFin(w);
  ui_.resume_fin->hide();
  // This shares cell (2, 0) with zone_message, so the two overlap; one must be hidden while the
  // other is shown.
  dossiers->addWidget(ui_.resume_fin, 2, 0, 1, 2);
  dossiers->setColumnStretch(1, 1);
  // Row 2 takes the spare height, so the two path rows keep their natural height at the top.
  dossiers->setRowStretch(2, 1);
  l->addLayout(dossiers, 1);

  auto* boutons = new QGridLayout;
  ui_.lancer = nouveau_bouton(w, "lancer", "Lancer la réalisation des pages");
  ui_.lancer->setEnabled(false);
  // The launch button starts disabled and twice its usual height, spanning both columns above Aide
  // and Quitter.
  ui_.lancer->setMinimumHeight(2 * ui_.lancer->sizeHint().height());
  ui_.c_aide = nouveau_bouton(w, "c_aide", "Aide");
  // The & makes Alt+Q the button's shortcut.
  ui_.quitter = nouveau_bouton(w, "quitter", "&Quitter");
  boutons->addWidget(ui_.lancer, 0, 0, 1, 2);
  boutons->addWidget(ui_.c_aide, 1, 0);
  boutons->addWidget(ui_.quitter, 1, 1);
  // Row 2 absorbs the extra height, so the buttons stay at the top.
  boutons->setRowStretch(2, 1);
  l->addLayout(boutons);
  return w;
}

}  // namespace galerion
