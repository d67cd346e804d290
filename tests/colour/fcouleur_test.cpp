// SPDX-License-Identifier: GPL-3.0-or-later
// The colour editor window on its own, against a fake main window: the load sequence, the
// colour and size sliders, fin and the title-bar close, and the preview button.
#include "app/fcouleur.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "hote_factice.h"
#include "tests/qtest_principal.h"

namespace galerion {

// Qt test class that drives Fcouleur alone against HoteFactice. Each test builds its own Editeur,
// while cache_ stays in place for the whole run as the preview's fallback folder.
class TestFcouleur : public QObject {
  Q_OBJECT

 private:
  // hote is declared before fenetre, so it exists when Fcouleur is constructed. The opener records
  // each path and, when echec is non-empty, calls the failure callback with it, acting as a
  // desktop that cannot open the page.
  struct Editeur {
    HoteFactice hote;
    QStringList ouverts;
    QString echec;  // what the desktop answers; empty: the document opens
    Fcouleur fenetre{hote, nullptr, [this](const QString& chemin, const SiEchec& si_echec) {
                       ouverts << chemin;
                       if (!echec.isEmpty()) si_echec(echec);
                     }};

    // Looks the control up as QAbstractSlider, so VScroll1 is found whatever its concrete slider
    // class.
    QAbstractSlider* curseur(const char* nom) { return fenetre.findChild<QAbstractSlider*>(nom); }
    QString label(const char* nom) { return fenetre.findChild<QLabel*>(nom)->text(); }
    // Text1 is the sample word whose font and colours the editor sets.
    QLineEdit* exemple() { return fenetre.findChild<QLineEdit*>("Text1"); }
  };

  // Returns an empty array when the file cannot be opened, so the contains() checks then fail
  // instead of reading nothing.
  static QByteArray lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir cache_;

 private slots:
  void initTestCase() {
    QVERIFY(cache_.isValid());
    // The preview's fallback folder must never be the tester's own.
    qputenv("XDG_CACHE_HOME", cache_.path().toUtf8());
  }

  // Six colour sliders with a range of 64 to 255 and a page step of 1, a size slider from 1 to 7,
  // and the two buttons looked up by name.
  void fenetreEtControles() {
    Editeur e;
    QCOMPARE(e.fenetre.windowTitle(), QString::fromUtf8("Personnalisation des couleurs"));
    QVERIFY(e.fenetre.isWindow());
    QVERIFY(!e.fenetre.isModal());
    for (const char* nom :
         {"HScrollr", "HScrollv", "HScrollb", "HScrollpr", "HScrollpv", "HScrollpb"}) {
      QAbstractSlider* c = e.curseur(nom);
      QVERIFY2(c, nom);
      QCOMPARE(c->minimum(), 64);
      QCOMPARE(c->maximum(), 255);
      QCOMPARE(c->pageStep(), 1);
    }
    QCOMPARE(e.curseur("VScroll1")->minimum(), 1);
    QCOMPARE(e.curseur("VScroll1")->maximum(), 7);
    QCOMPARE(e.exemple()->text(), QString("Exemple"));
    QVERIFY(e.exemple()->font().bold());
    QVERIFY(e.fenetre.findChild<QPushButton*>("Previsualisation"));
    QVERIFY(e.fenetre.findChild<QPushButton*>("fin"));
  }

  // taille_titre "7" at start-up: the size slider moves from 6 to 7 and the size rule runs.
  void premierChargement() {
    // Before montrer the editor is neither loaded nor ready, and taille_titre is still "7".
    // Loading moves the size slider to 7 and rewrites the size as " 7" with a leading space; size
    // 7 gives a 36-point sample. 192 is C0 of the C0C0C0 page, and 64 is 40 of the 404040 text.
    Editeur e;
    QVERIFY(!e.fenetre.charge());
    QVERIFY(!e.fenetre.editeur_couleur_pret());
    QCOMPARE(e.hote.couleurs.taille_titre, std::string("7"));
    e.fenetre.montrer();
    QVERIFY(e.fenetre.isVisible());
    QVERIFY(e.fenetre.editeur_couleur_pret());
    QCOMPARE(e.curseur("VScroll1")->value(), 7);
    QCOMPARE(e.hote.couleurs.taille_titre, std::string(" 7"));
    QCOMPARE(e.label("Label9"), QString(" 7"));
    QCOMPARE(e.exemple()->font().pointSize(), 36);
    QCOMPARE(e.curseur("HScrollr")->value(), 192);
    QCOMPARE(e.curseur("HScrollpb")->value(), 64);
    QCOMPARE(e.label("Label6"), QString("C0C0C0"));
    QCOMPARE(e.label("Label7"), QString("404040"));
    QCOMPARE(e.exemple()->palette().color(QPalette::Base), QColor(192, 192, 192));
    QCOMPARE(e.exemple()->palette().color(QPalette::Text), QColor(64, 64, 64));
    // The load itself leaves the scheme's colours alone.
    QCOMPARE(e.hote.couleurs.couleur_fond_html, std::string("C0C0C0"));
    // The load does not redraw the preview titles.
    QCOMPARE(e.hote.picture2.titres, 0);
  }

  void curseurRougeSansImage() {
    Editeur e;
    e.hote.couleurs.fond_image = false;
    // Per this test, maj_couleur alone makes the sliders take effect without showing the window.
    e.fenetre.maj_couleur();
    // Red 255 with the grey's C0 green and blue gives FFC0C0. The value reaches the editor label,
    // the host's label18, the sample, Text3 and the preview.
    e.curseur("HScrollr")->setValue(255);
    QCOMPARE(e.hote.couleurs.couleur_fond_html, std::string("FFC0C0"));
    QCOMPARE(e.label("Label6"), QString("FFC0C0"));
    QCOMPARE(e.hote.label18, QString("FFC0C0"));
    QCOMPARE(e.exemple()->palette().color(QPalette::Base), QColor(255, 192, 192));
    QCOMPARE(e.hote.text3_fond, QColor(255, 192, 192));
    QVERIFY(!e.hote.picture2.image);
    QCOMPARE(e.hote.picture2.fond, QColor(255, 192, 192));
    QCOMPARE(e.hote.picture2.texte, QColor(64, 64, 64));

    // Text green 128 is 0x80, so 404040 becomes 408040 while the page colour stays FFC0C0.
    e.curseur("HScrollpv")->setValue(128);
    QCOMPARE(e.hote.couleurs.couleur_texte_html, std::string("408040"));
    QCOMPARE(e.label("Label7"), QString("408040"));
    QCOMPARE(e.hote.label19, QString("408040"));
    QCOMPARE(e.exemple()->palette().color(QPalette::Text), QColor(64, 128, 64));
    QCOMPARE(e.hote.text3_texte, QColor(64, 128, 64));
    QCOMPARE(e.hote.picture2.texte, QColor(64, 128, 64));
    QCOMPARE(e.hote.couleurs.couleur_fond_html, std::string("FFC0C0"));
  }

  // With the background image in force a text colour prints the word over the image; a
  // background colour is seen only without it, so the image gives way to custom colours.
  void curseursAvecImageDeFond() {
    // A text colour with the image on gives FF4040, keeps the image, redraws the titles once and
    // selects nothing. Background green 100 is 0x64, giving C064C0; it drops the image and selects
    // option 10. A second move does not select option 10 again.
    Editeur e;
    e.hote.couleurs.fond_image = true;
    e.hote.picture2.image = true;
    e.fenetre.maj_couleur();
    e.curseur("HScrollpr")->setValue(255);
    QCOMPARE(e.hote.couleurs.couleur_texte_html, std::string("FF4040"));
    QVERIFY(e.hote.couleurs.fond_image);
    QVERIFY(e.hote.picture2.image);
    QCOMPARE(e.hote.picture2.titres, 1);
    QCOMPARE(e.hote.picture2.texte, QColor(255, 64, 64));
    QVERIFY(e.hote.selections_option2.empty());

    e.curseur("HScrollv")->setValue(100);
    QCOMPARE(e.hote.couleurs.couleur_fond_html, std::string("C064C0"));
    QVERIFY(!e.hote.couleurs.fond_image);
    QCOMPARE(e.hote.selections_option2, std::vector<int>{10});
    QVERIFY(!e.hote.picture2.image);
    QCOMPARE(e.hote.picture2.fond, QColor(192, 100, 192));
    QCOMPARE(e.hote.picture2.texte, QColor(255, 64, 64));
    e.curseur("HScrollv")->setValue(110);
    QCOMPARE(e.hote.selections_option2.size(), std::size_t{1});
  }

  // Size 3 gives " 3" and a 12-point sample. The preview then writes web-test/frame1.html under
  // the program folder with that size text, the 75% cell for the default Check1 and the title
  // text.
  void regleDeTailleJusquAuBandeau() {
    QTemporaryDir appli;
    QVERIFY(appli.isValid());
    Editeur e;
    e.hote.appli = appli.path().toStdString() + "/";
    e.fenetre.montrer();
    e.curseur("VScroll1")->setValue(3);
    QCOMPARE(e.hote.couleurs.taille_titre, std::string(" 3"));
    QCOMPARE(e.exemple()->font().pointSize(), 12);
    QCOMPARE(e.label("Label9"), QString(" 3"));

    QTest::mouseClick(e.fenetre.findChild<QPushButton*>("Previsualisation"), Qt::LeftButton);
    const QByteArray bandeau = lire(appli.path() + "/web-test/frame1.html");
    QVERIFY(bandeau.contains(R"(<font size=" 3" > )"));
    QVERIFY(bandeau.contains(R"(</td><td width="75%">)"));  // Check1 ticked
    QVERIFY(bandeau.contains("derni\xC3\xA8res vacances</font>"));
  }

  // Slider moves before any load change nothing. After montrer and a title-bar close the editor is
  // unloaded and the sliders are dead again.
  void curseursMortsHorsChargement() {
    Editeur e;
    e.curseur("HScrollr")->setValue(100);
    QCOMPARE(e.hote.couleurs.couleur_fond_html, std::string("C0C0C0"));
    QVERIFY(e.hote.label18.isEmpty());

    e.fenetre.montrer();
    e.fenetre.close();  // the title-bar close unloads
    QVERIFY(!e.fenetre.editeur_couleur_pret());
    QVERIFY(!e.fenetre.charge());
    e.curseur("HScrollr")->setValue(150);
    QCOMPARE(e.hote.couleurs.couleur_fond_html, std::string("C0C0C0"));

    // The next use loads it again from the scheme.
    e.hote.couleurs.couleur_fond_html = "FFFFFF";
    // Reloading reads the scheme afresh, so FFFFFF puts the red slider at 255.
    e.fenetre.montrer();
    QVERIFY(e.fenetre.editeur_couleur_pret());
    QCOMPARE(e.curseur("HScrollr")->value(), 255);
    QCOMPARE(e.label("Label6"), QString("FFFFFF"));
  }

  // "fin" hides the editor but keeps it loaded. Blue 80 is 0x50, so the page reads C0C050, and the
  // slider keeps 80 when the editor is shown again.
  void finCacheSansDecharger() {
    Editeur e;
    e.fenetre.montrer();
    e.curseur("HScrollb")->setValue(80);
    QTest::mouseClick(e.fenetre.findChild<QPushButton*>("fin"), Qt::LeftButton);
    QVERIFY(!e.fenetre.isVisible());
    QVERIFY(e.fenetre.editeur_couleur_pret());
    e.fenetre.montrer();
    QCOMPARE(e.curseur("HScrollb")->value(), 80);
    QCOMPARE(e.hote.couleurs.couleur_fond_html, std::string("C0C050"));
  }

  void previsualisationOuvreLIndex() {
    QTemporaryDir appli;
    QVERIFY(appli.isValid());
    // An empty index.html makes the preview open the page. previsualisationSansIndex shows that
    // without one the pages are still written but nothing is opened.
    QDir(appli.path()).mkpath("web-test");
    QFile index(appli.path() + "/web-test/index.html");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.close();

    Editeur e;
    e.hote.appli = appli.path().toStdString() + "/";
    e.hote.check1 = false;
    e.fenetre.montrer();
    QTest::mouseClick(e.fenetre.findChild<QPushButton*>("Previsualisation"), Qt::LeftButton);
    // Check1 is off here, so frame1 must lack the centred empty paragraph. The frame and the
    // sample photo page are also written.
    QCOMPARE(e.ouverts, QStringList{appli.path() + "/web-test/index.html"});
    QVERIFY(!lire(appli.path() + "/web-test/frame1.html").contains(R"(<p align="center"></td>)"));
    QVERIFY(QFile::exists(appli.path() + "/web-test/framec00.html"));
    QVERIFY(QFile::exists(appli.path() + "/web-test/JPEG/IMGP0070.html"));
    QVERIFY(e.hote.message.isEmpty());
  }

  // No browser: said with the page's path, the reason the desktop gave.
  void previsualisationQueLeBureauNOuvrePas() {
    QTemporaryDir appli;
    QDir(appli.path()).mkpath("web-test");
    QFile index(appli.path() + "/web-test/index.html");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.close();
    Editeur e;
    e.hote.appli = appli.path().toStdString() + "/";
    // The failure reason given to the callback must reach the host's message together with the
    // page path.
    e.echec = QStringLiteral("aucun navigateur");
    e.fenetre.montrer();
    QTest::mouseClick(e.fenetre.findChild<QPushButton*>("Previsualisation"), Qt::LeftButton);
    QCOMPARE(e.ouverts.size(), 1);
    QVERIFY2(e.hote.message.contains(appli.path() + "/web-test/index.html") &&
                 e.hote.message.contains("aucun navigateur"),
             qPrintable(e.hote.message));
  }

  // Without index.html nothing is opened and no message is shown, yet frame1.html is still
  // written.
  void previsualisationSansIndex() {
    QTemporaryDir appli;
    Editeur e;
    e.hote.appli = appli.path().toStdString() + "/";
    e.fenetre.previsualisation();
    QVERIFY(e.ouverts.isEmpty());
    QVERIFY(e.hote.message.isEmpty());
    QVERIFY(QFile::exists(appli.path() + "/web-test/frame1.html"));
  }

  // Neither the program folder nor the user's folder can take the pages: a message, the
  // program and the settings carry on.
  void previsualisationImpossible() {
    QTemporaryDir appli;
    // A plain file named web-test blocks the program folder. XDG_CACHE_HOME is pointed beneath
    // that file so the fallback folder is blocked too.
    QFile bouchon(appli.path() + "/web-test");
    QVERIFY(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    const QByteArray avant = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", (appli.path() + "/web-test/cache").toUtf8());

    Editeur e;
    e.hote.appli = appli.path().toStdString() + "/";
    e.fenetre.maj_couleur();
    e.fenetre.previsualisation();
    // Restored before the checks, because a failing check returns from the test and would
    // otherwise leave the variable changed.
    qputenv("XDG_CACHE_HOME", avant);
    QVERIFY(e.ouverts.isEmpty());
    QVERIFY(e.hote.message.contains(appli.path() + "/web-test/"));
    QCOMPARE(e.hote.couleurs.couleur_fond_html, std::string("C0C0C0"));
    QVERIFY(e.fenetre.editeur_couleur_pret());
  }
};

}  // namespace galerion

GALERION_QTEST_MAIN(galerion::TestFcouleur)
#include "fcouleur_test.moc"
