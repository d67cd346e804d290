// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a document on the desktop, with a stand-in xdg-open on the PATH: what it reports
// when it cannot start, when it fails at once, and when it is still running after the wait.
#include "app/ouvrir_document.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "tests/qtest_principal.h"

namespace galerion {

class TestOuvrirDocument : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir bin_;
  QByteArray path_;

  // An xdg-open that notes what it was asked to open, waits, and ends with the status.
  void faux_xdg_open(const char* attente, int statut) {
    QFile f(bin_.filePath("xdg-open"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/recu\"\n/bin/sleep %1\nexit %2\n")
            .arg(QString::fromLatin1(attente))
            .arg(statut)
            .toUtf8());
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }

 private slots:
  void initTestCase() {
    QVERIFY(bin_.isValid());
    path_ = qgetenv("PATH");
    qputenv("PATH", bin_.path().toLocal8Bit());
  }
  void cleanupTestCase() { qputenv("PATH", path_); }
  void init() {
    QFile::remove(bin_.filePath("xdg-open"));
    QFile::remove(bin_.filePath("recu"));
  }

  void ce_que_le_bureau_repond_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("attente");
    QTest::addColumn<int>("statut");
    QTest::addColumn<int>("attente_ms");  // of ouvrir_document
    QTest::addColumn<QString>("raison");  // empty: no failure said
    QTest::newRow("ouvert") << true << QByteArray("0") << 0 << 5000 << QString();
    QTest::newRow("aucun navigateur")
        << true << QByteArray("0") << 3 << 5000 << QString::fromUtf8("aucun programme du bureau");
    QTest::newRow("le navigateur échoue")
        << true << QByteArray("0.2") << 4 << 5000 << QString::fromUtf8("a échoué");
    QTest::newRow("autre statut") << true << QByteArray("0") << 9 << 5000 << "erreur 9";
    QTest::newRow("xdg-open absent")
        << false << QByteArray() << 0 << 5000 << QString::fromUtf8("xdg-open");
    // Still running after the wait: the browser it started is showing the page.
    QTest::newRow("navigateur encore ouvert après l'attente")
        << true << QByteArray("0.5") << 4 << 100 << QString();
  }
  void ce_que_le_bureau_repond() {
    QFETCH(bool, present);
    QFETCH(QByteArray, attente);
    QFETCH(int, statut);
    QFETCH(int, attente_ms);
    QFETCH(QString, raison);
    if (present) faux_xdg_open(attente.constData(), statut);
    QObject contexte;
    QStringList dit;
    const QString page = QString::fromUtf8("/tmp/mon album/index.html");
    ouvrir_document(
        page, &contexte, [&dit](const QString& r) { dit << r; },
        std::chrono::milliseconds(attente_ms));
    if (present) QTRY_VERIFY(QFile::exists(bin_.filePath("recu")));
    if (raison.isEmpty()) {
      // Long enough for the stand-in to end.
      QTest::qWait(static_cast<int>(attente.toDouble() * 1000) + 400);
      QVERIFY2(dit.isEmpty(), qPrintable(dit.join('\n')));
    } else {
      QTRY_COMPARE(dit.size(), 1);
      QVERIFY2(dit[0].contains(raison), qPrintable(dit[0]));
      QTest::qWait(100);
      QCOMPARE(dit.size(), 1);
    }
    if (present) {
      QFile recu(bin_.filePath("recu"));
      QVERIFY(recu.open(QIODevice::ReadOnly));
      QCOMPARE(QString::fromUtf8(recu.readAll()), page);
    }
  }

  // The window that asked has gone: nothing is called on it.
  void rien_apres_la_fin_du_contexte() {
    faux_xdg_open("0.3", 3);
    int appels = 0;
    {
      QObject contexte;
      ouvrir_document("/tmp/x.html", &contexte, [&appels](const QString&) { ++appels; });
    }
    QTest::qWait(700);
    QCOMPARE(appels, 0);
  }
};

}  // namespace galerion

GALERION_QTEST_MAIN(galerion::TestOuvrirDocument)
#include "ouvrir_document_test.moc"
