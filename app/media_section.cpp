// SPDX-License-Identifier: GPL-3.0-or-later
// Sections 5 (background colours and image) and 8 (background sound): their controls,
// captions and defaults. What a click on them does (the colour presets, the colour editor,
// the file choosers) belongs to the colour code, which connects itself to these controls
// and to schema(): nothing here writes the colour scheme.
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/apercu_fond.h"
#include "app/construction_outils.h"
#include "app/couleur_qt.h"
#include "app/fenetre_principale.h"
#include "app/label_chemin.h"
#include "colour/couleurs_predefinies.h"

namespace galerion {

QWidget* FenetrePrincipale::section_arriere_plan() {
  auto* w = new QWidget(contenu_);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  ui_.Label7 = titre_section(w, "Label7", "5 - Choix de l'arrière-plan");
  l->addWidget(ui_.Label7);

  ui_.Text3 = nouvelle_zone(w, "Text3", " TITRE");
  ui_.Text3->setAlignment(Qt::AlignCenter);
  QPalette blanc = ui_.Text3->palette();
  blanc.setColor(QPalette::Base, Qt::white);
  ui_.Text3->setPalette(blanc);
  l->addWidget(ui_.Text3);

  // The presets 0 to 8: a button without caption beside its swatch, three by three.
  ui_.groupe_option2 = new QButtonGroup(this);
  auto* nuanciers = new QGridLayout;
  nuanciers->setHorizontalSpacing(4);
  const int cote = ui_.Text3->sizeHint().height();
  for (int i = 0; i < 9; ++i) {
    const auto k = static_cast<std::size_t>(i);
    auto* o = nouvelle_option(w, QStringLiteral("Option2_%1").arg(i), "");
    o->setToolTip(u8("Couleur prédéfinie %1").arg(i + 1));
    ui_.groupe_option2->addButton(o, i);
    ui_.Option2[k] = o;

    auto* s = new QLineEdit(w);
    s->setObjectName(QStringLiteral("Text4_%1").arg(i));
    s->setReadOnly(true);
    s->setFocusPolicy(Qt::NoFocus);
    s->setFixedSize(cote, cote);
    QPalette p = s->palette();
    p.setColor(QPalette::Base, couleur_qt(valeur_fenetre_html(k_fonds_text4[k])));
    p.setColor(QPalette::Text, QColor(0x40, 0x40, 0x40));
    s->setPalette(p);
    ui_.Text4[k] = s;

    auto* paire = new QHBoxLayout;
    paire->setSpacing(2);
    paire->addWidget(o);
    paire->addWidget(s);
    paire->addStretch(1);
    nuanciers->addLayout(paire, i / 3, i % 3);
  }
  l->addLayout(nuanciers);

  auto ligne = [&](int index, const char* texte_option, QPushButton*& bouton,
                   const char* nom_bouton, const char* texte_bouton) {
    auto* o = nouvelle_option(w, QStringLiteral("Option2_%1").arg(index), texte_option);
    ui_.groupe_option2->addButton(o, index);
    ui_.Option2[static_cast<std::size_t>(index)] = o;
    bouton = nouveau_bouton(w, nom_bouton, texte_bouton);
    l->addWidget(o);
    auto* b = new QHBoxLayout;
    b->addSpacing(20);
    b->addWidget(bouton, 1);
    l->addLayout(b);
  };
  ligne(10, "couleurs personnalisées", ui_.choix_couleur, "choix_couleur",
        "Personnalisation des couleurs");
  ligne(9, "fichier d'arrière-plan", ui_.choix_fond, "choix_fond",
        "Choix de l'image d'arrière-plan (/back)");
  ui_.Option2[9]->setChecked(true);

  ui_.Picture2 = new ApercuFond(w);
  ui_.Picture2->setObjectName(QStringLiteral("Picture2"));
  l->addWidget(ui_.Picture2);
  return w;
}

QWidget* FenetrePrincipale::section_son() {
  auto* w = new QWidget(contenu_);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  QGroupBox* cadre = nouveau_cadre(w, "Frame2", "8 - Son associé");
  ui_.Frame2 = cadre;
  // One row: the four choices are short, and the window keeps every section in view on a
  // 1024 × 768 screen.
  auto* g = new QHBoxLayout(cadre);

  ui_.groupe_option3 = new QButtonGroup(this);
  const char* textes[] = {"son.wav", "son.mp3", "aucun", "son.mid"};
  for (int i = 0; i < 4; ++i) {
    auto* o = nouvelle_option(cadre, QStringLiteral("Option3_%1").arg(i), textes[i]);
    ui_.groupe_option3->addButton(o, i);
    ui_.Option3[static_cast<std::size_t>(i)] = o;
  }
  // Shown from left to right as wav, mp3, mid, then "aucun".
  for (int i : {k_son_wav, k_son_mp3, k_son_mid, k_son_aucun}) {
    g->addWidget(ui_.Option3[static_cast<std::size_t>(i)]);
  }
  ui_.Option3[static_cast<std::size_t>(AlbumSettings().Option3)]->setChecked(true);
  finir_cadre(cadre);
  l->addWidget(cadre);

  ui_.Choix_audio = nouveau_bouton(w, "Choix_audio", "Choix du fichier son…");
  // The file the pages will play, beside the button that chooses it.
  ui_.son_choisi = new LabelChemin(w);
  ui_.son_choisi->setObjectName(QStringLiteral("son_choisi"));
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(ui_.Choix_audio);
  ligne->addWidget(ui_.son_choisi, 1);
  l->addLayout(ligne);
  return w;
}

}  // namespace galerion
