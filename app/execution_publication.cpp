// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/execution_publication.h"

#include <exception>

#include "publication/secrets.h"

namespace galerion {

ExecutionPublication::ExecutionPublication(DemandePublication demande, OptionsTransfert options,
                                           const FabriqueTransfert& fabrique, QObject* parent)
    : QObject(parent), demande_(std::move(demande)) {
  // All k_connexions_publication connections are built here, on the caller's thread, from one
  // options value; the password in that copy is then erased.
  for (std::size_t i = 0; i < k_connexions_publication; ++i)
    connexions_.push_back(fabrique(options));
  effacer_secret(options.mot_de_passe);
  // Registering these types lets progression_recue and termine be queued to another thread.
  qRegisterMetaType<AvancementPublication>();
  qRegisterMetaType<BilanPublication>();
}

ExecutionPublication::~ExecutionPublication() {
  // The atomic flag is set before joining so that publier, which watches arret_, stops its work.
  arret_ = true;
  if (fil_.joinable()) fil_.join();
}

void ExecutionPublication::demarrer() {
  fil_ = std::thread([this] {
    BilanPublication bilan;
    try {
      std::vector<Transfert*> connexions;
      // publier gets non-owning pointers; connexions_ keeps ownership until the work ends.
      for (auto& c : connexions_) connexions.push_back(c.get());
      bilan = publier(demande_, connexions, *this, arret_);
    } catch (const std::exception& e) {
      bilan.message = std::string("Erreur interne pendant la publication : ") + e.what();
    } catch (...) {
      bilan.message = "Erreur interne pendant la publication.";
    }
    // The connection (and the password it holds) goes as soon as the work is done.
    connexions_.clear();
    emit termine(bilan);
  });
}

void ExecutionPublication::message(const std::string& texte) {
  emit message_recu(QString::fromStdString(texte));
}

void ExecutionPublication::progression(const AvancementPublication& avancement) {
  emit progression_recue(avancement);
}

void ExecutionPublication::avertissement(const std::string& texte) {
  emit avertissement_recu(QString::fromStdString(texte));
}

}  // namespace galerion
