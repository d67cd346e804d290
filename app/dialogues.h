// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window asks of the user and of the desktop: a message box, a yes/no
// question, a short text and opening a document in the desktop's browser. Tests answer through a
// fake.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace galerion {

class Dialogues {
 public:
  virtual ~Dialogues() = default;
  // A message the user must see (a failed run, a refused folder).
  virtual void signaler(QWidget* parent, const QString& texte) = 0;
  // True when the user answers yes.
  virtual bool confirmer(QWidget* parent, const QString& question) = 0;
  // Opens a document or a folder with the desktop's associated application. When the desktop
  // cannot, si_echec receives the reason in French, at once or a moment later (the desktop's
  // opener may start and then find no browser).
  virtual void ouvrir(const QString& chemin,
                      std::function<void(const QString& raison)> si_echec) = 0;
  // A short text typed by the user; empty when cancelled.
  virtual QString demander_texte(QWidget* parent, const QString& question) = 0;
};

// Message boxes and the desktop's document opening.
std::unique_ptr<Dialogues> dialogues_systeme();

}  // namespace galerion
