// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fcouleur.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <utility>

#include "app/couleur_qt.h"
#include "colour/couleurs_predefinies.h"
#include "colour/regles_editeur.h"
#include "generator/site_apercu.h"

namespace galerion {
namespace {

// Converts the std::string texts of the scheme and of the colour rules into the QString that the
// labels and the host take.
QString qtexte(const std::string& s) { return QString::fromStdString(s); }

// Builds a scroll bar owned by `parent`, with single step and page step both 1, so a click in the
// trough moves it by one unit, the same as an arrow click.
QScrollBar* curseur(QWidget* parent, const char* nom, Qt::Orientation sens, int min, int max,
                    int valeur) {
  auto* c = new QScrollBar(sens, parent);
  c->setObjectName(nom);
  c->setRange(min, max);
  c->setSingleStep(1);
  c->setPageStep(1);
  c->setValue(valeur);
  return c;
}

// The bold flag is always applied. A `points` of 0 or less keeps the point size the label
// inherits.
QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte, bool gras = false,
                  int points = 0, Qt::Alignment alignement = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(texte, parent);
  l->setObjectName(nom);
  l->setAlignment(alignement);
  QFont f = l->font();
  f.setBold(gras);
  if (points > 0) f.setPointSize(points);
  l->setFont(f);
  return l;
}

// Row captions are right-aligned so that they sit against the sliders of their row, and they are
// drawn blue through the WindowText role.
QLabel* legende_ligne(QWidget* parent, const char* nom, const QString& texte) {
  QLabel* l = etiquette(parent, nom, texte, false, 0, Qt::AlignRight | Qt::AlignVCenter);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::blue);
  l->setPalette(p);
  return l;
}

}  // namespace

Fcouleur::Fcouleur(HoteCouleurs& hote, QWidget* fenetre_principale, OuvrirDocument ouvrir)
    : QWidget(fenetre_principale, Qt::Window), hote_(hote), ouvrir_(std::move(ouvrir)) {
  // When no opener is given, the preview goes to ouvrir_document with this window as the parent,
  // along with the failure callback.
  if (!ouvrir_) {
    ouvrir_ = [this](const QString& chemin, SiEchec si_echec) {
      ouvrir_document(chemin, this, std::move(si_echec));
    };
  }
  setObjectName("fcouleur");
  setWindowTitle("Personnalisation des couleurs");
  QPalette fond = palette();
  fond.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(fond);
  // Without auto-fill the widget does not paint the grey Window colour set just above.
  setAutoFillBackground(true);

  const auto centre = Qt::AlignHCenter | Qt::AlignVCenter;
  // All six colour bars span the same component range. The three background bars start at
  // k_fond_initial and the three text bars start at k_texte_initial, the positions that charger
  // restores before each load.
  HScrollr_ =
      curseur(this, "HScrollr", Qt::Horizontal, k_composante_min, k_composante_max, k_fond_initial);
  HScrollv_ =
      curseur(this, "HScrollv", Qt::Horizontal, k_composante_min, k_composante_max, k_fond_initial);
  HScrollb_ =
      curseur(this, "HScrollb", Qt::Horizontal, k_composante_min, k_composante_max, k_fond_initial);
  HScrollpr_ = curseur(this, "HScrollpr", Qt::Horizontal, k_composante_min, k_composante_max,
                       k_texte_initial);
  HScrollpv_ = curseur(this, "HScrollpv", Qt::Horizontal, k_composante_min, k_composante_max,
                       k_texte_initial);
  HScrollpb_ = curseur(this, "HScrollpb", Qt::Horizontal, k_composante_min, k_composante_max,
                       k_texte_initial);
  // A vertical slider, not a scroll bar: its maximum is at the top, so the title grows as
  // the handle goes up, as on a volume control.
  VScroll1_ = new QSlider(Qt::Vertical, this);
  VScroll1_->setObjectName("VScroll1");
  VScroll1_->setRange(k_taille_min, k_taille_max);
  VScroll1_->setSingleStep(1);
  VScroll1_->setPageStep(1);
  VScroll1_->setValue(k_taille_initiale);
  VScroll1_->setTickPosition(QSlider::TicksRight);
  VScroll1_->setTickInterval(1);
  // These texts only show until the first charger, which replaces them with texts built from the
  // sliders and the scheme.
  Label6_ = etiquette(this, "Label6", "C0C0C0", false, 0, centre);
  Label7_ = etiquette(this, "Label7", "404040", false, 0, centre);
  Label9_ = etiquette(this, "Label9", "6", true, 0, centre);

  Text1_ = new QLineEdit("Exemple", this);
  Text1_->setObjectName("Text1");
  Text1_->setAlignment(Qt::AlignCenter);
  QFont exemple("Times New Roman MT Extra Bold");
  // If the named family is not installed, the Serif hint lets Qt fall back to some serif font.
  exemple.setStyleHint(QFont::Serif);
  exemple.setBold(true);
  // The sample's point size comes from points_exemple of the slider value; regle_taille and
  // charger use the same mapping, so the sample always follows the slider.
  exemple.setPointSize(points_exemple(k_taille_initiale));
  Text1_->setFont(exemple);
  Text1_->setMinimumHeight(64);

  Previsualisation_ = new QPushButton(QString::fromUtf8("Prévisualisation"), this);
  Previsualisation_->setObjectName("Previsualisation");
  fin_ = new QPushButton("Fin choix couleur", this);
  fin_->setObjectName("fin");

  // Row 0 holds the headings, rows 2 to 4 hold red, green and blue, with the background in column
  // 1 and the text in column 2. Row 5 holds the colour texts, row 6 the sample and row 7 the
  // buttons; the size slider spans rows 1 to 4 of column 3.
  auto* grille = new QGridLayout(this);
  grille->addWidget(etiquette(this, "Label8", "Couleurs", true, 12), 0, 0, 1, 3);
  grille->addWidget(etiquette(this, "Label10", "Taille du titre", true, 12), 0, 3);
  grille->addWidget(etiquette(this, "Label4", QString::fromUtf8("Arrière plan"), true, 0, centre),
                    1, 1);
  grille->addWidget(etiquette(this, "Label5", "Police", true, 0, centre), 1, 2);
  grille->addWidget(legende_ligne(this, "Rouge", "Rouge"), 2, 0);
  grille->addWidget(legende_ligne(this, "Label1", "Vert"), 3, 0);
  grille->addWidget(legende_ligne(this, "Label2", "Bleu"), 4, 0);
  grille->addWidget(HScrollr_, 2, 1);
  grille->addWidget(HScrollv_, 3, 1);
  grille->addWidget(HScrollb_, 4, 1);
  grille->addWidget(HScrollpr_, 2, 2);
  grille->addWidget(HScrollpv_, 3, 2);
  grille->addWidget(HScrollpb_, 4, 2);
  VScroll1_->setAccessibleName("Taille du titre");
  VScroll1_->setToolTip(QString::fromUtf8("Taille du titre : plus grand vers le haut"));
  auto* taille = new QVBoxLayout;
  taille->addWidget(etiquette(this, "taille_plus", "plus grand", false, 0, centre));
  taille->addWidget(VScroll1_, 1, Qt::AlignHCenter);
  taille->addWidget(etiquette(this, "taille_moins", "plus petit", false, 0, centre));
  grille->addLayout(taille, 1, 3, 4, 1);
  grille->addWidget(Label6_, 5, 1);
  grille->addWidget(Label7_, 5, 2);
  grille->addWidget(Label9_, 5, 3);
  grille->addWidget(Text1_, 6, 0, 1, 4);
  grille->addWidget(Previsualisation_, 7, 1);
  grille->addWidget(fin_, 7, 2);
  grille->setColumnStretch(1, 1);
  grille->setColumnStretch(2, 1);
  resize(461, 406);

  // valueChanged also fires on setValue from code, which is why couleur and couleurt return at
  // once while pret_ is false.
  for (QScrollBar* c : {HScrollr_, HScrollv_, HScrollb_}) {
    connect(c, &QScrollBar::valueChanged, this, &Fcouleur::couleur);
  }
  for (QScrollBar* c : {HScrollpr_, HScrollpv_, HScrollpb_}) {
    connect(c, &QScrollBar::valueChanged, this, &Fcouleur::couleurt);
  }
  // regle_taille has no pret_ check, so every change of the size slider writes the scheme,
  // including the changes made by charger and maj_couleur.
  connect(VScroll1_, &QSlider::valueChanged, this, &Fcouleur::regle_taille);
  connect(Previsualisation_, &QPushButton::clicked, this, &Fcouleur::previsualisation);
  // Fin only hides the window: charge_ and pret_ stay set, so the next montrer shows the same
  // positions without a reload. Only closeEvent unloads.
  connect(fin_, &QPushButton::clicked, this, &QWidget::hide);
}

void Fcouleur::assurer_charge() {
  if (!charge_) charger();
}

void Fcouleur::montrer() {
  assurer_charge();
  // Only a hidden window with a parent is recentred; one already on screen stays where the user
  // put it.
  if (!isVisible() && parentWidget() != nullptr) {
    // Opens over the main window, in its middle, rather than where the desktop puts it.
    const QRect principale = parentWidget()->window()->frameGeometry();
    QRect cadre = frameGeometry();
    cadre.moveCenter(principale.center());
    move(cadre.topLeft());
  }
  show();
  raise();
  activateWindow();
}

void Fcouleur::charger() {
  charge_ = true;
  // With pret_ false, the setValue calls below cannot run couleur or couleurt, which would write
  // the scheme's colour texts.
  pret_ = false;
  // A fresh load starts from the design positions, as after the first start.
  {
    // With the signals blocked, the reset itself calls nothing. Because valueChanged fires only on
    // a change, the setValue(e.taille) below then reaches regle_taille in exactly the same cases
    // as on the first load: only when e.taille differs from k_taille_initiale.
    const QSignalBlocker b1(HScrollr_), b2(HScrollv_), b3(HScrollb_), b4(HScrollpr_),
        b5(HScrollpv_), b6(HScrollpb_), b7(VScroll1_);
    for (QScrollBar* c : {HScrollr_, HScrollv_, HScrollb_}) c->setValue(k_fond_initial);
    for (QScrollBar* c : {HScrollpr_, HScrollpv_, HScrollpb_}) c->setValue(k_texte_initial);
    VScroll1_->setValue(k_taille_initiale);
    // The font is reset here because regle_taille does not run when the size equals the initial
    // one.
    QFont f = Text1_->font();
    f.setPointSize(points_exemple(k_taille_initiale));
    Text1_->setFont(f);
  }
  const ColourScheme& s = hote_.schema();
  const EtatEditeur e = etat_editeur(s);
  // When the scheme's size differs from the initial one, this line runs regle_taille, which writes
  // taille_titre before Label9 reads it below.
  VScroll1_->setValue(e.taille);
  HScrollr_->setValue(e.fond.rouge);
  HScrollv_->setValue(e.fond.vert);
  HScrollb_->setValue(e.fond.bleu);
  HScrollpr_->setValue(e.texte.rouge);
  HScrollpv_->setValue(e.texte.vert);
  HScrollpb_->setValue(e.texte.bleu);
  Label9_->setText(qtexte(hote_.schema().taille_titre));
  // The colour texts follow the sliders so that a reload never shows stale ones.
  Label6_->setText(qtexte(texte_couleur_html(fond_curseurs())));
  Label7_->setText(qtexte(texte_couleur_html(texte_curseurs())));
  // The sample takes the colours read back from the bars, not from the scheme. setValue clamps to
  // the bar's range, so a component outside k_composante_min..k_composante_max shows clamped.
  colorer_exemple(fond_curseurs(), texte_curseurs());
  // Set only once every control holds the scheme's values, so that later moves by the user write
  // the scheme.
  pret_ = true;
}

// Unlike charger, nothing is reset or blocked here. pret_ alone keeps the colour slots from
// writing the scheme, while the size slider still goes through regle_taille.
void Fcouleur::maj_couleur() {
  assurer_charge();
  pret_ = false;
  const EtatEditeur e = etat_editeur(hote_.schema());
  VScroll1_->setValue(e.taille);
  HScrollr_->setValue(e.fond.rouge);
  HScrollv_->setValue(e.fond.vert);
  HScrollb_->setValue(e.fond.bleu);
  Label6_->setText(qtexte(texte_couleur_html(fond_curseurs())));
  HScrollpr_->setValue(e.texte.rouge);
  HScrollpv_->setValue(e.texte.vert);
  HScrollpb_->setValue(e.texte.bleu);
  Label7_->setText(qtexte(texte_couleur_html(texte_curseurs())));
  Label9_->setText(qtexte(hote_.schema().taille_titre));
  colorer_exemple(fond_curseurs(), texte_curseurs());
  // Also brings the main window's Text3 in line with the slider colours, which charger does not
  // do.
  hote_.colorer_text3(couleur_qt(fond_curseurs()), couleur_qt(texte_curseurs()));
  pret_ = true;
}

void Fcouleur::couleur() {
  if (!pret_) return;
  // Both triples are read because the sample and Text3 show the background and the text together.
  const Rgb c = fond_curseurs();
  const Rgb t = texte_curseurs();
  colorer_exemple(c, t);
  hote_.colorer_text3(couleur_qt(c), couleur_qt(t));
  ColourScheme& s = hote_.schema();
  // The background colour is seen only without the image: choosing one leaves the image.
  if (choisir_couleur_fond(c, s)) hote_.selectionner_option2(k_preset_personnalise);
  hote_.peindre_picture2(couleur_qt(c), couleur_qt(t));
  // Label6 shows the text that choisir_couleur_fond left in the scheme, not one rebuilt from the
  // sliders, so the label and the generated pages agree.
  Label6_->setText(qtexte(s.couleur_fond_html));
  hote_.afficher_label18(qtexte(s.couleur_fond_html));
}

void Fcouleur::couleurt() {
  if (!pret_) return;
  const Rgb c = fond_curseurs();
  const Rgb t = texte_curseurs();
  colorer_exemple(c, t);
  hote_.colorer_text3(couleur_qt(c), couleur_qt(t));
  ColourScheme& s = hote_.schema();
  // Over a background image only the title is redrawn in the new colour; without one the whole
  // preview is repainted.
  if (s.fond_image) {
    hote_.ecrire_titre_picture2(couleur_qt(t));
  } else {
    hote_.peindre_picture2(couleur_qt(c), couleur_qt(t));
  }
  s.couleur_texte_html = texte_couleur_html(t);
  Label7_->setText(qtexte(s.couleur_texte_html));
  hote_.afficher_label19(qtexte(s.couleur_texte_html));
}

void Fcouleur::regle_taille(int valeur) {
  ColourScheme& s = hote_.schema();
  s.taille_titre = texte_taille_titre(valeur);
  QFont f = Text1_->font();
  f.setPointSize(points_exemple(valeur));
  Text1_->setFont(f);
  Label9_->setText(qtexte(s.taille_titre));
}

void Fcouleur::previsualisation() {
  // When no user preview folder is found, an empty string is passed in its place.
  const auto secours = dossier_apercu_utilisateur();
  const auto ecrit = ecrire_apercu(hote_.chemin_appli(), secours ? secours.value() : "",
                                   hote_.titre_album(), hote_.schema(), hote_.retour_index());
  if (!ecrit) {
    // A failed write is reported through the host's message line, and nothing is opened.
    hote_.afficher_message(qtexte(ecrit.error()));
    return;
  }
  // A preview folder without its index.html opens nothing.
  if (ecrit->index_html.empty()) return;
  const QString index = qtexte(ecrit->index_html);
  // The failure callback keeps its own copy of the index path, so it can name the file whenever
  // the opener reports a failure.
  ouvrir_(index, [this, index](const QString& raison) {
    hote_.afficher_message(QString::fromUtf8("Impossible d'ouvrir « %1 » dans le navigateur : %2.")
                               .arg(index, raison));
  });
}

void Fcouleur::closeEvent(QCloseEvent* event) {
  // Closing by the title bar unloads: the next use loads the window afresh.
  pret_ = false;
  // The close is accepted and both flags drop, so the next assurer_charge runs charger again and
  // the slider positions come back from the scheme.
  charge_ = false;
  event->accept();
}

Rgb Fcouleur::fond_curseurs() const {
  // Read back from the bars, so each component is within the bars' range.
  return Rgb{HScrollr_->value(), HScrollv_->value(), HScrollb_->value()};
}

Rgb Fcouleur::texte_curseurs() const {
  return Rgb{HScrollpr_->value(), HScrollpv_->value(), HScrollpb_->value()};
}

void Fcouleur::colorer_exemple(const Rgb& fond, const Rgb& texte) {
  QPalette p = Text1_->palette();
  // Base is the line edit's background and Text is its text colour, so the sample box shows the
  // chosen pair.
  p.setColor(QPalette::Base, couleur_qt(fond));
  p.setColor(QPalette::Text, couleur_qt(texte));
  Text1_->setPalette(p);
}

}  // namespace galerion
