// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file or a folder with the desktop's application for it (the browser for a page,
// the file manager for a folder), through xdg-open. xdg-open may start, then find no browser:
// its failure comes after the call, so it is reported through a function, on the caller's
// thread, rather than returned.
#pragma once

#include <QString>
#include <chrono>
#include <functional>

class QObject;

namespace galerion {

// Receives why the desktop could not open the document, in French.
using SiEchec = std::function<void(const QString& raison)>;

// Opens the document. si_echec is called at most once: at once when xdg-open cannot be
// started, or when xdg-open ends in failure within attente (after that, the application it
// started is running: the document is open). Nothing is called once contexte is destroyed.
void ouvrir_document(const QString& chemin, QObject* contexte, SiEchec si_echec,
                     std::chrono::milliseconds attente = std::chrono::seconds(10));

// What xdg-open's exit status means, in French (status 0 is not a failure).
QString raison_xdg_open(int statut);

// The seam the colour editor opens its preview through; tests put a recorder in its place.
using OuvrirDocument = std::function<void(const QString& chemin, SiEchec si_echec)>;

}  // namespace galerion
