// SPDX-License-Identifier: GPL-3.0-or-later
// The caption window on the offscreen platform: what it lists and from which source, typing
// and saving into the sidecar, a sidecar that cannot be written, a folder of 10,000 photos, the
// thumbnails of HEIF photos and videos made by the resizer (and the resizers stopped), and the
// two controls of the main window's section 6.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "app/fenetre_legendes.h"
#include "app/modele_legendes.h"
#include "legendes/proprietes_photo.h"
#include "outils_test.h"
#include "tests/qtest_principal.h"

using namespace galerion;
using namespace galerion::test;

namespace {

const QString k_fixtures = QStringLiteral(GALERION_SOURCE_DIR "tests/exif/fixtures/");
const std::string k_programmes = GALERION_PROGRAM_DIR;

bool executer(const QString& programme, const QStringList& arguments) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(programme, arguments);
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// This process's children still there, finished but not reaped included, as "pid (nom)".
QStringList enfants() {
  QStringList liste;
  const QByteArray moi = QByteArray::number(QCoreApplication::applicationPid());
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) continue;
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const QByteArray stat = f.readAll();
    const auto fin = stat.lastIndexOf(')');
    if (fin < 0) continue;
    const QList<QByteArray> champs = stat.mid(fin + 2).split(' ');
    if (champs.size() > 1 && champs[1] == moi) liste << QString::fromUtf8(stat.left(fin + 1));
  }
  return liste;
}

// The mean difference of two images over a square of `cote` pixels at their centre.
double ecart_au_centre(const QImage& a, const QImage& b, int cote) {
  double somme = 0;
  const int x0 = a.width() / 2 - cote / 2, y0 = a.height() / 2 - cote / 2;
  for (int y = y0; y < y0 + cote; ++y) {
    for (int x = x0; x < x0 + cote; ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      somme += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q));
    }
  }
  return somme / (3.0 * cote * cote);
}

// Types a text as one key press carrying it (keyClicks takes ASCII only).
void taper(QWidget* w, const QString& t) {
  QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, t, Qt::NoModifier);
}

QString texte(const ModeleLegendes& m, int ligne, int colonne) {
  return m.data(m.index(ligne, colonne), Qt::DisplayRole).toString();
}

const QByteArray k_sidecar =
    "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
    "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
    "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title><rdf:Alt><rdf:li "
    "xml:lang='x-default'>Titre du fichier</rdf:li></rdf:Alt></dc:title></rdf:Description>"
    "</rdf:RDF></x:xmpmeta>";

}  // namespace

class LegendesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir photos_;
  Journal journal_;

  QString chemin(const QString& nom) const { return photos_.filePath(nom); }

  // Every row read, as the view would have them once shown.
  static void tout_charger(FenetreLegendes& f) {
    ModeleLegendes& m = *f.modele();
    for (int i = 0; i < m.rowCount(); ++i) (void)texte(m, i, ModeleLegendes::k_titre);
    for (int i = 0; i < m.rowCount(); ++i) QTRY_VERIFY(m.charge(i));
  }

 private slots:
  void init() {
    QVERIFY(photos_.isValid());
    journal_ = Journal{};
    QVERIFY(QFile::copy(k_fixtures + "plage_intel.jpg", chemin("a_plage.jpg")));
    QVERIFY(QFile::copy(k_fixtures + "sans_titre.jpg", chemin("b_sans_titre.jpg")));
    QVERIFY(QFile::copy(k_fixtures + "sans_titre.jpg", chemin("c_fichier.jpg")));
    ecrire_fichier(chemin("c_fichier.jpg.xmp"), k_sidecar);
  }
  void cleanup() {
    QDir(photos_.path()).removeRecursively();
    QDir().mkpath(photos_.path());
  }

  void liste_les_photos_et_leurs_sources() {
    FauxDialogues dialogues(journal_);
    FenetreLegendes f(photos_.path(), true, dialogues);
    f.show();
    QCOMPARE(controle<QLabel>(&f, "nombre_photos")->text(),
             QStringLiteral("3 photos dans « %1 »").arg(photos_.path()));
    tout_charger(f);
    const ModeleLegendes& m = *f.modele();
    QCOMPARE(texte(m, 0, ModeleLegendes::k_titre), QStringLiteral("Plage"));
    QCOMPARE(texte(m, 0, ModeleLegendes::k_source_titre), QStringLiteral("XP"));
    QCOMPARE(texte(m, 1, ModeleLegendes::k_titre), QStringLiteral("b_sans_titre.jpg"));
    QCOMPARE(texte(m, 1, ModeleLegendes::k_source_titre), QStringLiteral("nom du fichier"));
    QCOMPARE(texte(m, 2, ModeleLegendes::k_titre), QStringLiteral("Titre du fichier"));
    QCOMPARE(texte(m, 2, ModeleLegendes::k_source_titre), QStringLiteral("fichier .xmp"));
    QVERIFY(!m.data(m.index(0, 0), Qt::DecorationRole).value<QImage>().isNull());

    // With the XP tags only, the sidecar is not read.
    FenetreLegendes xp(photos_.path(), false, dialogues);
    tout_charger(xp);
    QCOMPARE(texte(*xp.modele(), 2, ModeleLegendes::k_source_titre),
             QStringLiteral("nom du fichier"));
  }

  void saisir_puis_enregistrer_ecrit_le_fichier_xmp() {
    FauxDialogues dialogues(journal_);
    FenetreLegendes f(photos_.path(), true, dialogues);
    f.show();
    tout_charger(f);
    const QByteArray photo_avant = lire_fichier(chemin("b_sans_titre.jpg"));
    auto* liste = controle<QTableView>(&f, "liste_photos");
    auto* titre = controle<QLineEdit>(&f, "titre");
    auto* commentaire = controle<QPlainTextEdit>(&f, "commentaire");

    liste->selectRow(1);
    QCOMPARE(titre->text(), QString());
    QCOMPARE(titre->placeholderText(), QStringLiteral("b_sans_titre.jpg"));
    titre->setFocus();
    taper(titre, QStringLiteral("Été <à> \"Noël\" & 😀"));
    commentaire->setFocus();
    QTest::keyClicks(commentaire, QStringLiteral("ligne 1"));
    QTest::keyClick(commentaire, Qt::Key_Return);
    QTest::keyClicks(commentaire, QStringLiteral("ligne 2"));
    // Another photo and back: what was typed is still there.
    liste->selectRow(0);
    QCOMPARE(titre->text(), QStringLiteral("Plage"));
    liste->selectRow(1);
    QCOMPARE(titre->text(), QStringLiteral("Été <à> \"Noël\" & 😀"));
    QCOMPARE(texte(*f.modele(), 1, ModeleLegendes::k_source_titre),
             QStringLiteral("à enregistrer"));

    QTest::mouseClick(controle<QPushButton>(&f, "enregistrer"), Qt::LeftButton);
    QVERIFY(journal_.signales.isEmpty());
    QVERIFY(QFile::exists(chemin("b_sans_titre.jpg.xmp")));
    QCOMPARE(lire_fichier(chemin("b_sans_titre.jpg")), photo_avant);
    const auto l =
        legendes_photo(chemin("b_sans_titre.jpg").toStdString(), true, depot_xmp_exempi());
    QCOMPARE(QString::fromStdString(l.titre.texte), QStringLiteral("Été <à> \"Noël\" & 😀"));
    QCOMPARE(QString::fromStdString(l.commentaire.texte), QStringLiteral("ligne 1\nligne 2"));
    // The row is read again and now comes from the sidecar; nothing is left to save.
    QTRY_COMPARE(texte(*f.modele(), 1, ModeleLegendes::k_source_titre),
                 QStringLiteral("fichier .xmp"));
    QVERIFY(!f.modele()->a_des_saisies());
  }

  void fichier_xmp_impossible_a_ecrire() {
    FauxDialogues dialogues(journal_);
    auto* f = new FenetreLegendes(photos_.path(), true, dialogues);
    f->show();
    tout_charger(*f);
    // A folder where the sidecar should go: the write fails even for root.
    QVERIFY(QDir().mkpath(chemin("a_plage.jpg.xmp")));
    controle<QTableView>(f, "liste_photos")->selectRow(0);
    auto* titre = controle<QLineEdit>(f, "titre");
    titre->setFocus();
    taper(titre, QStringLiteral(" au soir"));
    QTest::mouseClick(controle<QPushButton>(f, "enregistrer"), Qt::LeftButton);
    QCOMPARE(journal_.signales.size(), 1);
    QVERIFY2(journal_.signales[0].contains(QStringLiteral("« %1 »").arg(chemin("a_plage.jpg.xmp"))),
             qPrintable(journal_.signales[0]));
    QCOMPARE(titre->text(), QStringLiteral("Plage au soir"));
    QVERIFY(f->modele()->a_des_saisies());

    // Closing asks first; "no" keeps the window and the text.
    QSignalSpy detruite(f, &QObject::destroyed);
    journal_.reponse = false;
    f->close();
    QCOMPARE(journal_.questions.size(), 1);
    QVERIFY(f->isVisible());
    QCOMPARE(titre->text(), QStringLiteral("Plage au soir"));
    journal_.reponse = true;
    f->close();
    QTRY_COMPARE(detruite.count(), 1);
  }

  void dix_mille_photos_s_ouvrent_et_se_remplissent_au_defilement() {
    QTemporaryDir grand;
    const std::string modele = (k_fixtures + "plage_intel.jpg").toStdString();
    for (int i = 0; i < 10000; ++i) {
      std::filesystem::create_hard_link(
          modele, QDir(grand.path())
                      .filePath(QStringLiteral("p%1.jpg").arg(i, 5, 10, QChar('0')))
                      .toStdString());
    }
    FauxDialogues dialogues(journal_);
    FenetreLegendes f(grand.path(), true, dialogues);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    ModeleLegendes& m = *f.modele();
    QCOMPARE(m.rowCount(), 10000);
    QTRY_VERIFY(m.charge(0));
    QTest::qWait(200);
    int charges = 0;
    for (int i = 0; i < m.rowCount(); ++i) charges += m.charge(i) ? 1 : 0;
    QVERIFY2(charges < 200, qPrintable(QString::number(charges)));
    // The end of the list, once shown, fills in.
    auto* liste = controle<QTableView>(&f, "liste_photos");
    liste->verticalScrollBar()->setValue(liste->verticalScrollBar()->maximum());
    QTRY_VERIFY(m.charge(9999));
    QCOMPARE(texte(m, 9999, ModeleLegendes::k_titre), QStringLiteral("Plage"));
  }

  // Qt reads neither HEIF nor video: the resizer makes their thumbnails, told by content (a
  // ".jpg" that is HEIF too), a portrait one fitted to the box, the video's with the play mark.
  void vignettes_heif_et_video_par_le_resizer() {
    if (QStandardPaths::findExecutable(QStringLiteral("heif-enc")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
      QSKIP("heif-enc ou ffmpeg absent");
    }
    QTemporaryDir dossier, travail;
    const QImage portrait = QImage(QStringLiteral(GALERION_SOURCE_DIR "samples/photos/aurore.jpg"))
                                .copy(0, 0, 600, 1000)
                                .scaled(120, 200);
    QVERIFY(portrait.save(travail.filePath("portrait.jpg"), "JPEG", 90));
    QVERIFY(executer("heif-enc", {"-q", "50", travail.filePath("portrait.jpg"), "-o",
                                  dossier.filePath("portrait.HEIC")}));
    QVERIFY(QFile::copy(dossier.filePath("portrait.HEIC"), dossier.filePath("heif.jpg")));
    QVERIFY(executer("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc2=s=160x120:d=1",
                                "-pix_fmt", "yuv420p", dossier.filePath("video.mp4")}));
    QVERIFY(QFile::copy(k_fixtures + "sans_titre.jpg", dossier.filePath("photo.jpg")));

    FauxDialogues dialogues(journal_);
    auto* f = new FenetreLegendes(dossier.path(), true, dialogues, k_programmes);
    f->show();
    tout_charger(*f);
    const ModeleLegendes& m = *f->modele();
    const struct {
      const char* nom;
      double proportions;  // width / height
    } attendus[] = {
        {"heif.jpg", 0.6}, {"photo.jpg", -1}, {"portrait.HEIC", 0.6}, {"video.mp4", 4.0 / 3}};
    QImage video;
    for (int i = 0; i < m.rowCount(); ++i) {
      QCOMPARE(texte(m, i, ModeleLegendes::k_photo), QString::fromUtf8(attendus[i].nom));
      const QImage v = m.data(m.index(i, 0), Qt::DecorationRole).value<QImage>();
      QVERIFY2(!v.isNull(), attendus[i].nom);
      QCOMPARE(std::max(v.width(), v.height()), ModeleLegendes::k_taille_vignette);
      if (attendus[i].proportions > 0) {
        QVERIFY2(std::abs(double(v.width()) / v.height() - attendus[i].proportions) < 0.03,
                 qPrintable(QStringLiteral("%1 : %2 × %3")
                                .arg(attendus[i].nom)
                                .arg(v.width())
                                .arg(v.height())));
      }
      if (i == 3) video = v;
    }
    // The same frame without the mark differs at the centre, where the mark is drawn.
    QTemporaryDir copies;
    ResizerVignettes resizer;
    resizer.programme = k_programmes + "cresizer";
    resizer.dossier = copies.path().toStdString();
    const auto copie = copie_par_resizer(resizer, dossier.filePath("video.mp4").toStdString(),
                                         ModeleLegendes::k_taille_vignette, false);
    QVERIFY(copie.has_value());
    const QImage sans_marque =
        QImage::fromData(copie->data(), static_cast<int>(copie->size()), "JPEG");
    QCOMPARE(sans_marque.size(), video.size());
    QVERIFY(ecart_au_centre(video, sans_marque, 4) > 40);
    QVERIFY(ecart_au_centre(video, sans_marque, 48) < ecart_au_centre(video, sans_marque, 16));
    QVERIFY(QDir(copies.path()).isEmpty());

    QSignalSpy detruite(f, &QObject::destroyed);
    f->close();
    QTRY_COMPARE(detruite.count(), 1);
    QCOMPARE(enfants(), QStringList());
  }

  // A resizer that does not end, here a program that sleeps longer than the test may last: it
  // is given the file as one argument (no shell), killed past the delay or when the window
  // closes, and reaped; no more run at once than the pool has threads.
  // A camera's EXIF thumbnail is stored unturned, like the photo: the caption window turns
  // it upright by the photo's Orientation. The photo is flat grey and only its thumbnail
  // has a red corner, so the corner also shows that the thumbnail was the one used.
  void vignette_exif_redressee() {
    if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty()) {
      QSKIP("exiftool absent");
    }
    QTemporaryDir dossier, travail;
    QImage photo(400, 200, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    QImage vignette(160, 80, QImage::Format_RGB32);
    vignette.fill(Qt::gray);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) vignette.setPixel(x, y, qRgb(255, 0, 0));
    QVERIFY(vignette.save(travail.filePath("vignette.jpg"), "JPEG", 95));
    const struct {
      int orientation;
      bool portrait;
      bool rouge_a_droite, rouge_en_bas;
    } cas[] = {{1, false, false, false}, {2, false, true, false}, {3, false, true, true},
               {4, false, false, true},  {5, true, false, false}, {6, true, true, false},
               {7, true, true, true},    {8, true, false, true}};
    for (const auto& k : cas) {
      const QString nom = travail.filePath(QStringLiteral("o%1.jpg").arg(k.orientation));
      QVERIFY(photo.save(nom, "JPEG", 90));
      QVERIFY(executer("exiftool", {"-q", "-overwrite_original", "-n",
                                    QStringLiteral("-Orientation=%1").arg(k.orientation),
                                    "-ThumbnailImage<=" + travail.filePath("vignette.jpg"), nom}));
      const QImage v = vignette_photo(nom, ModeleLegendes::k_taille_vignette);
      const QString quoi = QStringLiteral("orientation %1 : %2 × %3")
                               .arg(k.orientation)
                               .arg(v.width())
                               .arg(v.height());
      QVERIFY2(!v.isNull(), qPrintable(quoi));
      QVERIFY2((v.height() > v.width()) == k.portrait, qPrintable(quoi));
      const int x = k.rouge_a_droite ? v.width() - 3 : 2, y = k.rouge_en_bas ? v.height() - 3 : 2;
      QVERIFY2(qRed(v.pixel(x, y)) > 200 && qGreen(v.pixel(x, y)) < 60, qPrintable(quoi));
    }
  }

  void resizer_lent_arrete_et_recolte() {
    QTemporaryDir appli, dossier;
    ecrire_fichier(appli.filePath("cresizer"),
                   "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/appel-$$.txt\"\n"
                   "exec sleep 400\n");
    QVERIFY(QFile::setPermissions(appli.filePath("cresizer"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The first bytes are enough to tell a HEIF photo from a video.
    const QByteArray heif = QByteArray(
        "\0\0\0\x18"
        "ftypheic\0\0\0\0mif1heic",
        24);
    const QByteArray video = QByteArray(
        "\0\0\0\x18"
        "ftypisom\0\0\0\0isommp42",
        24);
    const QString hostile = QStringLiteral("$(touch pwned) 'a'.mp4");
    ecrire_fichier(dossier.filePath("a.heic"), heif);
    ecrire_fichier(dossier.filePath("b.heic"), heif);
    ecrire_fichier(dossier.filePath("c.mp4"), video);
    ecrire_fichier(dossier.filePath("d.mov"), video);
    ecrire_fichier(dossier.filePath(hostile), video);
    const int enfants_max = std::min(5, QThread::idealThreadCount());

    // Past the delay: killed, and the rows are loaded without a thumbnail.
    FauxDialogues dialogues(journal_);
    {
      FenetreLegendes f(dossier.path(), true, dialogues, appli.path().toStdString());
      f.modele()->regler_delai_resizer(std::chrono::milliseconds(300));
      tout_charger(f);
      const ModeleLegendes& m = *f.modele();
      for (int i = 0; i < m.rowCount(); ++i) {
        QVERIFY(m.data(m.index(i, 0), Qt::DecorationRole).isNull());
      }
      QCOMPARE(enfants(), QStringList());
    }
    const QStringList appels = QDir(appli.path()).entryList({"appel-*.txt"});
    QCOMPARE(appels.size(), 5);
    QStringList sources;
    QString copies;
    for (const QString& a : appels) {
      const QStringList arguments =
          QString::fromUtf8(lire_fichier(appli.filePath(a))).split('\n', Qt::SkipEmptyParts);
      QCOMPARE(arguments.size(), 3);
      const bool est_video = !arguments[1].endsWith(QStringLiteral(".heic"));
      QCOMPARE(arguments[0], est_video ? QStringLiteral("96:lecture") : QStringLiteral("96"));
      sources << arguments[1];
      copies = QFileInfo(arguments[2]).path();
    }
    sources.sort();
    QCOMPARE(sources, QStringList({dossier.filePath(hostile), dossier.filePath("a.heic"),
                                   dossier.filePath("b.heic"), dossier.filePath("c.mp4"),
                                   dossier.filePath("d.mov")}));
    QVERIFY(!QFile::exists(dossier.filePath("pwned")));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    QVERIFY(!QFileInfo::exists(copies));

    // Closed while they work: none is left, not even unreaped.
    auto* f = new FenetreLegendes(dossier.path(), true, dialogues, appli.path().toStdString());
    f->modele()->regler_delai_resizer(std::chrono::hours(1));
    f->show();
    QTRY_COMPARE(enfants().size(), enfants_max);
    QTest::qWait(100);
    QCOMPARE(enfants().size(), enfants_max);
    QSignalSpy detruite(f, &QObject::destroyed);
    f->close();
    QTRY_COMPARE(detruite.count(), 1);
    QCOMPARE(enfants(), QStringList());
  }

  void section_6_de_la_fenetre_principale() {
    QTemporaryDir appli;
    auto principale = ouvrir_fenetre(appli.path(), journal_);
    auto* etendues = controle<QCheckBox>(principale.get(), "legendes_etendues");
    QCOMPARE(etendues->text(),
             QStringLiteral("Lire aussi les légendes XMP, IPTC et des fichiers .xmp"));
    QVERIFY(etendues->isChecked());
    QVERIFY(principale->reglages().legendes_etendues);
    cliquer(etendues);
    QVERIFY(!principale->reglages().legendes_etendues);

    auto* bouton = controle<QPushButton>(principale.get(), "legendes_photos");
    QCOMPARE(bouton->text(), QStringLiteral("Légendes des photos…"));
    QTest::mouseClick(bouton, Qt::LeftButton);
    auto fenetres = principale->findChildren<FenetreLegendes*>();
    QCOMPARE(fenetres.size(), 1);
    QVERIFY(fenetres[0]->isVisible());
    // A second click brings the same window forward.
    QTest::mouseClick(bouton, Qt::LeftButton);
    QCOMPARE(principale->findChildren<FenetreLegendes*>().size(), 1);
  }
};

GALERION_QTEST_MAIN(LegendesTest)
#include "legendes_test.moc"
