// SPDX-License-Identifier: GPL-3.0-or-later
// The file-open dialog of the window's choosers, sized so that its title and its columns
// (name, size, type, date) read whole.
#pragma once

#include <QString>

class QWidget;

namespace galerion {

// The chosen file's full path, or "" when the user cancelled.
QString choisir_fichier(QWidget* parent, const QString& titre, const QString& dossier,
                        const QString& filtre);

}  // namespace galerion
