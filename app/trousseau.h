// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's keyring, where "Retenir le mot de passe" keeps a publication password
// (libsecret, the Secret Service of GNOME Keyring or KWallet). Behind this interface so that
// the window is tested without a keyring, and so that no password ever goes to a file.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace galerion {

class Trousseau {
 public:
  virtual ~Trousseau() = default;
  // False when no keyring service runs on the session bus (or there is no session bus).
  virtual bool disponible() = 0;
  // adresse: the destination as shown (no password in it); utilisateur may be empty.
  virtual std::optional<std::string> lire(const std::string& adresse,
                                          const std::string& utilisateur) = 0;
  virtual bool enregistrer(const std::string& adresse, const std::string& utilisateur,
                           const std::string& mot_de_passe) = 0;
  virtual void oublier(const std::string& adresse, const std::string& utilisateur) = 0;
};

std::unique_ptr<Trousseau> trousseau_systeme();

}  // namespace galerion
