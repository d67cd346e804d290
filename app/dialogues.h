// What the main window asks of the user and of the desktop: a message box, a yes/no
// question and opening a document in the desktop's browser. Tests answer through a fake.
#pragma once

#include <QString>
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
  // Opens a document or a folder with the desktop's associated application; false when the
  // desktop could not start it.
  virtual bool ouvrir(const QString& chemin) = 0;
  // A short text typed by the user; empty when cancelled.
  virtual QString demander_texte(QWidget* parent, const QString& question) = 0;
};

// Message boxes and the desktop's document opening.
std::unique_ptr<Dialogues> dialogues_systeme();

}  // namespace galerion
