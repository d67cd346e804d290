// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up values, data.ini, the control rules and the folder choice.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include "app/apercu_fond.h"
#include "app/choix_dossier.h"
#include "app/couleur_qt.h"
#include "app/traductions.h"
#include "colour/conversion_couleurs.h"
#include "generator/formats_pages.h"
#include "generator/page_templates.h"
#include "outils_test.h"
#include "tests/qtest_principal.h"

using namespace galerion;
using namespace galerion::test;

namespace {
// The addresses shown in Text1 and Text2 when data.ini gives none for them (see
// data_ini_lu_au_demarrage).
const QString k_ftp1 = QStringLiteral("ftp://ftp.mon-site.fr/repertoire1/");
const QString k_ftp2 = QStringLiteral("ftp://ftp.mon-site.fr/repertoire2/");
}  // namespace

namespace {
// Judged loosely on the label's WindowText colour: strongly red, with little green and blue.
// 0xC01010 passes; 0x808080 or black does not.
bool en_rouge(const QLabel* l) {
  const QColor c = l->palette().color(QPalette::WindowText);
  return c.red() >= 0xA0 && c.green() < 0x40 && c.blue() < 0x40;
}
}  // namespace

// Each test starts from a window opened on a fresh data.ini in appli_ (init), with HOME set to
// maison_ for the whole run. cleanup closes the window, which saves, so the next init removes
// data.ini again.
class FenetreTest : public QObject {
  Q_OBJECT

 private:
  // The program folder given to ouvrir_fenetre. data.ini and aide.htm are read here, and it is
  // shared by every test of the run.
  QTemporaryDir appli_;
  QTemporaryDir maison_;  // HOME, with its pictures folder "Images"
  // Filled through ouvrir_fenetre. The tests read its signales, questions and ouverts lists, and
  // set texte, ouverture and echec_differe before acting.
  Journal journal_;
  std::unique_ptr<FenetrePrincipale> f_;

  QString chemin(const QString& nom) const { return appli_.filePath(nom); }
  // The old window goes first, so nothing it emits while closing lands in the new journal. The new
  // window reads data.ini again, which is how the tests see what closing saved.
  void rouvrir() {
    f_.reset();
    journal_ = Journal{};
    f_ = ouvrir_fenetre(appli_.path(), journal_);
  }

 private slots:
  // user-dirs.dirs places the pictures folder at $HOME/Images. XDG_CONFIG_HOME is unset so that
  // file is looked up under maison_/.config.
  void initTestCase() {
    QVERIFY(maison_.isValid());
    qputenv("HOME", maison_.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(QDir(maison_.path()).mkpath("Images"));
    QVERIFY(QDir(maison_.path()).mkpath(".config"));
    ecrire_fichier(maison_.filePath(".config/user-dirs.dirs"),
                   "XDG_PICTURES_DIR=\"$HOME/Images\"\n");
  }

  void init() {
    QVERIFY(appli_.isValid());
    // Closing the previous window wrote data.ini; removing it makes every test start from the
    // program's defaults.
    QFile::remove(chemin("data.ini"));
    rouvrir();
  }
  void cleanup() { f_.reset(); }

  void valeurs_au_demarrage_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("propriete");
    QTest::addColumn<QVariant>("attendu");
    // Each row is named "object.property", for instance "Check7.checked".
    auto ligne = [](const char* nom, const char* propriete, const QVariant& attendu) {
      QTest::addRow("%s.%s", nom, propriete)
          << QString::fromLatin1(nom) << QByteArray(propriete) << attendu;
    };
    const QString accueil = QString::fromUtf8("Faites vos choix ! (dans l'ordre si possible)");
    ligne("galerion", "windowTitle",
          QString::fromUtf8("Galerion – générateur d'albums photo pour le Web"));
    ligne("Titre_album", "text", QString::fromUtf8("Mes dernières vacances"));
    ligne("Option1_0", "checked", true);
    ligne("Option1_1", "checked", false);
    ligne("Check7", "checked", false);
    ligne("Text5", "text", "4");
    ligne("diaporama", "checked", false);
    ligne("Text6", "text", "4");
    ligne("Text3", "text", " TITRE");
    ligne("Option2_9", "checked", true);
    ligne("Option2_10", "text", QString::fromUtf8("couleurs personnalisées"));
    ligne("photo_titre", "checked", true);
    ligne("photo_commentaire", "checked", true);
    ligne("Photo_date", "checked", true);
    ligne("titres_diaporama", "checked", true);
    ligne("Option3_2", "checked", true);
    ligne("Option3_3", "text", "son.mid");
    ligne("Check3", "checked", true);
    ligne("Check4", "checked", true);
    ligne("Check5", "checked", false);
    ligne("Text1", "enabled", false);
    ligne("Check6", "text",
          QString::fromUtf8("inclure un lien pour le téléchargement d'une meilleure résolution"));
    ligne("Text2", "enabled", false);
    ligne("Check1", "checked", true);
    ligne("Check2", "checked", true);
    ligne("Label1", "text", accueil);
    ligne("lancer", "enabled", false);
    ligne("lancer", "text", QString::fromUtf8("Lancer la réalisation des pages"));
    ligne("quitter", "text", "&Quitter");
    ligne("avancement", "visible", false);
    ligne("arreter", "visible", false);
    ligne("son_choisi", "text", "aucun son");
  }
  void valeurs_au_demarrage() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, propriete);
    QFETCH(QVariant, attendu);
    // The window itself is looked up by the name "galerion"; every other entry by its object name
    // among the window's children.
    const QObject* o = nom == "galerion" ? f_.get() : f_->findChild<QObject*>(nom);
    QVERIFY2(o != nullptr, qPrintable(nom));
    // QVariant comparison also checks the type, so a line edit's text must be the string "4", not
    // the number 4.
    QCOMPARE(o->property(propriete.constData()), attendu);
  }

  // With no data.ini, Dir1 opens on the pictures folder and Dir2 on the home folder, both with a
  // trailing "/".
  void dossiers_au_demarrage_images_et_maison() {
    // Never the program folder: an installed one cannot be written.
    const QString images = QString::fromStdString(avec_barre(maison_.filePath("Images")));
    const QString maison = QString::fromStdString(avec_barre(maison_.path()));
    QCOMPARE(controle<ListeDossiers>(f_.get(), "Dir1")->dossier(), images);
    QCOMPARE(controle<ListeDossiers>(f_.get(), "Dir2")->dossier(), maison);
    QCOMPARE(controle<QLabel>(f_.get(), "Label8")->text(), images);
    QCOMPARE(controle<QLabel>(f_.get(), "Label6")->text(), maison);
    QCOMPARE(f_->reglages().Dir2, maison.toStdString());
    // Centred on the screen and within it (scripts/screenshot checks a 1024 × 768 screen).
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(ecran.contains(f_->frameGeometry()));
    // A tolerance of 6 pixels, as a Manhattan distance, leaves room for the rounding of odd sizes.
    QVERIFY((f_->frameGeometry().center() - ecran.center()).manhattanLength() <= 6);
  }

  void data_ini_lu_au_demarrage_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    // 6 + 60 + 5 characters. The row checks that an address this long is read back whole.
    const QString longue = QStringLiteral("ftp://") + QString(60, 'a') + QStringLiteral("/rep/");
    // A null QByteArray means no data.ini is written at all (see the isNull test below). That
    // differs from an empty file.
    QTest::newRow("pas de fichier") << QByteArray() << k_ftp1 << k_ftp2;
    // An empty value is kept empty; it does not fall back to the default address.
    QTest::newRow("valeur vide gardée vide")
        << QByteArray("[data]\r\nreper_ftp1=\r\nreper_ftp2=ftp://b/\r\n") << QString()
        << "ftp://b/";
    QTest::newRow("section absente")
        << QByteArray("[autre]\r\nreper_ftp1=x\r\n") << k_ftp1 << k_ftp2;
    QTest::newRow("adresse de 70 caractères entière")
        << ("[data]\r\nreper_ftp1=" + longue.toLatin1() + "\r\n") << longue << k_ftp2;
    // The single byte 0xE9 is é in Windows-1252, and the row expects it read as such, giving the
    // UTF-8 "été".
    QTest::newRow("Windows-1252") << QByteArray("[data]\r\nreper_ftp2=ftp://h/\xE9t\xE9/\r\n")
                                  << k_ftp1 << QString::fromUtf8("ftp://h/été/");
  }
  void data_ini_lu_au_demarrage() {
    QFETCH(QByteArray, contenu);
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    if (!contenu.isNull()) ecrire_fichier(chemin("data.ini"), contenu);
    rouvrir();
    QCOMPARE(controle<QLineEdit>(f_.get(), "Text1")->text(), text1);
    QCOMPARE(controle<QLineEdit>(f_.get(), "Text2")->text(), text2);
  }

  // Keys and sections the program does not own must survive the save. The FTP keys are written
  // into the existing [data] section, after its other keys.
  void quitter_ecrit_data_ini_et_garde_le_reste() {
    ecrire_fichier(chemin("data.ini"), "[fenetre]\r\nx=1\r\n[data]\r\nautre=2\r\n");
    rouvrir();
    // 6 + 64 + 1 = 71 characters, asserted so the value's length cannot drift unnoticed.
    const QString longue = QStringLiteral("ftp://") + QString(64, 'b') + QStringLiteral("/");
    QCOMPARE(longue.size(), 71);
    controle<QLineEdit>(f_.get(), "Text1")->setText(longue);
    controle<QLineEdit>(f_.get(), "Text2")->clear();
    QSignalSpy fermee(f_.get(), &FenetrePrincipale::fermee);
    // Alt+Q, the button's access key.
    QApplication::setActiveWindow(f_.get());
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    QTest::keyClick(f_.get(), Qt::Key_Q, Qt::AltModifier);
    QTRY_COMPARE(fermee.count(), 1);
    QVERIFY(!f_->isVisible());
    // The FTP keys where they always were, the album's choices in a section of their own.
    const QByteArray ecrit = lire_fichier(chemin("data.ini"));
    // The exact bytes are checked, CRLF line ends included. [album] comes after [data], and the
    // empty Text2 is saved as an empty value.
    QVERIFY2(ecrit.startsWith("[fenetre]\r\nx=1\r\n[data]\r\nautre=2\r\nreper_ftp1=" +
                              longue.toLatin1() + "\r\nreper_ftp2=\r\n[album]\r\n"),
             ecrit.constData());

    // The next start shows them as saved: the long one whole, the empty one empty.
    rouvrir();
    QCOMPARE(controle<QLineEdit>(f_.get(), "Text1")->text(), longue);
    QCOMPARE(controle<QLineEdit>(f_.get(), "Text2")->text(), QString());
  }

  void fermeture_enregistre_tout_l_album_data() {
    QTest::addColumn<QString>("fermeture");
    QTest::newRow("bouton Quitter") << "quitter";
    QTest::newRow("barre de titre") << "barre";
  }
  // Both ways of closing, the Quit button and the title bar, must save every choice of the album.
  void fermeture_enregistre_tout_l_album() {
    QFETCH(QString, fermeture);
    QTemporaryDir photos;
    QTemporaryDir web;
    ecrire_fichier(photos.filePath("a.jpg"), "x");
    const QString son = appli_.filePath("valse.mid");
    ecrire_fichier(son, "MThd");

    auto* f = f_.get();
    QVERIFY(controle<ListeDossiers>(f, "Dir1")->aller_a(photos.path()));
    QVERIFY(controle<ListeDossiers>(f, "Dir2")->aller_a(web.path()));
    controle<QLineEdit>(f, "Titre_album")->setText(QString::fromUtf8("Été à l'île"));
    cliquer(controle<QRadioButton>(f, "Option1_2"));
    cliquer(controle<QCheckBox>(f, "diaporama"));
    cliquer(controle<QCheckBox>(f, "Check7"));
    controle<QLineEdit>(f, "Text5")->setText("12");
    controle<QLineEdit>(f, "Text6")->setText("7.5");
    for (const char* nom : {"photo_commentaire", "titres_diaporama", "Check3", "Check5", "Check6",
                            "Check1", "Check2"}) {
      // Each click flips a box from its start-up value (see valeurs_au_demarrage).
      // photo_commentaire, titres_diaporama, Check3 and Check1 end off; Check5 and Check6 end on.
      cliquer(controle<QCheckBox>(f, nom));  // Check2 stays off in a build without addresses
    }
    controle<QLineEdit>(f, "Text1")->setText("ftp://a/");
    controle<QLineEdit>(f, "Text2")->setText(QString::fromUtf8("ftp://b/été/"));
    controle<QRadioButton>(f, "Option3_3")->setChecked(true);
    // The preset is applied after the other choices. The scheme is then edited directly, and
    // `avant` keeps a copy to compare with after the restart.
    cliquer(controle<QRadioButton>(f, "Option2_3"));  // a preset: plain colours, no image
    ColourScheme& s = f->schema();
    s.taille_titre = " 5";
    s.fichier_mid = son.toStdString();
    const ColourScheme avant = s;
    QVERIFY(!avant.fond_image);

    QSignalSpy fermee(f, &FenetrePrincipale::fermee);
    if (fermeture == "quitter") {
      QTest::mouseClick(controle<QPushButton>(f, "quitter"), Qt::LeftButton);
    } else {
      QVERIFY(f->close());
    }
    // No wait here: both closings are expected to emit fermee before returning.
    QCOMPARE(fermee.count(), 1);
    // UTF-8 on disk.
    QVERIFY(lire_fichier(chemin("data.ini")).contains("Titre_album=\xC3\x89t\xC3\xA9"));

    rouvrir();
    f = f_.get();
    const AlbumSettings r = f->reglages();
    QCOMPARE(r.Dir1, avec_barre(photos.path()));
    QCOMPARE(r.Dir2, avec_barre(web.path()));
    QVERIFY(controle<QPushButton>(f, "lancer")->isEnabled());
    QCOMPARE(QString::fromStdString(r.Titre_album), QString::fromUtf8("Été à l'île"));
    QCOMPARE(r.Option1, 2);
    QVERIFY(r.diaporama && r.Check7);
    QCOMPARE(r.Text5, std::string("12"));
    // The restored Check7 also restores its rule: Text5 stays disabled.
    QVERIFY(!controle<QLineEdit>(f, "Text5")->isEnabled());  // Check7 ticked
    QCOMPARE(r.Text6, std::string("7.5"));
    QVERIFY(r.photo_titre && !r.photo_commentaire && r.Photo_date && !r.titres_diaporama);
    QVERIFY(!r.Check3 && r.Check4 && r.Check5 && r.Check6 && !r.Check1);
    // Check2 was clicked from its default. The expected saved value is tied to
    // liens_auteur_disponibles().
    QCOMPARE(r.Check2, !liens_auteur_disponibles());
    QVERIFY(controle<QLineEdit>(f, "Text1")->isEnabled());
    QCOMPARE(r.Text1, std::string("ftp://a/"));
    QCOMPARE(QString::fromStdString(r.Text2), QString::fromUtf8("ftp://b/été/"));
    QCOMPARE(r.Option3, 3);
    QVERIFY(controle<QRadioButton>(f, "Option2_3")->isChecked());
    QCOMPARE(r.couleurs.couleur_fond_html, avant.couleur_fond_html);
    QCOMPARE(r.couleurs.couleur_texte_html, avant.couleur_texte_html);
    QCOMPARE(r.couleurs.taille_titre, std::string(" 5"));
    QCOMPARE(r.couleurs.fond_image, false);
    QCOMPARE(r.couleurs.fichier_mid, son.toStdString());
    QCOMPARE(controle<QLabel>(f, "son_choisi")->text(), QStringLiteral("valse.mid"));
    // The previews show the restored colours.
    const QColor fond = couleur_qt(valeur_fenetre_html(avant.couleur_fond_html));
    QCOMPARE(controle<QLineEdit>(f, "Text3")->palette().color(QPalette::Base), fond);
    QCOMPARE(controle<ApercuFond>(f, "Picture2")->fond(), fond);
  }

  // Values that cannot be used: a format out of range, a non-boolean Check7, numbers out of range
  // or with letters, an unknown colour, an MP3 that does not exist, and Dir2 set to the program
  // folder.
  void valeurs_sans_sens_reviennent_aux_defauts() {
    ecrire_fichier(chemin("data.ini"),
                   "[album]\r\nDir1=/nulle/part/\r\nDir2=" + appli_.path().toUtf8() +
                       "/\r\nOption1=7\r\nCheck7=oui\r\nText5=99\r\nText6=2x9z\r\n"
                       "couleur_fond_html=XYZ\r\nfichier_mp3=/nulle/part.mp3\r\nOption3=1\r\n");
    rouvrir();
    const AlbumSettings r = f_->reglages();
    const AlbumSettings d;
    // A folder gone: the pictures folder; the program folder: never.
    QCOMPARE(r.Dir1, avec_barre(maison_.filePath("Images")));
    QCOMPARE(r.Dir2, avec_barre(maison_.path()));
    QCOMPARE(r.Option1, d.Option1);
    QCOMPARE(r.Check7, d.Check7);
    // 99 is brought down to 32, the same ceiling saisie_des_nombres shows for 40.
    QCOMPARE(r.Text5, std::string("32"));
    // The row expects "2", not the default "4" shown at start-up.
    QCOMPARE(r.Text6, std::string("2"));
    QCOMPARE(r.couleurs.couleur_fond_html, d.couleurs.couleur_fond_html);
    QCOMPARE(r.couleurs.fichier_mp3, std::string());
    QCOMPARE(r.Option3, 1);
    // All this correction happens silently: no message at start-up.
    QVERIFY(journal_.signales.isEmpty());
  }

  // Each row clicks the listed buttons in order, then checks Text5, Check7 and diaporama, and the
  // chosen format. Option1_1 ("Sans cadre") forces Text5 to 8 and turns both boxes off and
  // disables them.
  void regle_du_format_data() {
    QTest::addColumn<QStringList>("clics");
    QTest::addColumn<QString>("text5");
    QTest::addColumn<bool>("text5_actif");
    QTest::addColumn<bool>("check7_coche");
    QTest::addColumn<bool>("check7_actif");
    QTest::addColumn<bool>("diaporama_coche");
    QTest::addColumn<bool>("diaporama_actif");
    QTest::addColumn<int>("format");
    QTest::newRow("sans cadre après Check7 et diaporama")
        << QStringList{"Check7", "diaporama", "Option1_1"} << "8" << false << false << false
        << false << false << 1;
    // Back to frames: the owner's choices as they were before "Sans cadre".
    QTest::newRow("retour aux cadres: réactivés, choix rendus")
        << QStringList{"Check7", "Option1_1", "Option1_0"} << "4" << true << true << true << false
        << true << 0;
    // A second click on the already-checked Option1_1 changes nothing. Option1_2 then brings back
    // diaporama as it was before "Sans cadre".
    QTest::newRow("retour par les deux: diaporama rendu")
        << QStringList{"diaporama", "Option1_1", "Option1_1", "Option1_2"} << "4" << true << false
        << true << true << true << 2;
    QTest::newRow("les deux") << QStringList{"Option1_2"} << "4" << true << false << true << false
                              << true << 2;
    // Choosing a frame format enables Text5, whatever Check7.
    QTest::newRow("Check7 coché puis les deux: Text5 rallumé")
        << QStringList{"Check7", "Option1_2"} << "4" << true << true << true << false << true << 2;
  }
  void regle_du_format() {
    QFETCH(QStringList, clics);
    // Text5 is set to "4" first, so the rows' expected text does not depend on its start-up value.
    controle<QLineEdit>(f_.get(), "Text5")->setText("4");
    for (const QString& nom : clics) {
      cliquer(controle<QAbstractButton>(f_.get(), nom.toLatin1().constData()));
    }
    QFETCH(QString, text5);
    QFETCH(bool, text5_actif);
    QFETCH(bool, check7_coche);
    QFETCH(bool, check7_actif);
    QFETCH(bool, diaporama_coche);
    QFETCH(bool, diaporama_actif);
    QFETCH(int, format);
    const auto* t5 = controle<QLineEdit>(f_.get(), "Text5");
    QCOMPARE(t5->text(), text5);
    QCOMPARE(t5->isEnabled(), text5_actif);
    QCOMPARE(controle<QLabel>(f_.get(), "Label12")->isEnabled(), check7_actif);
    QCOMPARE(controle<QCheckBox>(f_.get(), "Check7")->isChecked(), check7_coche);
    QCOMPARE(controle<QCheckBox>(f_.get(), "Check7")->isEnabled(), check7_actif);
    QCOMPARE(controle<QCheckBox>(f_.get(), "diaporama")->isChecked(), diaporama_coche);
    QCOMPARE(controle<QCheckBox>(f_.get(), "diaporama")->isEnabled(), diaporama_actif);
    QCOMPARE(f_->reglages().Option1, format);
    // After any of these clicks, the welcome message in Label1 is gone.
    QCOMPARE(controle<QLabel>(f_.get(), "Label1")->text(), QString());
  }

  // The owner's frame choices are kept while "Sans cadre" is chosen, across a restart too.
  void sans_cadre_garde_les_choix_a_la_fermeture() {
    cliquer(controle<QCheckBox>(f_.get(), "diaporama"));
    cliquer(controle<QCheckBox>(f_.get(), "Check7"));
    controle<QLineEdit>(f_.get(), "Text5")->setText("12");
    cliquer(controle<QRadioButton>(f_.get(), "Option1_1"));
    // "Sans cadre" shows 8, whatever was typed.
    QCOMPARE(controle<QLineEdit>(f_.get(), "Text5")->text(), QStringLiteral("8"));
    QVERIFY(f_->close());
    rouvrir();
    QVERIFY(controle<QRadioButton>(f_.get(), "Option1_1")->isChecked());
    QCOMPARE(controle<QLineEdit>(f_.get(), "Text5")->text(), QStringLiteral("8"));
    QVERIFY(!controle<QCheckBox>(f_.get(), "Check7")->isChecked());
    QVERIFY(!controle<QCheckBox>(f_.get(), "diaporama")->isChecked());
    cliquer(controle<QRadioButton>(f_.get(), "Option1_0"));
    // 12, Check7 and diaporama come back after the restart, so the choices held during "Sans
    // cadre" were saved with it.
    QCOMPARE(controle<QLineEdit>(f_.get(), "Text5")->text(), QStringLiteral("12"));
    QVERIFY(controle<QCheckBox>(f_.get(), "Check7")->isChecked());
    QVERIFY(controle<QCheckBox>(f_.get(), "diaporama")->isChecked());
  }

  void format_adaptatif() {
    auto* adaptatif = controle<QCheckBox>(f_.get(), "adaptatif");
    auto* seul = controle<QCheckBox>(f_.get(), "adaptatif_seul");
    QCOMPARE(adaptatif->text(), QString::fromUtf8("Adaptatif (téléphone, tablette, ordinateur)"));
    QVERIFY(!seul->isEnabled());
    cliquer(controle<QAbstractButton>(f_.get(), "Option1_2"));
    cliquer(adaptatif);
    QVERIFY(seul->isEnabled());
    QVERIFY(f_->reglages().adaptatif);
    QCOMPARE(f_->reglages().Option1, 2);
    // Ticked alongside a classic format, the adaptive one leaves formats_classiques true.
    QVERIFY(formats_classiques(f_->reglages()));
    // Alone: the other formats' choices have no effect and are off, the frame options too.
    cliquer(seul);
    QVERIFY(!formats_classiques(f_->reglages()));
    for (const char* nom : {"Option1_0", "Option1_1", "Option1_2", "Check7", "diaporama"}) {
      QVERIFY2(!controle<QWidget>(f_.get(), nom)->isEnabled(), nom);
    }
    // Unticking the format brings them back, and "seul" then means nothing.
    cliquer(adaptatif);
    QVERIFY(!seul->isEnabled());
    QVERIFY(formats_classiques(f_->reglages()));
    for (const char* nom : {"Option1_0", "Option1_2", "Check7", "diaporama"}) {
      QVERIFY2(controle<QWidget>(f_.get(), nom)->isEnabled(), nom);
    }
  }

  // Each row erases the box, types `tape`, checks the uncorrected `pendant`, then ends with Return
  // or a change of focus. It then checks the corrected value and whether Label1 tells it.
  void saisie_des_nombres_data() {
    QTest::addColumn<QString>("boite");
    QTest::addColumn<QString>("tape");  // after erasing the box
    QTest::addColumn<QString>("pendant");
    QTest::addColumn<QString>("fin");  // "entree" or "focus"
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<bool>("message");
    auto ligne = [](const char* nom, const char* boite, const char* tape, const char* pendant,
                    const char* fin, const char* attendu, bool message) {
      QTest::newRow(nom) << boite << QString::fromUtf8(tape) << QString::fromUtf8(pendant) << fin
                         << attendu << message;
    };
    // Erasing no longer snaps the box to 2: erase and type 4 gives 4, not 24.
    ligne("durée effacée puis 4", "Text6", "4", "4", "entree", "4", false);
    // Letters are refused as they are typed, so "2x9z" reads "29" and is kept.
    ligne("durée: lettres refusées", "Text6", "2x9z", "29", "entree", "29", false);
    ligne("durée 1 devient 2, dit", "Text6", "1", "1", "entree", "2", true);
    // Leaving the box, like Return, corrects the value: 75 is above the 60 ceiling.
    ligne("durée 75 devient 60, dit", "Text6", "75", "75", "focus", "60", true);
    // The duration takes a decimal: the comma typed becomes a point.
    ligne("durée 2,5 avec un point", "Text6", "2,5", "2,5", "entree", "2.5", false);
    ligne("durée vide devient 2, dit", "Text6", "", "", "focus", "2", true);
    ligne("miniatures 40 devient 32, dit", "Text5", "40", "40", "entree", "32", true);
    ligne("miniatures: lettres refusées", "Text5", "a1b2", "12", "focus", "12", false);
    // The thumbnail count is a whole number: the comma is refused and "25" remains.
    ligne("miniatures 2,5 refusé", "Text5", "2,5", "25", "entree", "25", false);
    ligne("miniatures vide devient 4, dit", "Text5", "", "", "entree", "4", true);
  }
  void saisie_des_nombres() {
    QFETCH(QString, boite);
    QFETCH(QString, tape);
    QFETCH(QString, pendant);
    QFETCH(QString, fin);
    QFETCH(QString, attendu);
    QFETCH(bool, message);
    // Key events reach the box only once the window is active and the box has focus.
    QApplication::setActiveWindow(f_.get());
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    auto* zone = controle<QLineEdit>(f_.get(), boite.toLatin1().constData());
    zone->setFocus();
    QTRY_VERIFY(zone->hasFocus());
    zone->selectAll();
    // Backspace on the selection empties the box. The next check makes sure nothing refills it.
    QTest::keyClick(zone, Qt::Key_Backspace);
    QCOMPARE(zone->text(), QString());
    QTest::keyClicks(zone, tape);
    QCOMPARE(zone->text(), pendant);  // nothing corrected while typing
    // The message line is cleared first, so the check below sees only what the correction said.
    f_->afficher_message({});
    if (fin == "entree") {
      QTest::keyClick(zone, Qt::Key_Return);
    } else {
      controle<QLineEdit>(f_.get(), "Titre_album")->setFocus();
      QTRY_VERIFY(!zone->hasFocus());
    }
    QCOMPARE(zone->text(), attendu);
    const QString dit = controle<QLabel>(f_.get(), "Label1")->text();
    QCOMPARE(!dit.isEmpty(), message);
    // The message names the corrected value, for example "60".
    if (message) QVERIFY2(dit.contains(attendu), qPrintable(dit));
  }

  // Each row clicks a box with a message shown, and checks that the box flips, whether the message
  // is cleared and, when given, the state of the control it rules.
  void regles_des_cases_data() {
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("cible");  // control enabled by the box, or empty
    QTest::addColumn<bool>("cible_active");
    QTest::addColumn<bool>("message_efface");
    QTest::newRow("Check5 active Text1") << "Check5"
                                         << "Text1" << true << true;
    QTest::newRow("Check6 active Text2") << "Check6"
                                         << "Text2" << true << true;
    // Check7 disables Text5 and, unlike the others, leaves the message in place.
    QTest::newRow("Check7 éteint Text5, message gardé") << "Check7"
                                                        << "Text5" << false << false;
    QTest::newRow("Check1 efface le message") << "Check1"
                                              << "" << false << true;
    QTest::newRow("Check4 efface le message") << "Check4"
                                              << "" << false << true;
  }
  void regles_des_cases() {
    QFETCH(QString, case_);
    QFETCH(QString, cible);
    QFETCH(bool, cible_active);
    QFETCH(bool, message_efface);
    auto* c = controle<QCheckBox>(f_.get(), case_.toLatin1().constData());
    // The start state is read rather than assumed, so the row holds whatever the box's default.
    const bool avant = c->isChecked();
    f_->afficher_message("message");
    cliquer(c);
    QCOMPARE(c->isChecked(), !avant);
    QCOMPARE(controle<QLabel>(f_.get(), "Label1")->text().isEmpty(), message_efface);
    if (cible.isEmpty()) return;
    auto* z = controle<QLineEdit>(f_.get(), cible.toLatin1().constData());
    QCOMPARE(z->isEnabled(), cible_active);
    // The second click checks the rule in the other direction.
    cliquer(c);  // and back
    QCOMPARE(z->isEnabled(), !cible_active);
  }

  void lancer_suit_le_dossier_des_photos() {
    QTemporaryDir photos;
    QTemporaryDir vide;
    // Not an image at all, yet counted as one photo below; notes.txt is not counted.
    ecrire_fichier(photos.filePath("vacances.jpg"), "pas vraiment une image");
    ecrire_fichier(photos.filePath("notes.txt"), "");
    auto* dir1 = controle<ListeDossiers>(f_.get(), "Dir1");
    auto* lancer = controle<QPushButton>(f_.get(), "lancer");

    QVERIFY(dir1->aller_a(photos.path()));
    QVERIFY(lancer->isEnabled());
    QCOMPARE(controle<QLabel>(f_.get(), "Label8")->text(),
             QString::fromStdString(avec_barre(photos.path())));
    // The count before the run: what a HEIC-only folder from a phone needs to see.
    QTRY_COMPARE(controle<QLabel>(f_.get(), "Label1")->text(),
                 QString::fromUtf8("1 photo trouvée."));
    // A HEIC by its content: its MOV below is a Live Photo's motion part.
    ecrire_fichier(photos.filePath("IMG_0001.HEIC"), QByteArray("\0\0\0\x14"
                                                                "ftypheic\0\0\0\0mif1",
                                                                20));
    // Leaving for the empty folder and coming back makes the window count the photos folder again.
    QVERIFY(dir1->aller_a(vide.path()));
    QVERIFY(dir1->aller_a(photos.path()));
    QTRY_COMPARE(controle<QLabel>(f_.get(), "Label1")->text(),
                 QString::fromUtf8("2 photos trouvées."));
    // The count of a folder left at once for an empty one never shows up late.
    QTemporaryDir autre;
    for (const char* nom : {"a.jpg", "b.jpg", "c.jpg"}) ecrire_fichier(autre.filePath(nom), "x");
    QVERIFY(dir1->aller_a(autre.path()));
    QVERIFY(dir1->aller_a(vide.path()));
    // The 400 ms leave time for a late count of `autre` to arrive. The label must stay empty and
    // the button disabled.
    QTest::qWait(400);
    QCOMPARE(controle<QLabel>(f_.get(), "Label1")->text(), QString());
    QVERIFY(!lancer->isEnabled());
    QVERIFY(dir1->aller_a(photos.path()));
    // Videos told by their content; a MOV named as a photo is a Live Photo's motion part,
    // counted apart until the box publishes it.
    // A film the reader opens: its movie box follows.
    const QByteArray qt(
        "\0\0\0\x14"
        "ftypqt  \0\0\0\0qt  \0\0\0\x08moov",
        28);
    // The length is explicit, as for the HEIC above, because of the NUL bytes.
    const QByteArray mp4("\0\0\0\x14" "ftypisom\0\0\0\0isom", 20);
    ecrire_fichier(photos.filePath("IMG_0001.MOV"), qt);
    ecrire_fichier(photos.filePath("plage.mp4"), mp4);
    // MP4 content under a .jpg name: told by content, it counts as a video.
    ecrire_fichier(photos.filePath("video.jpg"), mp4);
    QVERIFY(dir1->aller_a(vide.path()));
    QVERIFY(dir1->aller_a(photos.path()));
    // 2 photos: vacances.jpg and IMG_0001.HEIC. 2 videos: plage.mp4 and video.jpg. IMG_0001.MOV
    // shares its stem with IMG_0001.HEIC, so it is the Live Photo's motion part, held apart.
    QTRY_COMPARE(controle<QLabel>(f_.get(), "Label1")->text(),
                 QString::fromUtf8("2 photos et 2 vidéos trouvées. 1 vidéo de Live Photo n'est pas "
                                   "publiée (case « Publier aussi les vidéos des Live "
                                   "Photos »)."));
    // Ticking the box publishes the MOV too: 3 videos.
    cliquer(controle<QCheckBox>(f_.get(), "videos_live"));
    QTRY_COMPARE(controle<QLabel>(f_.get(), "Label1")->text(),
                 QString::fromUtf8("2 photos et 3 vidéos trouvées."));
    QVERIFY(f_->reglages().videos_live);

    // An empty folder disables the button and clears the count. It still becomes Dir1 in the
    // settings.
    QVERIFY(dir1->aller_a(vide.path()));
    QVERIFY(!lancer->isEnabled());
    QCOMPARE(controle<QLabel>(f_.get(), "Label1")->text(), QString());
    QCOMPARE(f_->reglages().Dir1, avec_barre(vide.path()));
  }

  // The photo list opens on the pictures folder's own folders, not on the home folder's.
  void les_photos_s_ouvrent_dans_images() {
    const QString images = maison_.filePath("Images");
    // The place list shows the pictures folder, with a trailing "/", and the tree's root index is
    // that folder itself.
    QCOMPARE(controle<ListeLieux>(f_.get(), "Drive1")->lieu(),
             QString::fromStdString(avec_barre(images)));
    auto* dir1 = controle<ListeDossiers>(f_.get(), "Dir1");
    const auto* modele = static_cast<QFileSystemModel*>(dir1->model());
    QCOMPARE(QDir::cleanPath(modele->filePath(dir1->rootIndex())), images);
    QCOMPARE(controle<ListeLieux>(f_.get(), "Drive1")->currentText(),
             QString::fromStdString(avec_barre(images)));
  }

  // A path typed or pasted into the field above the list, then Enter; what is not a folder
  // is refused, said, and the field shows the chosen folder again.
  void chemin_tape_ou_colle_data() {
    QTest::addColumn<QString>("tape");    // %1: a folder "Mes photos"; %U: its file:// address
    QTest::addColumn<QString>("choisi");  // %1, %M: the home folder; empty: refused
    QTest::newRow("chemin") << "%1"
                            << "%1";
    QTest::newRow("adresse file:// collée") << "%U"
                                            << "%1";
    QTest::newRow("entre guillemets") << "  '%1'  "
                                      << "%1";
    QTest::newRow("dossier personnel") << "~/Images"
                                       << "%M/Images";
    QTest::newRow("chemin relatif refusé") << "Mes photos" << QString();
    QTest::newRow("dossier absent refusé") << "%1/absent" << QString();
  }
  // The row's placeholders are filled from a fresh folder "Mes photos", whose space tests both
  // quoting and URL decoding.
  void chemin_tape_ou_colle() {
    QFETCH(QString, tape);
    QFETCH(QString, choisi);
    QTemporaryDir racine;
    QVERIFY(QDir(racine.path()).mkpath("Mes photos"));
    const QString dossier = racine.filePath("Mes photos");
    auto remplir = [&](QString t) {
      return t.replace("%1", dossier)
          .replace("%U", QUrl::fromLocalFile(dossier).toString(QUrl::FullyEncoded))
          .replace("%M", maison_.path());
    };
    auto* lieux = controle<ListeLieux>(f_.get(), "Drive2");
    auto* dir2 = controle<ListeDossiers>(f_.get(), "Dir2");
    const QString avant = dir2->dossier();
    QApplication::setActiveWindow(f_.get());
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    QLineEdit* champ = lieux->lineEdit();
    champ->setFocus();
    champ->selectAll();
    QTest::keyClicks(champ, remplir(tape));
    QTest::keyClick(champ, Qt::Key_Return);
    // Refused: exactly one message, Dir2 unchanged, and the field shows the previous folder again.
    if (choisi.isEmpty()) {
      QCOMPARE(dir2->dossier(), avant);
      QCOMPARE(journal_.signales.size(), 1);
      QCOMPARE(lieux->currentText(), avant);
      return;
    }
    const QString attendu = QString::fromStdString(avec_barre(remplir(choisi)));
    // A path accepted must not produce any message; the join shows them if it does.
    QVERIFY2(journal_.signales.isEmpty(), qPrintable(journal_.signales.join('\n')));
    QCOMPARE(dir2->dossier(), attendu);
    QCOMPARE(controle<QLabel>(f_.get(), "Label6")->text(), attendu);
    QCOMPARE(lieux->currentText(), attendu);
  }

  // Typed, then left without Enter: nothing chosen, the field shows the folder again.
  void chemin_tape_puis_abandonne() {
    auto* lieux = controle<ListeLieux>(f_.get(), "Drive2");
    const QString avant = controle<ListeDossiers>(f_.get(), "Dir2")->dossier();
    QApplication::setActiveWindow(f_.get());
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    lieux->lineEdit()->setFocus();
    QTest::keyClicks(lieux->lineEdit(), "/tmp");
    // Focus moves away without Enter, which must count as abandoning the typed text.
    controle<QLineEdit>(f_.get(), "Titre_album")->setFocus();
    // Retried until the field shows the previous folder again, as that may come after the focus
    // change is handled.
    QTRY_COMPARE(lieux->currentText(), avant);
    QCOMPARE(controle<ListeDossiers>(f_.get(), "Dir2")->dossier(), avant);
  }

  void un_lieu_choisi_devient_le_dossier() {
    auto* drive1 = controle<ListeLieux>(f_.get(), "Drive1");
    // The root entry is found by its item data "/".
    const int racine = drive1->findData(QStringLiteral("/"));
    QVERIFY(racine >= 0);
    f_->afficher_message("message");
    // activated is the signal for a user's choice; setCurrentIndex would not emit it, hence the
    // direct emit.
    emit drive1->activated(racine);  // as the user's choice in the list
    QCOMPARE(controle<ListeDossiers>(f_.get(), "Dir1")->dossier(), QStringLiteral("/"));
    QCOMPARE(controle<QLabel>(f_.get(), "Label8")->text(), QStringLiteral("/"));
    QCOMPARE(controle<QLabel>(f_.get(), "Label1")->text(), QString());
    // The output folder is another list.
    QCOMPARE(controle<ListeDossiers>(f_.get(), "Dir2")->dossier(),
             QString::fromStdString(avec_barre(maison_.path())));
  }

  // aller_a returns false for a missing folder. The choice and label stay as they were, with one
  // message naming the path.
  void dossier_illisible_refuse() {
    auto* dir2 = controle<ListeDossiers>(f_.get(), "Dir2");
    const QString avant = dir2->dossier();
    const QString absent = appli_.filePath("absent");
    QVERIFY(!dir2->aller_a(absent));
    QCOMPARE(dir2->dossier(), avant);
    QCOMPARE(controle<QLabel>(f_.get(), "Label6")->text(), avant);
    QCOMPARE(journal_.signales.size(), 1);
    QVERIFY2(journal_.signales[0].contains(absent), qPrintable(journal_.signales[0]));
  }

  void nouveau_dossier_du_site_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("cree");
    QTest::addRow("nom simple") << QString::fromUtf8("Été 2026") << true;
    // A null name stands for the question being cancelled: nothing made and no message (signales
    // stays 0 below).
    QTest::addRow("annulé") << QString() << false;
    // A name with "/" or ".." is refused with one message; the later check that "a" was not made
    // covers "a/b".
    QTest::addRow("avec une barre") << QStringLiteral("a/b") << false;
    QTest::addRow("parent") << QStringLiteral("..") << false;
  }
  void nouveau_dossier_du_site() {
    QFETCH(QString, nom);
    QFETCH(bool, cree);
    auto* dir2 = controle<ListeDossiers>(f_.get(), "Dir2");
    const QString avant = dir2->dossier();
    // texte is set before the click: it is the answer the single recorded question gets.
    journal_.texte = nom;
    cliquer(controle<QPushButton>(f_.get(), "nouveau_dossier"));
    QCOMPARE(journal_.questions.size(), 1);
    if (cree) {
      // The new folder is made inside the current Dir2 and becomes the choice, saved in the
      // settings.
      QCOMPARE(dir2->dossier(), avant + nom + "/");
      QVERIFY(QDir(avant + nom).exists());
      QCOMPARE(f_->reglages().Dir2, (avant + nom + "/").toStdString());
    } else {
      QCOMPARE(dir2->dossier(), avant);
      QCOMPARE(journal_.signales.size(), nom.isEmpty() ? 0 : 1);
      QVERIFY(!QDir(avant + "a").exists());
    }
  }

  void l_arbre_montre_le_dossier_choisi() {
    QTemporaryDir racine;
    QVERIFY(QDir(racine.path()).mkpath("a/b/photos"));
    auto* dir1 = controle<ListeDossiers>(f_.get(), "Dir1");
    const QString cible = racine.filePath("a/b/photos");
    QVERIFY(dir1->aller_a(cible));
    QTRY_COMPARE(QDir::cleanPath(
                     static_cast<QFileSystemModel*>(dir1->model())->filePath(dir1->currentIndex())),
                 cible);
    // The chosen folder's parent must be expanded for the folder to show in the tree.
    QTRY_VERIFY(dir1->isExpanded(dir1->currentIndex().parent()));

    // A click on another folder of the tree chooses it.
    const QModelIndex parent = dir1->currentIndex().parent();
    // visualRect is valid only for a row laid out in the view, which the expansion above ensures.
    const QRect r = dir1->visualRect(parent);
    QVERIFY(r.isValid());
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, r.center());
    // Clicking the parent row chooses "a/b", and Label8 follows the choice.
    QCOMPARE(dir1->dossier(), QString::fromStdString(avec_barre(racine.filePath("a/b"))));
    QCOMPARE(controle<QLabel>(f_.get(), "Label8")->text(), dir1->dossier());
  }

  // Without aide.htm, nothing is opened and one message gives the missing path. With the file, it
  // is handed over for opening.
  void aide_ouvre_aide_htm_ou_dit_qu_elle_manque() {
    QTest::mouseClick(controle<QPushButton>(f_.get(), "c_aide"), Qt::LeftButton);
    QVERIFY(journal_.ouverts.isEmpty());
    QCOMPARE(journal_.signales.size(), 1);
    QVERIFY2(journal_.signales[0].contains(chemin("aide.htm")), qPrintable(journal_.signales[0]));
    journal_.signales.clear();
    ecrire_fichier(chemin("aide.htm"), "<html></html>");
    QTest::mouseClick(controle<QPushButton>(f_.get(), "c_aide"), Qt::LeftButton);
    QCOMPARE(journal_.ouverts, QStringList{chemin("aide.htm")});
    // appli_ is shared by all tests, so the help page is removed to keep later tests from finding
    // it.
    QFile::remove(chemin("aide.htm"));
  }
  void l_arbre_garde_le_dossier_choisi_quand_des_dossiers_bougent() {
    QTemporaryDir racine;
    for (const char* d : {"a", "b", "c"}) QVERIFY(QDir(racine.path()).mkpath(d));
    auto* dir1 = controle<ListeDossiers>(f_.get(), "Dir1");
    auto* modele = static_cast<QFileSystemModel*>(dir1->model());
    const QString b = racine.filePath("b");
    // Three sibling folders, with "b" chosen; the spy then counts any change of choice caused by
    // the file system alone.
    QVERIFY(dir1->aller_a(b));
    QTRY_COMPARE(QDir::cleanPath(modele->filePath(dir1->currentIndex())), b);
    QSignalSpy change(dir1, &ListeDossiers::dossier_change);

    // The chosen folder vanishes: no neighbour is chosen in its place.
    QVERIFY(QDir(racine.path()).rmdir("b"));
    // The model sees removals asynchronously. QTRY waits for the index to go, and the 100 ms wait
    // lets any late signal arrive before the count is checked.
    QTRY_VERIFY(!modele->index(b).isValid());
    QTest::qWait(100);
    QCOMPARE(change.count(), 0);
    // The choice is kept as text even though its folder no longer exists.
    QCOMPARE(dir1->dossier(), QString::fromStdString(avec_barre(b)));
    QCOMPARE(controle<QLabel>(f_.get(), "Label8")->text(), dir1->dossier());

    // Made again: shown chosen again, still without a change of choice.
    QVERIFY(QDir(racine.path()).mkpath("b"));
    // Once "b" exists again, the tree shows it as current; the spy is checked again after the
    // neighbours move.
    QTRY_COMPARE(QDir::cleanPath(modele->filePath(dir1->currentIndex())), b);
    // A neighbour coming and going does not move the choice either.
    QVERIFY(QDir(racine.path()).mkpath("a0"));
    QVERIFY(QDir(racine.path()).rmdir("a"));
    QTRY_VERIFY(!modele->index(racine.filePath("a")).isValid());
    QTest::qWait(100);
    QCOMPARE(change.count(), 0);
    QCOMPARE(QDir::cleanPath(modele->filePath(dir1->currentIndex())), b);
  }

  // The desktop cannot open the page (no browser): said in the message line, in red, and in
  // a box, with the path; whether xdg-open fails at once or a moment later.
  void le_bureau_qui_n_ouvre_pas_est_dit_data() {
    QTest::addColumn<QString>("quoi");
    QTest::addColumn<bool>("differe");
    QTest::newRow("aide, à l'instant") << "aide" << false;
    QTest::newRow("aide, un moment après") << "aide" << true;
    QTest::newRow("prévisualisation, à l'instant") << "apercu" << false;
    QTest::newRow("prévisualisation, un moment après") << "apercu" << true;
  }
  void le_bureau_qui_n_ouvre_pas_est_dit() {
    QFETCH(QString, quoi);
    QFETCH(bool, differe);
    // With ouverture false, opening fails. echec_differe makes the failure come later, through the
    // callbacks held in echecs_a_venir.
    journal_.ouverture = false;
    journal_.echec_differe = differe;
    QString page;
    if (quoi == "aide") {
      page = chemin("aide.htm");
      ecrire_fichier(page, "<html></html>");
      QTest::mouseClick(controle<QPushButton>(f_.get(), "c_aide"), Qt::LeftButton);
    } else {
      page = chemin("web-test/index.html");
      QVERIFY(QDir(appli_.path()).mkpath("web-test"));
      ecrire_fichier(page, "<html></html>");
      // The preview is reached through the colour editor, which opens as the child "fcouleur".
      QTest::mouseClick(controle<QPushButton>(f_.get(), "choix_couleur"), Qt::LeftButton);
      auto* editeur = f_->findChild<QWidget*>("fcouleur");
      QTest::mouseClick(controle<QPushButton>(editeur, "Previsualisation"), Qt::LeftButton);
    }
    QCOMPARE(journal_.ouverts, QStringList{page});
    // An immediate failure is already told. A deferred one tells nothing until its callback runs.
    QCOMPARE(journal_.signales.size(), differe ? 0 : 1);
    // Running the pending failures now stands in for the moment xdg-open gives up.
    for (const auto& echec : journal_.echecs_a_venir) echec();
    QCOMPARE(journal_.signales.size(), 1);
    const QString dit = journal_.signales[0];
    // The message must give both the page's path and the reason k_raison_bureau.
    QVERIFY2(dit.contains(page) && dit.contains(k_raison_bureau), qPrintable(dit));
    const auto* ligne = controle<QLabel>(f_.get(), "Label1");
    QCOMPARE(ligne->text(), dit);
    QVERIFY(en_rouge(ligne));
    // appli_ is shared by all tests, so the page is removed.
    QFile::remove(page);
  }

  // Red is for what went wrong; what the program simply tells is not.
  void rouge_pour_ce_qui_ne_va_pas() {
    QTemporaryDir photos;
    ecrire_fichier(photos.filePath("a.jpg"), "x");
    const auto* ligne = controle<QLabel>(f_.get(), "Label1");
    QVERIFY(!ligne->text().isEmpty());
    QVERIFY(!en_rouge(ligne));  // the welcome
    // A missing folder is refused, and the message that says so is red.
    QVERIFY(!controle<ListeDossiers>(f_.get(), "Dir1")->aller_a(appli_.filePath("absent")));
    QVERIFY(en_rouge(ligne));
    QVERIFY(controle<ListeDossiers>(f_.get(), "Dir1")->aller_a(photos.path()));
    // The count comes asynchronously, hence the retry. Once shown, it is not red.
    QTRY_COMPARE(ligne->text(), QString::fromUtf8("1 photo trouvée."));
    QVERIFY(!en_rouge(ligne));
  }

  // "N - Titre", numbered from 1 in the order the user fills them.
  void titres_des_sections() {
    const char* const sections[] = {"Label15", "Label5",  "Label4", "Frame1",  "Label7",
                                    "Label17", "Label16", "Frame2", "Label11", "Frame_publication"};
    // A number, " - ", then an uppercase letter in any script, for example "3 - Présentation".
    const QRegularExpression forme(QStringLiteral("^(\\d+) - \\p{Lu}"));
    int n = 0;
    for (const char* nom : sections) {
      const QObject* o = f_->findChild<QObject*>(nom);
      QVERIFY2(o != nullptr, nom);
      // Labels carry their title in "text", group frames in "title".
      const QString titre =
          o->property(qobject_cast<const QLabel*>(o) ? "text" : "title").toString();
      const QRegularExpressionMatch m = forme.match(titre);
      QVERIFY2(m.hasMatch(), qPrintable(titre));
      // The sections are numbered 1, 2, 3… in the array's order, without a gap or repeat.
      QCOMPARE(m.captured(1).toInt(), ++n);
    }
  }

  void editeur_de_couleurs_centre_et_taille_vers_le_haut() {
    QTest::mouseClick(controle<QPushButton>(f_.get(), "choix_couleur"), Qt::LeftButton);
    auto* editeur = f_->findChild<QWidget*>("fcouleur");
    QVERIFY(editeur != nullptr);
    QTRY_VERIFY(editeur->isVisible());
    // The editor is centred on the main window, within 4 pixels (Manhattan distance).
    QVERIFY2(
        (editeur->frameGeometry().center() - f_->frameGeometry().center()).manhattanLength() <= 4,
        qPrintable(QStringLiteral("%1,%2").arg(editeur->x()).arg(editeur->y())));
    auto* taille = controle<QSlider>(editeur, "VScroll1");
    auto* plus = controle<QLabel>(editeur, "taille_plus");
    QCOMPARE(plus->text(), QStringLiteral("plus grand"));
    // The "plus grand" label sits above the slider (smaller y), matching the slider's maximum at
    // the top.
    QVERIFY(plus->mapTo(editeur, QPoint()).y() < taille->mapTo(editeur, QPoint()).y());
    // Up makes the title larger.
    taille->setValue(3);
    // Key_Up on a vertical slider raises its value by one step: 3 becomes 4.
    QTest::keyClick(taille, Qt::Key_Up);
    QCOMPARE(taille->value(), 4);
    // A vertical slider keeps its maximum at the top.
    QVERIFY(!taille->invertedAppearance());
    // The scheme keeps the size as a space and the number, here " 4".
    QCOMPARE(f_->schema().taille_titre, " " + std::to_string(taille->value()));
  }

  void textes_de_qt_en_francais() {
    // Qt's own dialogs must come up in French once the translations are installed.
    QVERIFY(installer_traductions_qt(*QCoreApplication::instance()));
    QMessageBox m(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    // remove('&') drops the access key marker, whose position may vary.
    QCOMPARE(m.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Oui"));
    QCOMPARE(m.button(QMessageBox::No)->text().remove('&'), QStringLiteral("Non"));
    QFileDialog d(nullptr, "t");
    // Only Qt's own dialog has child widgets to look up; a native one would not.
    d.setOption(QFileDialog::DontUseNativeDialog);
    auto* boutons = d.findChild<QDialogButtonBox*>();
    QVERIFY(boutons != nullptr);
    QCOMPARE(boutons->button(QDialogButtonBox::Cancel)->text().remove('&'),
             QStringLiteral("Annuler"));
    auto* nom = d.findChild<QLabel*>("fileNameLabel");
    QVERIFY(nom != nullptr);
    QVERIFY2(nom->text().remove('&').startsWith(QStringLiteral("Nom")), qPrintable(nom->text()));
  }
};

// The program's own main for this test object.
GALERION_QTEST_MAIN(FenetreTest)
#include "fenetre_test.moc"
