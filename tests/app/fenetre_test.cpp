// The main window: start-up values, data.ini, the control rules and the folder choice.
#include <QApplication>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "app/choix_dossier.h"
#include "app/jauge.h"
#include "outils_test.h"

using namespace galerion;
using namespace galerion::test;

namespace {
const QString k_ftp1 = QStringLiteral("ftp://ftp.mon-site.fr/repertoire1/");
const QString k_ftp2 = QStringLiteral("ftp://ftp.mon-site.fr/repertoire2/");
}  // namespace

class FenetreTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir appli_;
  Journal journal_;
  std::unique_ptr<FenetrePrincipale> f_;

  QString chemin(const QString& nom) const { return appli_.filePath(nom); }
  void rouvrir() {
    f_.reset();
    journal_ = Journal{};
    f_ = ouvrir_fenetre(appli_.path(), journal_);
  }

 private slots:
  void init() {
    QVERIFY(appli_.isValid());
    QFile::remove(chemin("data.ini"));
    rouvrir();
  }
  void cleanup() { f_.reset(); }

  void valeurs_au_demarrage_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("propriete");
    QTest::addColumn<QVariant>("attendu");
    auto ligne = [](const char* nom, const char* propriete, const QVariant& attendu) {
      QTest::addRow("%s.%s", nom, propriete)
          << QString::fromLatin1(nom) << QByteArray(propriete) << attendu;
    };
    const QString accueil = QString::fromUtf8("Faites vos choix ! (dans l'ordre si possible)");
    ligne("galerion", "windowTitle", QString::fromUtf8("générateur de pages WEB photos"));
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
    ligne("Shape1", "visible", false);
  }
  void valeurs_au_demarrage() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, propriete);
    QFETCH(QVariant, attendu);
    const QObject* o = nom == "galerion" ? f_.get() : f_->findChild<QObject*>(nom);
    QVERIFY2(o != nullptr, qPrintable(nom));
    QCOMPARE(o->property(propriete.constData()), attendu);
  }

  void dossiers_au_demarrage_sur_le_programme() {
    const QString appli = QString::fromStdString(avec_barre(appli_.path()));
    QCOMPARE(controle<ListeDossiers>(f_.get(), "Dir1")->dossier(), appli);
    QCOMPARE(controle<ListeDossiers>(f_.get(), "Dir2")->dossier(), appli);
    QCOMPARE(controle<QLabel>(f_.get(), "Label8")->text(), appli);
    QCOMPARE(controle<QLabel>(f_.get(), "Label6")->text(), appli);
    QCOMPARE(f_->reglages().Dir2, avec_barre(appli_.path()));
    // Centred on the screen and within it (scripts/screenshot checks a 1024 × 768 screen).
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(ecran.contains(f_->frameGeometry()));
    QVERIFY((f_->frameGeometry().center() - ecran.center()).manhattanLength() <= 6);
  }

  void data_ini_lu_au_demarrage_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    const QString longue = QStringLiteral("ftp://") + QString(60, 'a') + QStringLiteral("/rep/");
    QTest::newRow("pas de fichier") << QByteArray() << k_ftp1 << k_ftp2;
    QTest::newRow("valeur vide gardée vide")
        << QByteArray("[data]\r\nreper_ftp1=\r\nreper_ftp2=ftp://b/\r\n") << QString()
        << "ftp://b/";
    QTest::newRow("section absente")
        << QByteArray("[autre]\r\nreper_ftp1=x\r\n") << k_ftp1 << k_ftp2;
    QTest::newRow("adresse de 70 caractères entière")
        << ("[data]\r\nreper_ftp1=" + longue.toLatin1() + "\r\n") << longue << k_ftp2;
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

  void quitter_ecrit_data_ini_et_garde_le_reste() {
    ecrire_fichier(chemin("data.ini"), "[fenetre]\r\nx=1\r\n[data]\r\nautre=2\r\n");
    rouvrir();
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
    QCOMPARE(lire_fichier(chemin("data.ini")),
             "[fenetre]\r\nx=1\r\n[data]\r\nautre=2\r\nreper_ftp1=" + longue.toLatin1() +
                 "\r\nreper_ftp2=\r\n");

    // The next start shows them as saved: the long one whole, the empty one empty.
    rouvrir();
    QCOMPARE(controle<QLineEdit>(f_.get(), "Text1")->text(), longue);
    QCOMPARE(controle<QLineEdit>(f_.get(), "Text2")->text(), QString());
  }

  void fermer_par_la_barre_de_titre_n_ecrit_rien() {
    controle<QLineEdit>(f_.get(), "Text1")->setText("ftp://change/");
    QSignalSpy fermee(f_.get(), &FenetrePrincipale::fermee);
    QVERIFY(f_->close());
    QCOMPARE(fermee.count(), 1);
    QVERIFY(!QFile::exists(chemin("data.ini")));
  }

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
    QTest::newRow("retour aux cadres: réactivés, rien de rétabli")
        << QStringList{"Check7", "Option1_1", "Option1_0"} << "8" << true << false << true << false
        << true << 0;
    QTest::newRow("les deux") << QStringList{"Option1_2"} << "4" << true << false << true << false
                              << true << 2;
    QTest::newRow("Check7 coché puis les deux: Text5 reste éteint")
        << QStringList{"Check7", "Option1_2"} << "4" << false << true << true << false << true << 2;
  }
  void regle_du_format() {
    QFETCH(QStringList, clics);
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
    QCOMPARE(controle<QLabel>(f_.get(), "Label1")->text(), QString());
  }

  void regle_de_la_duree_data() {
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("1 devient 2") << "1"
                                 << "2";
    QTest::newRow("75 devient 60") << "75"
                                   << "60";
    QTest::newRow("2.5 reste") << "2.5"
                               << "2.5";
    QTest::newRow("60 reste") << "60"
                              << "60";
    QTest::newRow("lettre devient 2, la suite s'ajoute") << "ab"
                                                         << "2b";
  }
  void regle_de_la_duree() {
    QFETCH(QString, tape);
    QFETCH(QString, attendu);
    auto* t6 = controle<QLineEdit>(f_.get(), "Text6");
    t6->selectAll();
    QTest::keyClicks(t6, tape);
    QCOMPARE(t6->text(), attendu);
    QCOMPARE(f_->reglages().Text6, attendu.toStdString());
  }

  void regles_des_cases_data() {
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("cible");  // control enabled by the box, or empty
    QTest::addColumn<bool>("cible_active");
    QTest::addColumn<bool>("message_efface");
    QTest::newRow("Check5 active Text1") << "Check5"
                                         << "Text1" << true << true;
    QTest::newRow("Check6 active Text2") << "Check6"
                                         << "Text2" << true << true;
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
    const bool avant = c->isChecked();
    f_->afficher_message("message");
    cliquer(c);
    QCOMPARE(c->isChecked(), !avant);
    QCOMPARE(controle<QLabel>(f_.get(), "Label1")->text().isEmpty(), message_efface);
    if (cible.isEmpty()) return;
    auto* z = controle<QLineEdit>(f_.get(), cible.toLatin1().constData());
    QCOMPARE(z->isEnabled(), cible_active);
    cliquer(c);  // and back
    QCOMPARE(z->isEnabled(), !cible_active);
  }

  void lancer_suit_le_dossier_des_photos() {
    QTemporaryDir photos;
    QTemporaryDir vide;
    ecrire_fichier(photos.filePath("vacances.jpg"), "pas vraiment une image");
    ecrire_fichier(photos.filePath("notes.txt"), "");
    auto* dir1 = controle<ListeDossiers>(f_.get(), "Dir1");
    auto* lancer = controle<QPushButton>(f_.get(), "lancer");

    QVERIFY(dir1->aller_a(photos.path()));
    QVERIFY(lancer->isEnabled());
    QCOMPARE(controle<QLabel>(f_.get(), "Label8")->text(),
             QString::fromStdString(avec_barre(photos.path())));
    QCOMPARE(controle<QLabel>(f_.get(), "Label1")->text(), QString());

    QVERIFY(dir1->aller_a(vide.path()));
    QVERIFY(!lancer->isEnabled());
    QCOMPARE(f_->reglages().Dir1, avec_barre(vide.path()));
  }

  void un_lieu_choisi_devient_le_dossier() {
    auto* drive1 = controle<ListeLieux>(f_.get(), "Drive1");
    const int racine = drive1->findData(QStringLiteral("/"));
    QVERIFY(racine >= 0);
    f_->afficher_message("message");
    emit drive1->activated(racine);  // as the user's choice in the list
    QCOMPARE(controle<ListeDossiers>(f_.get(), "Dir1")->dossier(), QStringLiteral("/"));
    QCOMPARE(controle<QLabel>(f_.get(), "Label8")->text(), QStringLiteral("/"));
    QCOMPARE(controle<QLabel>(f_.get(), "Label1")->text(), QString());
    // The output folder is another list.
    QCOMPARE(controle<ListeDossiers>(f_.get(), "Dir2")->dossier(),
             QString::fromStdString(avec_barre(appli_.path())));
  }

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
    QTest::addRow("annulé") << QString() << false;
    QTest::addRow("avec une barre") << QStringLiteral("a/b") << false;
    QTest::addRow("parent") << QStringLiteral("..") << false;
  }
  void nouveau_dossier_du_site() {
    QFETCH(QString, nom);
    QFETCH(bool, cree);
    auto* dir2 = controle<ListeDossiers>(f_.get(), "Dir2");
    const QString avant = dir2->dossier();
    journal_.texte = nom;
    cliquer(controle<QPushButton>(f_.get(), "nouveau_dossier"));
    QCOMPARE(journal_.questions.size(), 1);
    if (cree) {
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
    QTRY_VERIFY(dir1->isExpanded(dir1->currentIndex().parent()));

    // A click on another folder of the tree chooses it.
    const QModelIndex parent = dir1->currentIndex().parent();
    const QRect r = dir1->visualRect(parent);
    QVERIFY(r.isValid());
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(dir1->dossier(), QString::fromStdString(avec_barre(racine.filePath("a/b"))));
    QCOMPARE(controle<QLabel>(f_.get(), "Label8")->text(), dir1->dossier());
  }

  void aide_ouvre_aide_htm_s_il_existe() {
    QTest::mouseClick(controle<QPushButton>(f_.get(), "c_aide"), Qt::LeftButton);
    QVERIFY(journal_.ouverts.isEmpty());
    QVERIFY(journal_.signales.isEmpty());
    ecrire_fichier(chemin("aide.htm"), "<html></html>");
    QTest::mouseClick(controle<QPushButton>(f_.get(), "c_aide"), Qt::LeftButton);
    QCOMPARE(journal_.ouverts, QStringList{chemin("aide.htm")});
    QFile::remove(chemin("aide.htm"));
  }
};

QTEST_MAIN(FenetreTest)
#include "fenetre_test.moc"
