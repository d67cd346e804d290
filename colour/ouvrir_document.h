// Opening a file with the desktop's associated application (the browser for a page).
#pragma once

#include <QString>
#include <functional>

namespace galerion {

// Opens the file; false when the desktop could not.
bool ouvrir_document(const QString& chemin);

// The seam the editor opens its preview through; tests put a recorder in its place.
using OuvrirDocument = std::function<bool(const QString& chemin)>;

}  // namespace galerion
