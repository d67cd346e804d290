// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's colour and media buttons against a fake main window: the Option2
// presets applied in turn, choix_couleur, and the choosers with the file dialog answered
// by the test.
#include "app/controleur_couleurs.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>

#include "hote_factice.h"
#include "tests/qtest_principal.h"

namespace galerion {

// Qt test class that drives ControleurCouleurs against the fake host HoteFactice. Every test
// builds its own Banc, except presetsTourATour, whose rows share presets_ so that the presets are
// applied one after another on the same state.
class TestControleurCouleurs : public QObject {
  Q_OBJECT

 private:
  // A 1 x 1 GIF.
  static constexpr unsigned char k_gif[] = {
      0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
      0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

  // The controller is declared last, so hote, reponses, dialogues and ouverts are constructed
  // before it. Its lambdas capture this, so a Banc is only used where it was built: on the stack
  // or behind presets_.
  struct Banc {
    HoteFactice hote;
    std::deque<std::string> reponses;      // what the dialog answers, in turn
    std::vector<ReglagesChoix> dialogues;  // what the dialog was shown
    QStringList ouverts;
    // The chooser records each ReglagesChoix it is shown and returns the queued answers in order.
    // Once the queue is empty it returns an empty string, and the tests use that empty string as a
    // cancelled dialog.
    ControleurCouleurs controleur{
        hote, nullptr,
        [this](const ReglagesChoix& r) {
          dialogues.push_back(r);
          std::string reponse;
          if (!reponses.empty()) {
            reponse = reponses.front();
            reponses.pop_front();
          }
          return reponse;
        },
        [this](const QString& chemin, const SiEchec&) { ouverts << chemin; }};

    // Reads the current value of the scroll bar with that object name inside the editor window.
    int curseur(const char* nom) {
      return controleur.editeur().findChild<QScrollBar*>(nom)->value();
    }
    QString label(const char* nom) { return controleur.editeur().findChild<QLabel*>(nom)->text(); }
  };

  // Writes the bytes to the path, truncating any earlier file. A failure to open the file is
  // recorded as a test failure.
  static void ecrire(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }

  // Created in initTestCase and released in cleanupTestCase. The order of the rows in
  // presetsTourATour_data therefore matters: row 10 expects white because row 9 left the title box
  // white.
  std::unique_ptr<Banc> presets_;  // one bench for the whole preset table, applied in turn
  QTemporaryDir dossier_;

 private slots:
  void initTestCase() {
    QVERIFY(dossier_.isValid());
    const QByteArray gif(reinterpret_cast<const char*>(k_gif), sizeof k_gif);
    ecrire(dossier_.path() + "/fond.gif", gif);
    ecrire(dossier_.path() + "/PHOTO.GIF", gif);
    ecrire(dossier_.path() + "/casse.gif", "pas une image");
    ecrire(dossier_.path() + "/photo.png", "png");
    presets_ = std::make_unique<Banc>();
    // A colour that no preset uses, so the text3_fond check in each row shows that the preset
    // repainted the box.
    presets_->hote.text3_fond = QColor(0x12, 0x34, 0x56);
  }

  // An invalid picture2 colour means the preview must keep its previous colour and title count.
  // editeur_visible is true only for rows 10 and 0, which open the editor.
  void presetsTourATour_data() {
    QTest::addColumn<int>("bouton");
    QTest::addColumn<QString>("fond");
    QTest::addColumn<bool>("fond_image");
    QTest::addColumn<QColor>("picture2");  // invalid: left as it was
    QTest::addColumn<bool>("editeur_visible");
    QTest::newRow("1 rose") << 1 << "FF80FF" << false << QColor(0xFF, 0x80, 0xFF) << false;
    QTest::newRow("2 vert") << 2 << "80FF80" << false << QColor(0x80, 0xFF, 0x80) << false;
    QTest::newRow("3 jaune") << 3 << "FFFF40" << false << QColor(0xFF, 0xFF, 0x40) << false;
    QTest::newRow("4 orange") << 4 << "FF8040" << false << QColor(0xFF, 0x80, 0x40) << false;
    QTest::newRow("5 rouge") << 5 << "FF4040" << false << QColor(0xFF, 0x40, 0x40) << false;
    QTest::newRow("6 bleu") << 6 << "4080FF" << false << QColor(0x40, 0x80, 0xFF) << false;
    QTest::newRow("7 chair") << 7 << "FFE0C0" << false << QColor(0xFF, 0xE0, 0xC0) << false;
    QTest::newRow("8 cyan") << 8 << "40FFFF" << false << QColor(0x40, 0xFF, 0xFF) << false;
    // The image preset sets a white page with fond_image on and leaves the preview colour alone,
    // so the row carries an invalid QColor.
    QTest::newRow("9 image") << 9 << "FFFFFF" << true << QColor() << false;
    // 10 paints the preview in the title box's background, white after 9.
    QTest::newRow("10 perso") << 10 << "FFFFFF" << false << QColor(Qt::white) << true;
    // Grey comes last and expects the editor shown, as the row before it does.
    QTest::newRow("0 gris") << 0 << "C0C0C0" << false << QColor(0xC0, 0xC0, 0xC0) << true;
  }

  // Selects the button on the host before calling clic_option2, so the handler runs with the
  // button already checked. It then checks the scheme, the editor, the preview, the six sliders,
  // both labels and the Text3 colours.
  void presetsTourATour() {
    QFETCH(int, bouton);
    QFETCH(QString, fond);
    QFETCH(bool, fond_image);
    QFETCH(QColor, picture2);
    QFETCH(bool, editeur_visible);
    Banc& b = *presets_;
    // A snapshot taken before the click. A coloured preset must redraw the preview titles exactly
    // once (titres + 1), and the image preset not at all.
    const HoteFactice::Picture2 avant = b.hote.picture2;

    b.hote.selectionner_option2(bouton);
    b.controleur.clic_option2(bouton);

    const ColourScheme& s = b.hote.couleurs;
    QCOMPARE(QString::fromStdString(s.couleur_fond_html), fond);
    QCOMPARE(s.couleur_texte_html, std::string("404040"));
    QCOMPARE(s.fond_image, fond_image);
    QCOMPARE(b.controleur.editeur().isVisible(), editeur_visible);
    QVERIFY(b.controleur.editeur().editeur_couleur_pret());
    if (picture2.isValid()) {
      QCOMPARE(b.hote.picture2.fond, picture2);
      QCOMPARE(b.hote.picture2.texte, QColor(0x40, 0x40, 0x40));
      QCOMPARE(b.hote.picture2.titres, avant.titres + 1);
    } else {
      QCOMPARE(b.hote.picture2.titres, avant.titres);
      QCOMPARE(b.hote.picture2.fond, avant.fond);
    }
    // The editor's sliders cover 64 to 255, so every preset colour component must fall in that
    // range.
    for (const char* nom :
         {"HScrollr", "HScrollv", "HScrollb", "HScrollpr", "HScrollpv", "HScrollpb"}) {
      QVERIFY2(b.curseur(nom) >= 64 && b.curseur(nom) <= 255, nom);
    }
    // Builds the expected colour from the hex text. For example "FF8040" gives red 255, green 128
    // and blue 64, which HScrollr, HScrollv and HScrollb must show.
    const QColor page("#" + fond);
    QCOMPARE(b.curseur("HScrollr"), page.red());
    QCOMPARE(b.curseur("HScrollv"), page.green());
    QCOMPARE(b.curseur("HScrollb"), page.blue());
    QCOMPARE(b.label("Label6"), fond);
    QCOMPARE(b.label("Label7"), QString("404040"));
    QCOMPARE(b.hote.text3_fond, page);
    QCOMPARE(b.hote.text3_texte, QColor(0x40, 0x40, 0x40));
    // maj_couleur brings the size to the editor's form.
    QCOMPARE(s.taille_titre, std::string(" 7"));
    // Presets only paint and set the scheme; they never select another button.
    QCOMPARE(b.hote.opt2, bouton);
  }

  // A preset chosen while the editor is hidden still moves its sliders.
  void presetEditeurCache() {
    // A fresh bench. choix_couleur shows the editor and "fin" hides it again, so the preset below
    // is applied while the editor is hidden.
    Banc b;
    b.controleur.choix_couleur();
    QTest::mouseClick(b.controleur.editeur().findChild<QPushButton*>("fin"), Qt::LeftButton);
    QVERIFY(!b.controleur.editeur().isVisible());
    b.hote.opt2 = 5;
    // Preset 5 is FF4040, so the red slider must read 255 and the green slider 64 (0x40) even
    // though the window is hidden.
    b.controleur.clic_option2(5);
    QVERIFY(!b.controleur.editeur().isVisible());
    QCOMPARE(b.curseur("HScrollr"), 255);
    QCOMPARE(b.curseur("HScrollv"), 64);
    QCOMPARE(b.label("Label6"), QString("FF4040"));
    b.controleur.choix_couleur();
    QVERIFY(b.controleur.editeur().isVisible());
    QCOMPARE(b.curseur("HScrollr"), 255);
  }

  // Each case uses a fresh bench. The default host already has fond_image set, as the first block
  // asserts without setting it.
  void choixCouleur() {
    // Background image chosen: it stays chosen and the custom colours combine with it.
    Banc avec_image;
    avec_image.controleur.choix_couleur();
    // With the image in force the editor opens without selecting any option.
    QVERIFY(avec_image.hote.selections_option2.empty());
    QVERIFY(avec_image.hote.couleurs.fond_image);
    QVERIFY(avec_image.controleur.editeur().isVisible());
    QVERIFY(avec_image.controleur.editeur().isWindow());

    // From a coloured preset, choix_couleur selects option 10 once and drops the image, but keeps
    // the preset's colour FFFF40. The blue slider therefore reads 0x40 = 64.
    Banc avec_preset;
    avec_preset.hote.opt2 = 3;
    avec_preset.hote.couleurs.couleur_fond_html = "FFFF40";
    avec_preset.controleur.choix_couleur();
    QCOMPARE(avec_preset.hote.selections_option2, std::vector<int>{10});
    QVERIFY(!avec_preset.hote.couleurs.fond_image);
    QCOMPARE(avec_preset.hote.couleurs.couleur_fond_html, std::string("FFFF40"));
    QVERIFY(avec_preset.controleur.editeur().isVisible());
    QCOMPARE(avec_preset.curseur("HScrollb"), 64);
  }

  // The file names match those written in initTestCase. enregistre means fichier_fond takes the
  // path, image means the preview shows it, and message means an error is reported. The upper-case
  // extension is accepted, the PNG is refused without a message, and an empty name is a cancel.
  void choixFond_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<bool>("enregistre");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("message");
    QTest::newRow("gif") << "fond.gif" << true << true << false;
    QTest::newRow("GIF en capitales") << "PHOTO.GIF" << true << true << false;
    QTest::newRow("gif illisible") << "casse.gif" << false << false << true;
    QTest::newRow("png") << "photo.png" << false << false << false;
    QTest::newRow("annulé") << "" << false << false << false;
  }

  void choixFond() {
    QFETCH(QString, fichier);
    QFETCH(bool, enregistre);
    QFETCH(bool, image);
    QFETCH(bool, message);
    // An empty name gives an empty answer, which the chooser returns as a cancel.
    const std::string chemin =
        fichier.isEmpty() ? std::string() : (dossier_.path() + "/" + fichier).toStdString();
    Banc b;
    // Starts on option 4 with another file already recorded. This shows that option 9 is selected
    // in every row, and that "/avant.gif" is replaced only by a readable GIF.
    b.hote.opt2 = 4;
    b.hote.couleurs.fond_image = false;
    b.hote.couleurs.fichier_fond = "/avant.gif";
    b.reponses.push_back(chemin);

    b.controleur.choix_fond();

    // Exactly one dialog is opened, with this title and initial folder.
    QCOMPARE(b.dialogues.size(), std::size_t{1});
    QCOMPARE(b.dialogues[0].titre, std::string("Choisissez une image pour l'arrière-plan…"));
    QCOMPARE(b.dialogues[0].dossier_initial, std::string("/opt/galerion/back/"));
    // The background option is selected whatever the outcome.
    QCOMPARE(b.hote.opt2, 9);
    QVERIFY(b.hote.couleurs.fond_image);
    QCOMPARE(b.hote.couleurs.couleur_fond_html, std::string("FFFFFF"));
    // fond_choisi records the answer even when it is refused or cancelled.
    QCOMPARE(b.hote.fond_choisi, chemin);
    QCOMPARE(b.hote.couleurs.fichier_fond, enregistre ? chemin : std::string("/avant.gif"));
    QCOMPARE(b.hote.picture2.image, image);
    QCOMPARE(!b.hote.message.isEmpty(), message);
    // The error message must name the refused path.
    if (message) QVERIFY(b.hote.message.contains(QString::fromStdString(chemin)));
  }

  // option_avant and option_apres are the host's opt3 before and after. The rows show 0 for WAV, 1
  // for MP3, 2 for the state the generic title is shown in, and 3 for MIDI. An .ogg answer stores
  // nothing and leaves 2. With a clicked option the file goes to that option's field whatever its
  // extension, so c.mp3 lands in fichier_wav.
  void choixSon_data() {
    QTest::addColumn<int>("option_avant");
    QTest::addColumn<int>("clic_option3");  // -1: Choix_audio
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<int>("option_apres");
    QTest::addColumn<QString>("wav");
    QTest::addColumn<QString>("mp3");
    QTest::addColumn<QString>("mid");
    const QString quelconque = "Choisissez un fichier pour le son…";
    QTest::newRow("aucun puis MUSIQUE.MP3") << 2 << -1 << "/s/MUSIQUE.MP3" << quelconque << 1 << ""
                                            << "/s/MUSIQUE.MP3"
                                            << "";
    QTest::newRow("aucun puis .wav") << 2 << -1 << "/s/a.wav" << quelconque << 0 << "/s/a.wav"
                                     << "/v.mp3"
                                     << "";
    QTest::newRow("aucun puis .ogg") << 2 << -1 << "/s/a.ogg" << quelconque << 2 << ""
                                     << "/v.mp3"
                                     << "";
    QTest::newRow("clic son.mid") << 2 << 3 << "/s/b.mid"
                                  << "Choisissez un fichier MIDI pour le son…" << 3 << ""
                                  << "/v.mp3"
                                  << "/s/b.mid";
    QTest::newRow("clic son.wav, nom .mp3")
        << 1 << 0 << "/s/c.mp3"
        << "Choisissez un fichier WAV pour le son…" << 0 << "/s/c.mp3"
        << "/v.mp3"
        << "";
    QTest::newRow("annulé") << 1 << -1 << ""
                            << "Choisissez un fichier MP3 pour le son…" << 1 << ""
                            << "/v.mp3"
                            << "";
  }

  void choixSon() {
    QFETCH(int, option_avant);
    QFETCH(int, clic_option3);
    QFETCH(QString, fichier);
    QFETCH(QString, titre);
    QFETCH(int, option_apres);
    QFETCH(QString, wav);
    QFETCH(QString, mp3);
    QFETCH(QString, mid);
    Banc b;
    b.hote.opt3 = option_avant;
    // Preset so that the rows can show the old MP3 is kept unless a new MP3 is chosen.
    b.hote.couleurs.fichier_mp3 = "/v.mp3";
    b.reponses.push_back(fichier.toStdString());

    // -1 presses the chooser button. Any other value clicks that option, which opens the dialog
    // itself.
    if (clic_option3 < 0) {
      b.controleur.choix_audio();
    } else {
      b.controleur.clic_option3(clic_option3);
    }

    // One dialog only: selecting the matching option does not open it again.
    QCOMPARE(b.dialogues.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(b.dialogues[0].titre), titre);
    QCOMPARE(b.dialogues[0].dossier_initial, std::string("/opt/galerion/audio/"));
    // The dialog count above equals one even when the option changes, so selecting the matching
    // option does not reopen it.
    QCOMPARE(b.hote.opt3, option_apres);
    QCOMPARE(QString::fromStdString(b.hote.couleurs.fichier_wav), wav);
    QCOMPARE(QString::fromStdString(b.hote.couleurs.fichier_mp3), mp3);
    QCOMPARE(QString::fromStdString(b.hote.couleurs.fichier_mid), mid);
  }

  // Releases the shared bench after the last row.
  void cleanupTestCase() { presets_.reset(); }
};

}  // namespace galerion

GALERION_QTEST_MAIN(galerion::TestControleurCouleurs)
#include "controleur_couleurs_test.moc"
