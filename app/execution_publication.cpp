#include "app/execution_publication.h"

#include <exception>

namespace galerion {

ExecutionPublication::ExecutionPublication(DemandePublication demande, OptionsTransfert options,
                                           const FabriqueTransfert& fabrique, QObject* parent)
    : QObject(parent), demande_(std::move(demande)), transfert_(fabrique(std::move(options))) {
  qRegisterMetaType<AvancementPublication>();
  qRegisterMetaType<BilanPublication>();
}

ExecutionPublication::~ExecutionPublication() {
  arret_ = true;
  if (fil_.joinable()) fil_.join();
}

void ExecutionPublication::demarrer() {
  fil_ = std::thread([this] {
    BilanPublication bilan;
    try {
      bilan = publier(demande_, *transfert_, *this, arret_);
    } catch (const std::exception& e) {
      bilan.message = std::string("Erreur interne pendant la publication : ") + e.what();
    } catch (...) {
      bilan.message = "Erreur interne pendant la publication.";
    }
    // The connection (and the password it holds) goes as soon as the work is done.
    transfert_.reset();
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
