// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in French: the buttons and labels of the standard dialogs (file chooser,
// message boxes, text question) come from Qt's translations, which Debian ships in
// qt6-translations-l10n. The program speaks French whatever the desktop's language.
#pragma once

class QCoreApplication;

namespace galerion {

// Installs Qt's French translations on the application and makes French the default
// locale (dates and sizes in the file chooser). False when the translations are missing:
// the program then runs with Qt's English texts.
bool installer_traductions_qt(QCoreApplication& application);

}  // namespace galerion
