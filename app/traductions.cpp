// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/traductions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace galerion {

// French becomes the default locale before loading, so it applies even when the catalogue is
// missing. The translator is parented to the application and deleted if loading fails.
bool installer_traductions_qt(QCoreApplication& application) {
  const QLocale francais(QLocale::French, QLocale::France);
  QLocale::setDefault(francais);
  auto* qt = new QTranslator(&application);
  // "qt_fr" gathers qtbase_fr and the other modules' catalogues.
  if (!qt->load(francais, QStringLiteral("qt"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qt;
    return false;
  }
  // Returns whatever installTranslator reports.
  return QCoreApplication::installTranslator(qt);
}

}  // namespace galerion
