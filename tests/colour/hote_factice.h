// SPDX-License-Identifier: GPL-3.0-or-later
// A main window reduced to what the colour editor and the media choosers touch, recording
// what they paint.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "app/hote_couleurs.h"

namespace galerion {

// HoteFactice implements HoteCouleurs by keeping every value it is given in public fields. A test
// sets what the editor reads, then checks what it painted; each getter returns its field as it
// stands.
class HoteFactice : public HoteCouleurs {
 public:
  // What Picture2 shows.
  struct Picture2 {
    bool image = false;
    QColor fond;
    QColor texte;
    int titres = 0;  // times "TITRE" was printed
  };

  ColourScheme couleurs;
  std::string appli = "/opt/galerion/";
  std::string titre = "Mes dernières vacances";
  bool check1 = true;
  int opt2 = 9;
  int opt3 = 2;
  QColor text3_fond = Qt::white;
  QColor text3_texte = Qt::black;
  Picture2 picture2;
  QString label18;
  QString label19;
  QString message;
  std::string fond_choisi;
  // Each call to selectionner_option2 appends its index here, so a test sees every selection in
  // order, repeats included, while opt2 keeps only the last one.
  std::vector<int> selections_option2;
  std::vector<int> selections_option3;

  ColourScheme& schema() override { return couleurs; }
  std::string chemin_appli() const override { return appli; }
  std::string titre_album() const override { return titre; }
  bool retour_index() const override { return check1; }
  int option2() const override { return opt2; }
  void selectionner_option2(int i) override {
    opt2 = i;
    selections_option2.push_back(i);
  }
  int option3() const override { return opt3; }
  void selectionner_option3(int i) override {
    opt3 = i;
    selections_option3.push_back(i);
  }
  QColor fond_text3() const override { return text3_fond; }
  void colorer_text3(const QColor& fond, const QColor& texte) override {
    text3_fond = fond;
    text3_texte = texte;
  }
  void peindre_picture2(const QColor& fond, const QColor& texte) override {
    // Painting replaces the whole record: image goes back to false and the colours become the new
    // ones. titres is carried over plus one, so the count keeps rising across repaints, e.g. 2
    // becomes 3.
    picture2 = Picture2{false, fond, texte, picture2.titres + 1};
  }
  void ecrire_titre_picture2(const QColor& texte) override {
    picture2.texte = texte;
    ++picture2.titres;
  }
  void montrer_image_picture2(const QImage& image) override {
    // A null image sets image to false. Either way the call adds one to titres.
    picture2.image = !image.isNull();
    ++picture2.titres;
  }
  void afficher_label18(const QString& texte) override { label18 = texte; }
  void afficher_label19(const QString& texte) override { label19 = texte; }
  void afficher_message(const QString& texte) override { message = texte; }
  void noter_fond_choisi(const std::string& chemin) override { fond_choisi = chemin; }
};

}  // namespace galerion
