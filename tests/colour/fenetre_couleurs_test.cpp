// SPDX-License-Identifier: GPL-3.0-or-later
// The colour and media buttons inside the real main window: a preset, the colour editor and
// the choosers clicked as the user clicks them (the file dialog answered by the test), and
// the next run's site carrying what was chosen.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>

#include "app/apercu_fond.h"
#include "app/dialogues.h"
#include "app/fcouleur.h"
#include "app/fenetre_principale.h"
#include "app/liaison_couleurs.h"
#include "generator/generation_run.h"
#include "generator/reglages_ini.h"
#include "tests/qtest_principal.h"

namespace galerion {

namespace {

// Dialogues implementation that shows nothing and confirms every question. It records each path it
// is asked to open, without calling the failure callback, and answers every text request with an
// empty string.
class SansDialogues final : public Dialogues {
 public:
  explicit SansDialogues(QStringList& ouverts) : ouverts_(ouverts) {}
  void signaler(QWidget*, const QString&) override {}
  bool confirmer(QWidget*, const QString&) override { return true; }
  void ouvrir(const QString& chemin, std::function<void(const QString&)>) override {
    ouverts_ << chemin;
  }
  QString demander_texte(QWidget*, const QString&) override { return {}; }

 private:
  // Refers to the test's ouverts_, which is declared before fenetre_ and so outlives the window
  // that owns this object.
  QStringList& ouverts_;
};

// Images are not the point here: every job is taken and ends at once.
class PoolImmediat final : public ResizerPool {
 public:
  Status soumettre(const TacheImage&) override { return succes(); }
  void recolter() override {}
  void attendre_tout() override {}
  void si_terminee(Terminee) override {}
};

// Observer that discards every message, progress step, warning and end notice. The tests read the
// outcome from the returned Bilan.
class Silence final : public RunObserver {
 public:
  void message(const std::string&) override {}
  void progression(long, long) override {}
  void avertissement(const std::string&) override {}
  void fin(const Bilan&) override {}
};

// A 1 x 1 GIF.
const unsigned char k_gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                               0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                               0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                               0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Creates the parent folders first. qFatal stops the whole run if a file the tests need cannot be
// written.
void ecrire(const QString& chemin, const QByteArray& octets) {
  QDir().mkpath(QFileInfo(chemin).path());
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) qFatal("écriture impossible : %s", qPrintable(chemin));
  f.write(octets);
}

// Returns an empty array when the file cannot be opened.
QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Qt test class that works through the real main window. init builds a fresh FenetrePrincipale for
// each test and cleanup destroys it, while appli_ is one folder shared by all the tests.
class TestFenetreCouleurs : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir appli_;
  QStringList ouverts_;
  // Answers for the replacement file chooser, consumed from the front.
  std::deque<QString> reponses_;
  std::unique_ptr<FenetrePrincipale> fenetre_;

  // Stops the run with the control's name when no child has that object name.
  template <typename T>
  T* controle(const char* nom) {
    T* w = fenetre_->findChild<T*>(nom);
    if (w == nullptr) qFatal("contrôle introuvable : %s", nom);
    return w;
  }
  void cliquer(const char* nom) {
    QAbstractButton* b = controle<QAbstractButton>(nom);
    // Clicks near the left edge, vertically centred, so the point falls inside the button whatever
    // the width of its text.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }
  // The background colour of the Text3 box.
  QColor fond_text3() { return controle<QLineEdit>("Text3")->palette().color(QPalette::Base); }

 private slots:
  void init() {
    QVERIFY(appli_.isValid());
    // Set before the window is created, so the preview's fallback folder stays inside the
    // temporary folder.
    qputenv("XDG_CACHE_HOME", (appli_.path() + "/cache").toUtf8());
    const std::string appli = appli_.path().toStdString() + "/";
    fenetre_ = std::make_unique<FenetrePrincipale>(appli, std::make_unique<SansDialogues>(ouverts_),
                                                   lieu_reglages(appli, true, "", ""));
    // The window's file dialog is replaced by the queue. Each call returns the next answer, or an
    // empty string (a cancel) when none is left.
    fenetre_->couleurs().controleur().remplacer_choisir([this](const ReglagesChoix&) {
      if (reponses_.empty()) return std::string();
      const QString r = reponses_.front();
      reponses_.pop_front();
      return r.toStdString();
    });
    fenetre_->show();
  }

  // The window goes first, then the queues are emptied, so the next test starts with no answers
  // and no opened paths.
  void cleanup() {
    fenetre_.reset();
    reponses_.clear();
    ouverts_.clear();
  }

  void presetsEtEditeur() {
    // Preset 3 sets FFFF40 without opening the editor, whose blue slider then reads 0x40 = 64.
    cliquer("Option2_3");
    QCOMPARE(fenetre_->schema().couleur_fond_html, std::string("FFFF40"));
    QVERIFY(!fenetre_->schema().fond_image);
    QCOMPARE(fond_text3(), QColor(0xFF, 0xFF, 0x40));
    QCOMPARE(controle<ApercuFond>("Picture2")->fond(), QColor(0xFF, 0xFF, 0x40));
    Fcouleur* editeur = controle<Fcouleur>("fcouleur");
    QVERIFY(!editeur->isVisible());
    QCOMPARE(editeur->findChild<QScrollBar*>("HScrollb")->value(), 64);

    // Preset 0 opens the editor. Red 255 over the grey's C0 components gives FFC0C0 in the scheme,
    // label18, Text3 and the preview.
    cliquer("Option2_0");
    QVERIFY(editeur->isVisible());
    editeur->findChild<QScrollBar*>("HScrollr")->setValue(255);
    QCOMPARE(fenetre_->schema().couleur_fond_html, std::string("FFC0C0"));
    QCOMPARE(fenetre_->couleurs().label18(), QString("FFC0C0"));
    QCOMPARE(fond_text3(), QColor(255, 192, 192));
    QCOMPARE(controle<ApercuFond>("Picture2")->fond(), QColor(255, 192, 192));

    // Preview from the window: the title as typed, Check1 ticked by default.
    controle<QLineEdit>("Titre_album")->setText(QString::fromUtf8("Été à Brest"));
    QTest::mouseClick(editeur->findChild<QPushButton*>("Previsualisation"), Qt::LeftButton);
    const QByteArray bandeau = lire(appli_.path() + "/web-test/frame1.html");
    // The UTF-8 bytes of the title typed above.
    QVERIFY(bandeau.contains("\xC3\x89t\xC3\xA9 \xC3\xA0 Brest"));
    QVERIFY(bandeau.contains(R"(bgcolor="#FFC0C0")"));
    QVERIFY(ouverts_.isEmpty());  // no index.html in this program folder
  }

  // What the user picks in the window reaches the next run's site.
  void choixJusquAuSite() {
    // The chosen files sit in folders with spaces in their names and have upper-case extensions.
    const QByteArray gif(reinterpret_cast<const char*>(k_gif), sizeof k_gif);
    const QString fond = appli_.path() + "/mes images/PHOTO.GIF";
    const QString son = appli_.path() + "/mes sons/MUSIQUE.MP3";
    ecrire(fond, gif);
    ecrire(son, "ID3 musique");

    reponses_ = {fond};
    cliquer("choix_fond");
    QVERIFY(controle<QRadioButton>("Option2_9")->isChecked());
    QVERIFY(!controle<ApercuFond>("Picture2")->image().isNull());

    reponses_ = {son};
    // Choosing an MP3 selects Option3_1 and must consume exactly the one queued answer.
    cliquer("Choix_audio");  // "aucun" is selected at start-up
    QVERIFY(controle<QRadioButton>("Option3_1")->isChecked());
    QVERIFY(reponses_.empty());

    cliquer("choix_couleur");
    QVERIFY(controle<QRadioButton>("Option2_9")->isChecked());
    Fcouleur* editeur = controle<Fcouleur>("fcouleur");
    QVERIFY(editeur->isVisible());
    // Text blue 255 gives 4040FF, and size 3 is written as " 3".
    editeur->findChild<QScrollBar*>("HScrollpb")->setValue(255);
    editeur->findChild<QAbstractSlider*>("VScroll1")->setValue(3);
    QTest::mouseClick(editeur->findChild<QPushButton*>("fin"), Qt::LeftButton);
    QVERIFY(!editeur->isVisible());

    // A run with the window's choices, on a program folder with the delivered files.
    QTemporaryDir programme, photos, web;
    // The program folder the run is given holds these files and a back/modele.gif.
    for (const char* f : {"index.don", "diaporama.don", "wav.don", "mp3.don", "mid.don"}) {
      ecrire(programme.path() + "/" + f, QByteArray("contenu de ") + f);
    }
    ecrire(programme.path() + "/back/modele.gif", "modele");
    ecrire(photos.path() + "/a.jpg", "x");
    // The run takes the window's settings unchanged, apart from the photo folder Dir1 and the
    // output folder Dir2.
    AlbumSettings reglages = fenetre_->reglages();
    reglages.Dir1 = photos.path().toStdString() + "/";
    reglages.Dir2 = web.path().toStdString() + "/";
    Silence silence;
    PoolImmediat pool;
    GenerationRun run(reglages, programme.path().toStdString() + "/", silence, pool);
    const Bilan bilan = run.executer();
    QVERIFY2(bilan.reussi, bilan.message.c_str());

    // The output must hold a byte-for-byte copy of the chosen GIF as back.gif and of the sound as
    // son.mp3. frame1 must carry the image with a white bgcolor, the size " 3", the text colour
    // 4040FF and the sound's name.
    QCOMPARE(lire(web.path() + "/back.gif"), gif);
    QCOMPARE(lire(web.path() + "/son.mp3"), QByteArray("ID3 musique"));
    const QByteArray bandeau = lire(web.path() + "/frame1.html");
    QVERIFY(bandeau.contains(R"(background="back.gif"  bgcolor="#FFFFFF")"));
    QVERIFY(bandeau.contains(R"(<font size=" 3" > )"));
    QVERIFY(bandeau.contains("<font color=#4040FF>"));
    QVERIFY(bandeau.contains("son.mp3"));
  }

  // Colours chosen in the editor while the background image is selected: a background colour
  // selects "couleurs personnalisées", as the image would hide it; a text colour alone keeps
  // the image. The next run's pages are what the window shows, after the editor is closed.
  void couleursChoisiesSurLImage_data() {
    // Moving HScrollr to 128 (0x80) gives 80C0C0, selects Option2_10 and drops the image. Moving
    // HScrollpb changes only the text, so Option2_9 stays and the body keeps back.gif over C0C0C0.
    QTest::addColumn<QByteArray>("curseur");
    QTest::addColumn<QByteArray>("option");  // selected after
    QTest::addColumn<bool>("image");
    QTest::addColumn<QByteArray>("corps");  // of the choice frame
    QTest::newRow("couleur du fond") << QByteArray("HScrollr") << QByteArray("Option2_10") << false
                                     << QByteArray("<body  bgcolor=\"#80C0C0\"");
    QTest::newRow("couleur du texte seule")
        << QByteArray("HScrollpb") << QByteArray("Option2_9") << true
        << QByteArray("<body background=\"back.gif\"  bgcolor=\"#C0C0C0\"");
  }
  void couleursChoisiesSurLImage() {
    QFETCH(QByteArray, curseur);
    QFETCH(QByteArray, option);
    QFETCH(bool, image);
    QFETCH(QByteArray, corps);
    // A fresh window starts on the background image, which the rows rely on.
    QVERIFY(controle<QRadioButton>("Option2_9")->isChecked());
    cliquer("choix_couleur");
    Fcouleur* editeur = controle<Fcouleur>("fcouleur");
    QVERIFY(editeur->isVisible());
    editeur->findChild<QScrollBar*>(curseur.constData())->setValue(128);
    // The option and the settings are read only after the editor is closed.
    editeur->close();  // by its title bar
    QVERIFY(controle<QRadioButton>(option.constData())->isChecked());
    QCOMPARE(fenetre_->reglages().couleurs.fond_image, image);

    QTemporaryDir programme, photos, web;
    for (const char* f : {"index.don", "diaporama.don", "wav.don", "mp3.don", "mid.don"}) {
      ecrire(programme.path() + "/" + f, QByteArray("contenu de ") + f);
    }
    ecrire(programme.path() + "/back/modele.gif",
           QByteArray(reinterpret_cast<const char*>(k_gif), sizeof k_gif));
    ecrire(photos.path() + "/a.jpg", "x");
    AlbumSettings reglages = fenetre_->reglages();
    reglages.Dir1 = photos.path().toStdString() + "/";
    reglages.Dir2 = web.path().toStdString() + "/";
    Silence silence;
    PoolImmediat pool;
    GenerationRun run(reglages, programme.path().toStdString() + "/", silence, pool);
    const Bilan bilan = run.executer();
    QVERIFY2(bilan.reussi, bilan.message.c_str());
    // framec00.html is the choice frame whose body the row checks.
    const QByteArray page = lire(web.path() + "/framec00.html");
    QVERIFY2(page.contains(corps), page.constData());
  }

  // Beside the sound chooser, the name of the file the pages will play.
  void nomDuSonChoisi_data() {
    // Each click may open the file dialog, and the answers are consumed in order. A row with no
    // answer for a click would leave reponses_ non-empty or yield a cancel.
    QTest::addColumn<QStringList>("clics");
    QTest::addColumn<QStringList>("reponses");  // what the file dialog answers, in turn
    QTest::addColumn<QString>("affiche");
    const QString son = QStringLiteral("/mes sons/MUSIQUE.MP3");
    QTest::newRow("aucun au départ") << QStringList{} << QStringList{} << "aucun son";
    QTest::newRow("un mp3 choisi sous aucun")
        << QStringList{"Choix_audio"} << QStringList{son} << "MUSIQUE.MP3";
    QTest::newRow("son.mid sans choix")
        << QStringList{"Option3_3"} << QStringList{QString()} << "son fourni avec le programme";
    // Going back to Option3_1 shows the MP3 chosen earlier, not the name of a file supplied with
    // the program.
    QTest::newRow("retour au mp3 choisi avant")
        << QStringList{"Choix_audio", "Option3_3", "Option3_1"}
        << QStringList{son, QString(), QString()} << "MUSIQUE.MP3";
    // Choosing again under the same option replaces the shown name with the newer file.
    QTest::newRow("même option, autre fichier")
        << QStringList{"Option3_0", "Choix_audio"} << QStringList{"/a/un.wav", "/a/deux.wav"}
        << "deux.wav";
  }
  void nomDuSonChoisi() {
    QFETCH(QStringList, clics);
    QFETCH(QStringList, reponses);
    QFETCH(QString, affiche);
    // Empty answers stay empty so that they act as cancels. The others are placed under appli_.
    for (const QString& r : reponses)
      reponses_.push_back(r.isEmpty() ? QString() : appli_.path() + r);
    for (const QString& nom : clics) cliquer(nom.toLatin1().constData());
    // Every queued answer was used, so the clicks opened exactly as many dialogs as the row
    // planned.
    QVERIFY(reponses_.empty());
    QCOMPARE(controle<QLabel>("son_choisi")->text(), affiche);
  }

  // An unreadable GIF is refused with a message and not recorded.
  void gifIllisible() {
    // The refused GIF is not stored in the scheme, the message in Label1 names its path, and
    // fond_choisi still holds the answer.
    const QString casse = appli_.path() + "/casse.gif";
    ecrire(casse, "pas une image");
    reponses_ = {casse};
    cliquer("choix_fond");
    QVERIFY(fenetre_->schema().fichier_fond.empty());
    QVERIFY(controle<QLabel>("Label1")->text().contains(casse));
    QCOMPARE(fenetre_->couleurs().fond_choisi(), casse.toStdString());
  }
};

}  // namespace galerion

GALERION_QTEST_MAIN(galerion::TestFenetreCouleurs)
#include "fenetre_couleurs_test.moc"
