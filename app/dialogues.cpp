#include "app/dialogues.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QUrl>
#include <algorithm>

namespace galerion {
namespace {

const QString k_titre = QString::fromUtf8("générateur de pages WEB photos");

// A message box wide enough for its title: the title bar cuts a title longer than the box.
int boite(QWidget* parent, QMessageBox::Icon icone, const QString& texte,
          QMessageBox::StandardButtons boutons, QMessageBox::StandardButton defaut) {
  QMessageBox m(icone, k_titre, texte, boutons, parent);
  m.setDefaultButton(defaut);
  if (auto* grille = qobject_cast<QGridLayout*>(m.layout())) {
    const int largeur = m.fontMetrics().horizontalAdvance(k_titre) * 3 / 2 + 120;
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                    grille->rowCount(), 0, 1, grille->columnCount());
  }
  return m.exec();
}

class DialoguesSysteme final : public Dialogues {
 public:
  void signaler(QWidget* parent, const QString& texte) override {
    boite(parent, QMessageBox::Warning, texte, QMessageBox::Ok, QMessageBox::Ok);
  }

  bool confirmer(QWidget* parent, const QString& question) override {
    return boite(parent, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::No) == QMessageBox::Yes;
  }

  QString demander_texte(QWidget* parent, const QString& question) override {
    QInputDialog d(parent);
    d.setWindowTitle(k_titre);
    d.setLabelText(question);
    d.setInputMode(QInputDialog::TextInput);
    d.resize(std::max(d.sizeHint().width(), d.fontMetrics().horizontalAdvance(k_titre) * 2),
             d.sizeHint().height());
    return d.exec() == QDialog::Accepted ? d.textValue() : QString();
  }

  bool ouvrir(const QString& chemin) override {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
  }
};

}  // namespace

std::unique_ptr<Dialogues> dialogues_systeme() { return std::make_unique<DialoguesSysteme>(); }

}  // namespace galerion
