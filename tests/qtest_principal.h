// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>
#include <QtTest>

// QTEST_MAIN, and then the global pool's idle threads (Qt's raster painter starts some)
// are joined before exit: the leak check that runs at exit can crash when a thread
// ends while it is stopping them all.
#define GALERION_QTEST_MAIN(TestObject)                                \
  int main(int argc, char* argv[]) {                                   \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
    QTEST_MAIN_SETUP()                                                 \
    int resultat = 0;                                                  \
    {                                                                  \
      TestObject tc;                                                   \
      QTEST_SET_MAIN_SOURCE_PATH                                       \
      resultat = QTest::qExec(&tc, argc, argv);                        \
    }                                                                  \
    QThreadPool::globalInstance()->waitForDone();                      \
    return resultat;                                                   \
  }
