// SPDX-License-Identifier: GPL-3.0-or-later
// Section "10 - Publication": the password's sources and when it is asked for, the host-key
// question, the keyring, the progress with the files sent again, the stop, and the account
// forgotten when the site changes, with an in-memory server behind the transfer seam.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <map>
#include <mutex>

#include "../publication/fausse_connexion.h"
#include "app/choix_dossier.h"
#include "app/section_publication.h"
#include "app/trousseau.h"
#include "outils_test.h"
#include "tests/qtest_principal.h"

using namespace galerion;
using namespace galerion::test;

namespace {

// Runs the publication section against a fake keyring and an in-memory server reached through the
// transfer factory given to the section. Each connection the section asks for is recorded in
// Serveur and wrapped in a ConnexionDuServeur, whose envoyer uses Serveur's flags to refuse the
// host key, refuse keys, cut one file once, block until stopped, or store the file. init resets
// that shared state and the journal before each test. ouvrir builds a fresh section, so every test
// calls it before touching controls. HOME and XDG_STATE_HOME point into the temporary folder, so
// the SSH key file and the saved state stay there.
constexpr const char* k_empreinte = "SHA256:25S9t1rWz8mG6TSpUh0AiCCEYnX+vNaG1WIf7bhItrA";

class FauxTrousseau final : public Trousseau {
 public:
  FauxTrousseau(bool disponible, std::map<std::string, std::string>& contenu)
      : disponible_(disponible), contenu_(contenu) {}
  bool disponible() override { return disponible_; }
  std::optional<std::string> lire(const std::string& a, const std::string& u) override {
    // A missing entry gives std::nullopt, the same as a keyring that never stored it.
    auto it = contenu_.find(a + "|" + u);
    if (it == contenu_.end()) return std::nullopt;
    return it->second;
  }
  bool enregistrer(const std::string& a, const std::string& u, const std::string& m) override {
    contenu_[a + "|" + u] = m;
    return true;
  }
  void oublier(const std::string& a, const std::string& u) override { contenu_.erase(a + "|" + u); }

 private:
  bool disponible_;
  // A reference to the test's map, so the stored password survives when ouvrir rebuilds the
  // section and the test can read it directly.
  std::map<std::string, std::string>& contenu_;
};

// Every connection the section opens, over one shared in-memory server.
struct Serveur {
  std::mutex verrou;
  // Options of each connection in the order they were created; tests compare the first and last to
  // see what changed between rounds.
  std::vector<OptionsTransfert> connexions;
  // Files that reached the server, by final path; a full publication of the three site files
  // leaves three entries.
  std::map<std::string, std::string> fichiers;
  bool cle_connue = true;
  bool bloquer = false;         // each file waits until the publication is stopped
  bool cles_refusees = false;   // only a password logs in
  std::string couper_une_fois;  // a file whose first try is cut
  std::atomic<bool> coupe{false};
  std::atomic<bool> retry_vu{false};  // the window showed the file sent again
};

// Order of checks in envoyer: host key, then credentials, then the one-time cut, then the wait for
// the retry to be seen, then blocking, and only then the real write.
class ConnexionDuServeur final : public Transfert {
 public:
  ConnexionDuServeur(Serveur& s, OptionsTransfert o) : s_(s), o_(std::move(o)) {}
  IssueTransfert envoyer(const std::string& local, const std::string& temporaire,
                         const std::string& final, bool remplace,
                         const std::function<bool(std::uint64_t)>& avance) override {
    // An unknown key is refused unless the options carry exactly this fingerprint; the fingerprint
    // goes back in the issue so the section can put it in its question.
    if (!s_.cle_connue && o_.empreinte_acceptee != k_empreinte) {
      return {NatureEchec::cle_hote_inconnue, {}, k_empreinte};
    }
    // Once one connection passes, the key counts as known for every connection sharing this
    // server, even those opened without the fingerprint.
    s_.cle_connue = true;
    if (s_.cles_refusees && o_.mot_de_passe.empty()) {
      return {NatureEchec::identifiants, "Authentication failure", {}};
    }
    {
      std::lock_guard<std::mutex> garde(s_.verrou);
      // Checked under the lock because several connections share Serveur; clearing the name makes
      // the cut happen only on the first try.
      if (!s_.couper_une_fois.empty() && final == s_.couper_une_fois) {
        s_.couper_une_fois.clear();
        s_.coupe = true;
        return {NatureEchec::coupure, "426 Failure reading network stream.", {}};
      }
    }
    // The publication waits here until the window has shown the new try.
    for (int i = 0; i < 500 && s_.coupe && !s_.retry_vu; ++i) QTest::qSleep(10);
    if (s_.bloquer) {
      // avance(0) returning false means a stop was asked; the 5 s cap again bounds the wait.
      for (int i = 0; i < 500 && avance(0); ++i) QTest::qSleep(10);
      return {NatureEchec::arrete, {}, {}};
    }
    std::lock_guard<std::mutex> garde(s_.verrou);
    // The comma expression copies the file into the shared map and then yields a default
    // IssueTransfert, which counts as success.
    return faux_.envoyer(local, temporaire, final, remplace, avance).ok()
               ? (s_.fichiers[final] = faux_.fichiers[final], IssueTransfert{})
               : IssueTransfert{NatureEchec::autre, {}, {}};
  }
  // Deleting goes to this connection's own fake; listing reports an empty folder.
  IssueTransfert supprimer(const std::string& chemin) override { return faux_.supprimer(chemin); }
  IssueTransfert lister(const std::string&, std::vector<std::string>&) override { return {}; }
  void nouvelle_connexion() override {}

 private:
  Serveur& s_;
  OptionsTransfert o_;
  // One fake store per connection; what it receives is copied into Serveur::fichiers.
  FausseConnexion faux_;
};

}  // namespace

class SectionPublicationTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dossier_;
  Journal journal_;
  std::map<std::string, std::string> trousseau_;
  Serveur serveur_;
  // Rebuilt by ouvrir and destroyed in cleanup after each test.
  std::unique_ptr<SectionPublication> section_;

  void ouvrir(bool trousseau_disponible) {
    // The old section goes before the new one is built, so only one section at a time uses
    // dialogues_, trousseau_ and serveur_.
    section_.reset();
    // No parent; the site folder is the temporary "site" with three files; the factory records
    // each connection's options under the server's lock before handing out a connection over the
    // shared server.
    section_ = std::make_unique<SectionPublication>(
        nullptr, dialogues_,
        [this] { return dossier_.filePath(QStringLiteral("site")).toStdString(); },
        std::make_unique<FauxTrousseau>(trousseau_disponible, trousseau_),
        [this](OptionsTransfert o) -> std::unique_ptr<Transfert> {
          {
            std::lock_guard<std::mutex> garde(serveur_.verrou);
            serveur_.connexions.push_back(o);
          }
          return std::make_unique<ConnexionDuServeur>(serveur_, std::move(o));
        },
        sans_pause());
    section_->show();
  }

  static Reprises sans_pause() {
    Reprises r;
    // attendre returns at once, so retries after a failure happen without their delay.
    r.attendre = [](std::chrono::milliseconds, const std::function<bool()>&) {};
    return r;
  }

  // A key of the user's in ~/.ssh, or none.
  void cle_ssh(bool presente) {
    // Lies under the HOME that initTestCase sets.
    const QString cle = dossier_.filePath(QStringLiteral("maison/.ssh/id_ed25519"));
    if (presente) {
      ecrire_fichier(cle, QByteArray("clé"));
    } else {
      QFile::remove(cle);
    }
  }

  template <typename T>
  T* c(const char* nom) {
    return controle<T>(section_.get(), nom);
  }

  void remplir(const char* adresse, const char* utilisateur, const char* mot_de_passe) {
    c<QLineEdit>("publication_adresse")->setText(QString::fromUtf8(adresse));
    c<QLineEdit>("publication_utilisateur")->setText(QString::fromUtf8(utilisateur));
    c<QLineEdit>("publication_mot_de_passe")->setText(QString::fromUtf8(mot_de_passe));
  }

  // Clicks "Publier le site" and waits for the account.
  bool publier() {
    QSignalSpy fin(section_.get(), &SectionPublication::publication_terminee);
    QTest::mouseClick(c<QPushButton>("publication_publier"), Qt::LeftButton);
    // A refused start (bad address, missing password) returns false at once, without waiting for
    // the signal.
    if (!section_->publication_en_cours()) return false;
    // Waits up to 10 s for publication_terminee.
    return fin.wait(10000);
  }

  // Declared after journal_, so journal_ is already built when it takes the reference.
  FauxDialogues dialogues_{journal_};

 private slots:
  void initTestCase() {
    QVERIFY(dossier_.isValid());
    qputenv("XDG_STATE_HOME", dossier_.filePath(QStringLiteral("etat")).toUtf8());
    qputenv("HOME", dossier_.filePath(QStringLiteral("maison")).toUtf8());
    // Removes SSH_AUTH_SOCK so no agent from the environment running the tests takes part; only
    // the key file under the temporary HOME is in play.
    qunsetenv("SSH_AUTH_SOCK");
    QVERIFY(QDir().mkpath(dossier_.filePath(QStringLiteral("maison/.ssh"))));
    // Three files, each holding its own path as content; this is where the checks for three stored
    // files come from.
    for (const char* nom : {"site/index.html", "site/jpeg/A.JPG", "site/jpeg/A.html"}) {
      QDir().mkpath(QFileInfo(dossier_.filePath(QString::fromLatin1(nom))).path());
      ecrire_fichier(dossier_.filePath(QString::fromLatin1(nom)), QByteArray(nom));
    }
  }

  void init() {
    // Every test starts with questions answered yes, the desktop opening files, and no failures
    // held back.
    journal_ = Journal{};
    trousseau_.clear();
    {
      std::lock_guard<std::mutex> garde(serveur_.verrou);
      serveur_.connexions.clear();
      serveur_.fichiers.clear();
    }
    serveur_.cle_connue = true;
    serveur_.bloquer = false;
    serveur_.cles_refusees = false;
    serveur_.couper_une_fois.clear();
    serveur_.coupe = false;
    serveur_.retry_vu = false;
    // A key is present unless a test removes it; the saved state from a previous test is also
    // wiped.
    cle_ssh(true);
    QDir(dossier_.filePath(QStringLiteral("etat"))).removeRecursively();
  }

  void cleanup() { section_.reset(); }

  void retenir_seulement_avec_un_trousseau() {
    ouvrir(false);
    // Without a keyring the "retain" box cannot be ticked.
    QVERIFY(!c<QCheckBox>("publication_retenir")->isEnabled());
    QCOMPARE(c<QLineEdit>("publication_mot_de_passe")->echoMode(), QLineEdit::Password);
    ouvrir(true);
    QVERIFY(c<QCheckBox>("publication_retenir")->isEnabled());
  }

  void adresse_refusee() {
    ouvrir(false);
    remplir("http://exemple.fr/", "", "");
    QVERIFY(!publier());
    QCOMPARE(journal_.signales.size(), 1);
    QVERIFY(journal_.signales[0].contains(QString::fromUtf8("ftp://, ftps:// ou sftp://")));
    QVERIFY(serveur_.connexions.empty());
  }

  void publie_et_retient_le_mot_de_passe() {
    ouvrir(true);
    remplir("ftps://exemple.fr/www/", "marie", "s3cret");
    c<QCheckBox>("publication_retenir")->setChecked(true);
    QVERIFY(publier());
    QCOMPARE(serveur_.fichiers.size(), std::size_t{3});
    QCOMPARE(serveur_.connexions.front().mot_de_passe, std::string("s3cret"));
    QCOMPARE(serveur_.connexions.front().destination.utilisateur, std::string("marie"));
    // The keyring entry uses the address with the user put in, plus "|marie".
    QCOMPARE(trousseau_.at("ftps://marie@exemple.fr/www/|marie"), std::string("s3cret"));
    // 1000 is the full bar.
    QCOMPARE(c<QProgressBar>("publication_avancement")->value(), 1000);
    const QString etat = c<QLabel>("publication_etat")->text();
    QVERIFY2(etat.startsWith(QString::fromUtf8("Publication terminée")), qPrintable(etat));
    // The password never appears in the status text.
    QVERIFY(!etat.contains(QStringLiteral("s3cret")));
    QVERIFY(journal_.signales.isEmpty());

    // Next time the keyring gives it; unticked, it is forgotten after a publication.
    c<QLineEdit>("publication_mot_de_passe")->clear();
    c<QCheckBox>("publication_retenir")->setChecked(false);
    QVERIFY(publier());
    // The field was cleared, so this password came from the keyring.
    QCOMPARE(serveur_.connexions.back().mot_de_passe, std::string("s3cret"));
    // Unticked, the entry is gone once the publication ends.
    QVERIFY(trousseau_.empty());
  }

  void mot_de_passe_vide_demande_avant_de_se_connecter_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("cle");
    QTest::addColumn<bool>("demande");
    // A password is asked for ftp and ftps always, and for sftp only when no key file is present.
    QTest::newRow("ftp") << QStringLiteral("ftp://exemple.fr/www/") << true << true;
    QTest::newRow("ftps") << QStringLiteral("ftps://exemple.fr/www/") << true << true;
    QTest::newRow("sftp sans clé") << QStringLiteral("sftp://exemple.fr/www/") << false << true;
    QTest::newRow("sftp avec clé") << QStringLiteral("sftp://exemple.fr/www/") << true << false;
  }
  void mot_de_passe_vide_demande_avant_de_se_connecter() {
    QFETCH(QString, adresse);
    QFETCH(bool, cle);
    QFETCH(bool, demande);
    cle_ssh(cle);
    ouvrir(true);
    remplir(adresse.toUtf8().constData(), "marie", "");
    // When the password is asked, the section does not start, so publier returns false.
    QCOMPARE(publier(), !demande);
    if (!demande) {
      QVERIFY(journal_.signales.isEmpty());
      QCOMPARE(serveur_.fichiers.size(), std::size_t{3});
      return;
    }
    QVERIFY(serveur_.connexions.empty());
    QCOMPARE(journal_.signales.size(), 1);
    QCOMPARE(journal_.signales[0],
             QString::fromUtf8("Indiquez le mot de passe du serveur « exemple.fr » pour publier "
                               "le site."));
    QCOMPARE(c<QLabel>("publication_etat")->text(), journal_.signales[0]);
    // Retried because the focus moves only once the event loop has run.
    QTRY_VERIFY(c<QLineEdit>("publication_mot_de_passe")->hasFocus());
  }

  void cles_refusees_demande_le_mot_de_passe() {
    ouvrir(false);
    // Keys refused and no password: the publication starts and ends with a credentials failure,
    // and its message asks for the password.
    serveur_.cles_refusees = true;
    remplir("sftp://exemple.fr/www/", "marie", "");
    QVERIFY(publier());
    const QString attendu = QString::fromUtf8(
        "Le serveur « exemple.fr » n'a accepté aucune de vos clés SSH : indiquez le mot de "
        "passe de « marie » pour publier le site.");
    QCOMPARE(c<QLabel>("publication_etat")->text(), attendu);
    QCOMPARE(journal_.signales, QStringList{attendu});
    QTRY_VERIFY(c<QLineEdit>("publication_mot_de_passe")->hasFocus());
    QVERIFY(serveur_.fichiers.empty());

    c<QLineEdit>("publication_mot_de_passe")->setText(QStringLiteral("s3cret"));
    QVERIFY(publier());
    QCOMPARE(serveur_.fichiers.size(), std::size_t{3});
  }

  void les_fichiers_renvoyes_se_voient() {
    ouvrir(false);
    // The first try of jpeg/A.JPG is cut; the status shows ", 1 renvoyé " while the other sends
    // wait, and setting retry_vu releases them.
    serveur_.couper_une_fois = "jpeg/A.JPG";
    remplir("sftp://exemple.fr/www/", "marie", "");
    QSignalSpy fin(section_.get(), &SectionPublication::publication_terminee);
    QTest::mouseClick(c<QPushButton>("publication_publier"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        c<QLabel>("publication_etat")->text().contains(QString::fromUtf8(", 1 renvoyé ")), 5000);
    serveur_.retry_vu = true;
    QVERIFY(fin.wait(10000));
    // The signal's first argument is true for a completed publication.
    QCOMPARE(fin.first().first().toBool(), true);
    const QString etat = c<QLabel>("publication_etat")->text();
    QVERIFY2(etat.contains(QString::fromUtf8("), dont 1 qu'il a fallu renvoyer, ")),
             qPrintable(etat));
    QCOMPARE(serveur_.fichiers.size(), std::size_t{3});
  }

  void le_compte_rendu_s_efface_quand_le_site_change() {
    ouvrir(false);
    remplir("sftp://exemple.fr/www/", "marie", "");
    QVERIFY(publier());
    QVERIFY(!c<QLabel>("publication_etat")->text().isEmpty());
    QCOMPARE(c<QProgressBar>("publication_avancement")->value(), 1000);
    // Clearing the report empties the label and brings the bar back to 0.
    section_->oublier_derniere_publication();
    QVERIFY(c<QLabel>("publication_etat")->text().isEmpty());
    QCOMPARE(c<QProgressBar>("publication_avancement")->value(), 0);
  }

  void cle_inconnue_demandee_a_l_utilisateur_data() {
    QTest::addColumn<bool>("reponse");
    QTest::newRow("acceptée") << true;
    QTest::newRow("refusée") << false;
  }
  void cle_inconnue_demandee_a_l_utilisateur() {
    QFETCH(bool, reponse);
    ouvrir(false);
    serveur_.cle_connue = false;
    journal_.reponse = reponse;
    // A port other than the default shows in the question as "(port 2222)".
    remplir("sftp://exemple.fr:2222/www/", "marie", "");
    QVERIFY(publier());
    if (reponse) {
      // The accepted publication starts again by itself.
      QTRY_COMPARE_WITH_TIMEOUT(serveur_.fichiers.size(), std::size_t{3}, 10000);
      QTRY_VERIFY(!section_->publication_en_cours());
    }
    QCOMPARE(journal_.questions.size(), 1);
    QVERIFY(journal_.questions[0].contains(QString::fromLatin1(k_empreinte)));
    QVERIFY(journal_.questions[0].contains(QString::fromUtf8("« exemple.fr » (port 2222)")));
    // Accepting starts a second round of k_connexions_publication connections carrying the
    // fingerprint; refusing leaves only the first round.
    QCOMPARE(serveur_.connexions.size(), (reponse ? 2 : 1) * k_connexions_publication);
    QCOMPARE(serveur_.connexions.front().empreinte_acceptee, std::string());
    if (reponse) QCOMPARE(serveur_.connexions.back().empreinte_acceptee, std::string(k_empreinte));
    if (!reponse) QVERIFY(serveur_.fichiers.empty());
  }

  void arreter_en_cours_de_route() {
    ouvrir(false);
    // No user given; every file waits until the stop.
    serveur_.bloquer = true;
    remplir("sftp://exemple.fr/www/", "", "");
    QSignalSpy fin(section_.get(), &SectionPublication::publication_terminee);
    QTest::mouseClick(c<QPushButton>("publication_publier"), Qt::LeftButton);
    QVERIFY(section_->publication_en_cours());
    // While publishing, only the stop button is enabled.
    QVERIFY(!c<QPushButton>("publication_publier")->isEnabled());
    QVERIFY(c<QPushButton>("publication_arreter")->isEnabled());
    QTest::mouseClick(c<QPushButton>("publication_arreter"), Qt::LeftButton);
    QVERIFY(fin.wait(10000));
    // false reports a publication that did not complete.
    QCOMPARE(fin.first().first().toBool(), false);
    QVERIFY(c<QLabel>("publication_etat")->text().contains(QString::fromUtf8("arrêtée")));
    QVERIFY(c<QPushButton>("publication_publier")->isEnabled());
  }

  // Uses the real main window from the shared helpers, with its own program folder and journal.
  void la_fenetre_a_sa_section_dix() {
    QTemporaryDir appli;
    Journal j;
    auto f = ouvrir_fenetre(appli.path(), j);
    auto* section = controle<QGroupBox>(f.get(), "Frame_publication");
    QCOMPARE(section->title(), QStringLiteral("10 - Publication"));
    // No publishing while the pages are being made.
    emit f->realisation_commencee();
    QVERIFY(!section->isEnabled());
    emit f->realisation_terminee();
    QVERIFY(section->isEnabled());

    // What the section said of the last site goes when another site folder is chosen, and
    // when the site is made again.
    auto* etat = controle<QLabel>(section, "publication_etat");
    // An http address is refused before any connection, which is enough to put text in the status
    // label.
    auto dire_quelque_chose = [&] {
      controle<QLineEdit>(section, "publication_adresse")->setText(QStringLiteral("http://x/"));
      QTest::mouseClick(controle<QPushButton>(section, "publication_publier"), Qt::LeftButton);
      QVERIFY(!etat->text().isEmpty());
    };
    dire_quelque_chose();
    QVERIFY(QDir(appli.path()).mkpath(QStringLiteral("autre site")));
    // Choosing another folder in the Dir2 list clears the report.
    QVERIFY(controle<ListeDossiers>(f.get(), "Dir2")
                ->aller_a(appli.filePath(QStringLiteral("autre site"))));
    QVERIFY(etat->text().isEmpty());
    dire_quelque_chose();
    // Starting to make the site again also clears it; the end signal re-enables the section before
    // the window is destroyed.
    emit f->realisation_commencee();
    QVERIFY(etat->text().isEmpty());
    emit f->realisation_terminee();
  }
};

// Runs the test class through the project's own test main.
GALERION_QTEST_MAIN(SectionPublicationTest)
#include "publication_section_test.moc"
