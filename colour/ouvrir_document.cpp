/*
 * Hands a local path to the desktop as a file URL, so the application associated with that file
 * type opens it.
 */
#include "colour/ouvrir_document.h"

#include <QDesktopServices>
#include <QUrl>

namespace galerion {

bool ouvrir_document(const QString& chemin) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

}  // namespace galerion
