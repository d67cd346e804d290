// SPDX-License-Identifier: GPL-3.0-or-later
// A run started from the window: the controls it turns off and on, what it reports, its
// failure, closing the window during it, and the site it writes, which must be the one
// galerion-cli writes with the same choices.
#include <QCheckBox>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/choix_dossier.h"
#include "generator/generation_run.h"
#include "generator/page_templates.h"
#include "outils_test.h"
#include "tests/qtest_principal.h"

using namespace galerion;
using namespace galerion::test;

namespace {

constexpr int k_attente_ms = 240000;

// The controls a run turns off, and the ones it leaves alone.
const char* const k_eteints[] = {"quitter",
                                 "lancer",
                                 "Dir1",
                                 "Text5",
                                 "Dir2",
                                 "Titre_album",
                                 "choix_couleur",
                                 "choix_fond",
                                 "Choix_audio",
                                 "photo_titre",
                                 "photo_commentaire",
                                 "Photo_date",
                                 "titres_diaporama",
                                 "Check1",
                                 "Check2",
                                 "Check3",
                                 "Check4",
                                 "Check5",
                                 "Check6",
                                 "Check7",
                                 "diaporama",
                                 "Option1_0",
                                 "Option1_1",
                                 "Option1_2",
                                 "Text6"};
const char* const k_laisses[] = {"Drive1", "Drive2", "c_aide", "Option2_3", "Option3_0"};

// Copies a folder's files and subfolders.
void copier_dossier(const QString& source, const QString& cible, const QStringList& sauf) {
  QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString fichier = it.next();
    const QString relatif = QDir(source).relativeFilePath(fichier);
    if (sauf.contains(relatif)) continue;
    QDir().mkpath(QFileInfo(cible + "/" + relatif).path());
    QFile::copy(fichier, cible + "/" + relatif);
    QFile::setPermissions(cible + "/" + relatif, QFile::permissions(fichier));
  }
}

// Every file below a folder, by relative path.
QStringList fichiers(const QString& dossier) {
  QStringList liste;
  QDirIterator it(dossier, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) liste << QDir(dossier).relativeFilePath(it.next());
  liste.sort();
  return liste;
}

}  // namespace

class RealisationTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir appli_;  // a copy of the program folder
  QTemporaryDir photos_;
  QString dossier_photos_;
  Journal journal_;

  template <typename T = QWidget>
  T* c(FenetrePrincipale& f, const char* nom) {
    return controle<T>(&f, nom);
  }

  // After a run the launch button follows the photo folder; each test checks it.
  void verifier_actifs(FenetrePrincipale& f, bool actifs) {
    for (const char* nom : k_eteints) {
      if (actifs && std::string_view(nom) == "lancer") continue;
      // A build without the author's addresses keeps their box off.
      const bool attendu =
          actifs && (std::string_view(nom) != "Check2" || galerion::liens_auteur_disponibles());
      QVERIFY2(c(f, nom)->isEnabled() == attendu, nom);
    }
    for (const char* nom : k_laisses) QVERIFY2(c(f, nom)->isEnabled(), nom);
    QCOMPARE(c(f, "avancement")->isVisible(), !actifs);
    QCOMPARE(c(f, "arreter")->isVisible(), !actifs);
    QCOMPARE(c(f, "resume_fin")->isVisible(), actifs);
    // The launch button stays in its place, off during the run.
    QVERIFY(c(f, "lancer")->isVisible());
  }

  qsizetype nb_photos() const {
    return QDir(dossier_photos_)
        .entryList({"*.jpg", "*.JPG", "*.jpeg", "*.JPEG"}, QDir::Files)
        .size();
  }

 private slots:
  void initTestCase() {
    QVERIFY(appli_.isValid() && photos_.isValid());
    copier_dossier(QStringLiteral(GALERION_PROGRAM_DIR), appli_.path(),
                   {"galerion", "galerion-cli", "data.ini"});
    QVERIFY2(QFile::exists(appli_.filePath("cresizer")), "cresizer absent du programme");

    dossier_photos_ = QStringLiteral(GALERION_SOURCE_DIR "samples/photos");
    if (QDir(dossier_photos_).entryList({"*.jpg", "*.JPG", "*.jpeg"}, QDir::Files).isEmpty()) {
      // Without the sample album, three small photos do.
      dossier_photos_ = photos_.path();
      for (int i = 0; i < 3; ++i) {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 100, 200, 220));
        QVERIFY(image.save(photos_.filePath(QStringLiteral("photo%1.jpg").arg(i)), "JPG"));
      }
    }
  }

  void realisation_complete_comme_galerion_cli() {
    QTemporaryDir web_fenetre;
    QTemporaryDir web_cli;
    QTemporaryDir autres_photos;
    auto f = ouvrir_fenetre(appli_.path(), journal_);
    QVERIFY(c<ListeDossiers>(*f, "Dir1")->aller_a(dossier_photos_));
    QVERIFY(c<ListeDossiers>(*f, "Dir2")->aller_a(web_fenetre.path()));
    c<QLineEdit>(*f, "Titre_album")->setText(QString::fromUtf8("  Été à l'île  "));
    cliquer(c<QRadioButton>(*f, "Option1_2"));
    cliquer(c<QCheckBox>(*f, "diaporama"));
    cliquer(c<QCheckBox>(*f, "Check3"));
    cliquer(c<QCheckBox>(*f, "Check5"));
    c<QLineEdit>(*f, "Text1")->setText("ftp://ftp.exemple.fr/originaux/");
    c<QLineEdit>(*f, "Text5")->setText("2");
    c<QLineEdit>(*f, "Text6")->setText("5");
    c<QRadioButton>(*f, "Option3_1")->setChecked(true);

    QSignalSpy fin(f.get(), &FenetrePrincipale::realisation_terminee);
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);
    QVERIFY(f->realisation_en_cours());
    verifier_actifs(*f, false);
    // The run works on its snapshot: a folder changed meanwhile only serves the next run,
    // and does not re-enable the launch button during the run.
    QVERIFY(c<ListeDossiers>(*f, "Dir1")->aller_a(autres_photos.path()));
    QVERIFY(!c(*f, "lancer")->isEnabled());

    // One figure, the share done, in a bar as tall as a line of text.
    auto* barre = c<QProgressBar>(*f, "avancement");
    QTRY_VERIFY_WITH_TIMEOUT(barre->value() > 0, 20000);
    QVERIFY(barre->text().endsWith(QStringLiteral(" %")));
    QVERIFY(barre->height() < 3 * barre->fontMetrics().height());
    QVERIFY(fin.wait(k_attente_ms));
    QVERIFY(!f->realisation_en_cours());
    QCOMPARE(c<QLabel>(*f, "Label1")->text(), QString::fromUtf8(k_message_fin));
    QVERIFY2(journal_.signales.isEmpty(), qPrintable(journal_.signales.join('\n')));
    QCOMPARE(c<QLineEdit>(*f, "Text5")->text(), QStringLiteral("4"));
    verifier_actifs(*f, true);

    // The result: how many photos, and the site and its folder a click away.
    QCOMPARE(c<QLabel>(*f, "resume_titre")->text(),
             QString::fromUtf8("%1 photos publiées").arg(nb_photos()));
    QVERIFY(!c(*f, "resume_details")->isVisible());
    QTest::mouseClick(c<QPushButton>(*f, "voir_site"), Qt::LeftButton);
    QTest::mouseClick(c<QPushButton>(*f, "ouvrir_dossier"), Qt::LeftButton);
    const QString site = QString::fromStdString(avec_barre(web_fenetre.path()));
    QCOMPARE(journal_.ouverts, (QStringList{site + "index.html", site}));
    // The folder now chosen holds no photo.
    QVERIFY(!c(*f, "lancer")->isEnabled());

    QProcess cli;
    cli.start(QStringLiteral(GALERION_PROGRAM_DIR "galerion-cli"),
              {"--photos", dossier_photos_, "--web", web_cli.path(), "--titre",
               QString::fromUtf8("  Été à l'île  "), "--format", "les-deux", "--miniatures", "4",
               "--diaporama", "--duree", "5", "--son", "mp3", "--nom-minuscule", "--lien-original",
               "ftp://ftp.exemple.fr/originaux/"});
    QVERIFY(cli.waitForFinished(k_attente_ms));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());

    const QStringList de_la_fenetre = fichiers(web_fenetre.path());
    QCOMPARE(de_la_fenetre, fichiers(web_cli.path()));
    QVERIFY(de_la_fenetre.contains("index.html"));
    QVERIFY(de_la_fenetre.contains("page00.html"));
    QVERIFY(de_la_fenetre.contains("diaporama.php"));
    QVERIFY(de_la_fenetre.contains("son.mp3"));
    int textes = 0;
    for (const QString& nom : de_la_fenetre) {
      const QString ext = QFileInfo(nom).suffix().toLower();
      if (ext != "html" && ext != "php" && ext != "dat") continue;
      ++textes;
      const QByteArray a = lire_fichier(web_fenetre.filePath(nom));
      const QByteArray b = lire_fichier(web_cli.filePath(nom));
      QVERIFY2(a == b, qPrintable(nom));
    }
    QVERIFY(textes > 10);
  }

  void echec_montre_et_controles_rendus() {
    // A program folder without its delivered files: the run cannot copy the background.
    QTemporaryDir appli_vide;
    QTemporaryDir web;
    auto f = ouvrir_fenetre(appli_vide.path(), journal_);
    journal_ = Journal{};
    QVERIFY(c<ListeDossiers>(*f, "Dir1")->aller_a(dossier_photos_));
    QVERIFY(c<ListeDossiers>(*f, "Dir2")->aller_a(web.path()));
    cliquer(c<QRadioButton>(*f, "Option1_1"));

    QSignalSpy fin(f.get(), &FenetrePrincipale::realisation_terminee);
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);
    QVERIFY(fin.wait(k_attente_ms));

    const QString message = c<QLabel>(*f, "Label1")->text();
    QVERIFY(!message.isEmpty());
    QVERIFY(message != QString::fromUtf8(k_message_fin));
    QCOMPARE(journal_.signales, QStringList{message});
    QVERIFY(c(*f, "lancer")->isEnabled());
    QVERIFY(c(*f, "quitter")->isEnabled());
    QVERIFY(!c(*f, "avancement")->isVisible());
    // After a run Text5, Check7 and diaporama are on whatever the format, so a frameless
    // site can have a slideshow.
    QVERIFY(c(*f, "Check7")->isEnabled());
    QVERIFY(c(*f, "diaporama")->isEnabled());
    QVERIFY(c(*f, "Text5")->isEnabled());
    // The summary says why the run stopped; nothing to see.
    QVERIFY(c(*f, "resume_fin")->isVisible());
    QCOMPARE(c<QLabel>(*f, "resume_details")->text(), message);
    QVERIFY(!c(*f, "voir_site")->isEnabled());
    for (const char* nom : {"Titre_album", "Check1", "Check5", "Option1_0", "Text6", "Dir1"}) {
      QVERIFY2(c(*f, nom)->isEnabled(), nom);
    }
    // A slideshow ticked now, under "Sans cadre", is the owner's newest choice: going back to
    // frames keeps it rather than what was ticked before.
    cliquer(c<QCheckBox>(*f, "diaporama"));
    cliquer(c<QRadioButton>(*f, "Option1_0"));
    QVERIFY(c<QCheckBox>(*f, "diaporama")->isChecked());
  }

  void fermer_pendant_la_realisation_demande_et_arrete() {
    QTemporaryDir web;
    auto f = ouvrir_fenetre(appli_.path(), journal_);
    journal_ = Journal{};
    QVERIFY(c<ListeDossiers>(*f, "Dir1")->aller_a(dossier_photos_));
    QVERIFY(c<ListeDossiers>(*f, "Dir2")->aller_a(web.path()));
    QSignalSpy fermee(f.get(), &FenetrePrincipale::fermee);
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);

    journal_.reponse = false;
    QVERIFY(!f->close());
    QCOMPARE(journal_.questions.size(), 1);
    QVERIFY(f->realisation_en_cours());
    QVERIFY(f->isVisible());

    journal_.reponse = true;
    f->close();
    QCOMPARE(journal_.questions.size(), 2);
    QVERIFY(fermee.wait(k_attente_ms));
    QVERIFY(!f->realisation_en_cours());
    QVERIFY(!f->isVisible());
    // Closing says nothing more, and the album's choices are kept.
    QVERIFY(journal_.signales.isEmpty());
    QVERIFY(lire_fichier(appli_.filePath("data.ini")).contains("[album]"));
    QFile::remove(appli_.filePath("data.ini"));
  }

  void arreter_puis_relancer_complete_le_site() {
    QTemporaryDir web;
    auto f = ouvrir_fenetre(appli_.path(), journal_);
    journal_ = Journal{};
    QVERIFY(c<ListeDossiers>(*f, "Dir1")->aller_a(dossier_photos_));
    QVERIFY(c<ListeDossiers>(*f, "Dir2")->aller_a(web.path()));
    cliquer(c<QRadioButton>(*f, "Option1_2"));
    const QSize taille = f->size();
    QSignalSpy fin(f.get(), &FenetrePrincipale::realisation_terminee);
    // A double click on the launch button, as the desktop sends it, starts one run and stops
    // nothing.
    auto* lancer = c<QPushButton>(*f, "lancer");
    QTest::mouseDClick(f->windowHandle(), Qt::LeftButton, {},
                       lancer->mapTo(f.get(), lancer->rect().center()));
    QVERIFY(f->realisation_en_cours());
    auto* arreter = c<QPushButton>(*f, "arreter");
    QVERIFY(arreter->isVisible() && arreter->isEnabled());
    // Far from the launch button, which stays where it was, off.
    const QRect ici(arreter->mapTo(f.get(), QPoint()), arreter->size());
    QVERIFY(!ici.intersects(QRect(lancer->mapTo(f.get(), QPoint()), lancer->size())));
    QVERIFY(!lancer->isEnabled());
    QTest::mouseClick(arreter, Qt::LeftButton);
    QVERIFY(!arreter->isEnabled());
    QVERIFY(fin.wait(k_attente_ms));
    // A second click where the stop button was starts nothing.
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, ici.center());
    QVERIFY(!f->realisation_en_cours());
    QCOMPARE(f->size(), taille);

    // Stopped after the page under way: said in the summary, no alert.
    QVERIFY(journal_.signales.isEmpty());
    const QString pourquoi = c<QLabel>(*f, "resume_details")->text();
    QVERIFY2(pourquoi.contains(QString::fromUtf8("interrompue")), qPrintable(pourquoi));
    QVERIFY(!QFile::exists(web.filePath("titre.dat")));
    // Every page written is whole.
    for (const QString& nom : fichiers(web.path())) {
      if (!nom.endsWith(".html")) continue;
      const QByteArray page = lire_fichier(web.filePath(nom));
      QVERIFY2(page.endsWith("\r\n") && page.contains("</html>"), qPrintable(nom));
    }

    // The next run into the same folder asks nothing (it holds a site) and completes it.
    fin.clear();
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);
    QVERIFY(fin.wait(k_attente_ms));
    QVERIFY(journal_.questions.isEmpty());
    QCOMPARE(c<QLabel>(*f, "Label1")->text(), QString::fromUtf8(k_message_fin));
    QVERIFY(QFile::exists(web.filePath("titre.dat")));
    QVERIFY(QFile::exists(web.filePath("index.html")));
    QVERIFY(QFile::exists(web.filePath("page00.html")));
    QCOMPARE(QDir(web.filePath("jpeg")).entryList({"*.html"}, QDir::Files).size(), nb_photos());
    QCOMPARE(QDir(web.filePath("jpeg")).entryList({"*.JPG", "*.JPEG"}, QDir::Files).size(),
             nb_photos());
  }

  // "Voir le site" opens the adaptive album page when that format is made; a desktop that
  // cannot open the site's folder says so, with its path, even a moment later.
  void voir_le_site_et_son_dossier() {
    QTemporaryDir photos;
    QTemporaryDir web;
    for (int i = 0; i < 2; ++i) {
      QImage image(200, 150, QImage::Format_RGB32);
      image.fill(QColor::fromHsv(i * 120, 200, 220));
      QVERIFY(image.save(photos.filePath(QStringLiteral("p%1.jpg").arg(i)), "JPG"));
    }
    auto f = ouvrir_fenetre(appli_.path(), journal_);
    journal_ = Journal{};
    QVERIFY(c<ListeDossiers>(*f, "Dir1")->aller_a(photos.path()));
    QVERIFY(c<ListeDossiers>(*f, "Dir2")->aller_a(web.path()));
    cliquer(c<QCheckBox>(*f, "adaptatif"));
    QSignalSpy fin(f.get(), &FenetrePrincipale::realisation_terminee);
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);
    QVERIFY(fin.wait(k_attente_ms));
    const QString site = QString::fromStdString(avec_barre(web.path()));
    QVERIFY(c(*f, "voir_site")->isEnabled());
    QTest::mouseClick(c<QPushButton>(*f, "voir_site"), Qt::LeftButton);
    QCOMPARE(journal_.ouverts, QStringList{site + "album.html"});

    journal_.ouverture = false;
    journal_.echec_differe = true;
    QTest::mouseClick(c<QPushButton>(*f, "ouvrir_dossier"), Qt::LeftButton);
    QCOMPARE(journal_.ouverts.size(), 2);
    QVERIFY(journal_.signales.isEmpty());
    for (const auto& echec : journal_.echecs_a_venir) echec();
    QCOMPARE(journal_.signales.size(), 1);
    QVERIFY2(journal_.signales[0].contains(site), qPrintable(journal_.signales[0]));
    QVERIFY(c(*f, "Label1")->isVisible());
    QCOMPARE(c<QLabel>(*f, "Label1")->text(), journal_.signales[0]);
  }

  void photos_laissees_de_cote_nommees() {
    QTemporaryDir photos;
    QTemporaryDir web;
    for (int i = 0; i < 2; ++i) {
      QImage image(200, 150, QImage::Format_RGB32);
      image.fill(QColor::fromHsv(i * 120, 200, 220));
      QVERIFY(image.save(photos.filePath(QStringLiteral("bonne%1.jpg").arg(i)), "JPG"));
    }
    ecrire_fichier(photos.filePath("cassee.jpg"), "\xFF\xD8 pas une image");
    auto f = ouvrir_fenetre(appli_.path(), journal_);
    journal_ = Journal{};
    QVERIFY(c<ListeDossiers>(*f, "Dir1")->aller_a(photos.path()));
    QVERIFY(c<ListeDossiers>(*f, "Dir2")->aller_a(web.path()));
    QSignalSpy fin(f.get(), &FenetrePrincipale::realisation_terminee);
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);
    QVERIFY(fin.wait(k_attente_ms));
    QCOMPARE(c<QLabel>(*f, "resume_titre")->text(), QString::fromUtf8("2 photos publiées sur 3"));
    const QString details = c<QLabel>(*f, "resume_details")->text();
    QVERIFY2(details.contains(QString::fromUtf8("« cassee.jpg » : ")), qPrintable(details));
    QVERIFY(!details.contains("bonne"));
    QVERIFY(c(*f, "voir_site")->isEnabled());
  }

  void les_fichiers_du_proprietaire_remplaces_seulement_avec_son_accord() {
    QTemporaryDir photos;
    QTemporaryDir web;
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(photos.filePath("photo.jpg"), "JPG"));
    ecrire_fichier(web.filePath("index.html"), "mon index");
    ecrire_fichier(web.filePath("notes.txt"), "mes notes");
    auto f = ouvrir_fenetre(appli_.path(), journal_);
    journal_ = Journal{};
    QVERIFY(c<ListeDossiers>(*f, "Dir1")->aller_a(photos.path()));
    QVERIFY(c<ListeDossiers>(*f, "Dir2")->aller_a(web.path()));
    // The photo count has come, so that no message of it follows the run's.
    QTRY_VERIFY(c<QLabel>(*f, "Label1")->text().contains(QString::fromUtf8("trouvée")));
    QSignalSpy fin(f.get(), &FenetrePrincipale::realisation_terminee);

    // Answered no: both files named, nothing written.
    journal_.reponse = false;
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);
    QVERIFY(fin.count() == 1 || fin.wait(k_attente_ms));
    QCOMPARE(journal_.questions.size(), 1);
    const QString question = journal_.questions[0];
    QVERIFY2(question.contains(QString::fromUtf8("remplacerait ce fichier : « index.html »")),
             qPrintable(question));
    QVERIFY2(question.contains(QString::fromUtf8("« notes.txt »")), qPrintable(question));
    QVERIFY(!f->realisation_en_cours());
    QVERIFY2(c<QLabel>(*f, "Label1")->text().contains(QString::fromUtf8("annulée")),
             qPrintable(c<QLabel>(*f, "Label1")->text()));
    QCOMPARE(fichiers(web.path()), (QStringList{"index.html", "notes.txt"}));
    QCOMPARE(lire_fichier(web.filePath("index.html")), QByteArray("mon index"));
    QVERIFY(journal_.signales.isEmpty());

    // Answered yes: the run goes on and replaces it, the notes stay.
    journal_ = Journal{};
    fin.clear();
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);
    QVERIFY(fin.wait(k_attente_ms));
    QCOMPARE(journal_.questions.size(), 1);
    QCOMPARE(c<QLabel>(*f, "Label1")->text(), QString::fromUtf8(k_message_fin));
    QVERIFY(lire_fichier(web.filePath("index.html")) != QByteArray("mon index"));
    QCOMPARE(lire_fichier(web.filePath("notes.txt")), QByteArray("mes notes"));

    // Its own site now: a re-run asks nothing.
    journal_ = Journal{};
    fin.clear();
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);
    QVERIFY(fin.wait(k_attente_ms));
    QVERIFY2(journal_.questions.isEmpty(), qPrintable(journal_.questions.join('\n')));
    QCOMPARE(c<QLabel>(*f, "Label1")->text(), QString::fromUtf8(k_message_fin));
  }

  void le_dossier_des_photos_n_est_jamais_le_site_data() {
    QTest::addColumn<QString>("site");
    QTest::newRow("le dossier des photos") << QString();
    QTest::newRow("un dossier dedans") << QStringLiteral("vieux-site");
  }
  void le_dossier_des_photos_n_est_jamais_le_site() {
    QFETCH(QString, site);
    QTemporaryDir photos;
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QVERIFY(image.save(photos.filePath("photo.jpg"), "JPG"));
    const QString web = site.isEmpty() ? photos.path() : photos.filePath(site);
    QVERIFY(QDir().mkpath(web));
    const QStringList avant = fichiers(photos.path());
    auto f = ouvrir_fenetre(appli_.path(), journal_);
    journal_ = Journal{};
    QVERIFY(c<ListeDossiers>(*f, "Dir1")->aller_a(photos.path()));
    QVERIFY(c<ListeDossiers>(*f, "Dir2")->aller_a(web));
    QTest::mouseClick(c<QPushButton>(*f, "lancer"), Qt::LeftButton);
    QVERIFY(!f->realisation_en_cours());
    QCOMPARE(journal_.signales.size(), 1);
    QVERIFY2(journal_.signales[0].contains(QString::fromUtf8("dossier des photos")),
             qPrintable(journal_.signales[0]));
    QVERIFY(journal_.questions.isEmpty());
    QCOMPARE(fichiers(photos.path()), avant);
  }
};

GALERION_QTEST_MAIN(RealisationTest)
#include "realisation_test.moc"
