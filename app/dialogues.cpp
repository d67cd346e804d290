#include "app/dialogues.h"

#include <QDesktopServices>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace galerion {
namespace {

const QString k_titre = QString::fromUtf8("générateur de pages WEB photos");

class DialoguesSysteme final : public Dialogues {
 public:
  void signaler(QWidget* parent, const QString& texte) override {
    QMessageBox::warning(parent, k_titre, texte);
  }

  bool confirmer(QWidget* parent, const QString& question) override {
    return QMessageBox::question(parent, k_titre, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }

  QString demander_texte(QWidget* parent, const QString& question) override {
    return QInputDialog::getText(parent, k_titre, question);
  }

  void ouvrir(const QString& chemin) override {
    QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
  }
};

}  // namespace

std::unique_ptr<Dialogues> dialogues_systeme() { return std::make_unique<DialoguesSysteme>(); }

}  // namespace galerion
