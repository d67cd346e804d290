// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/raison_systeme.h"

#include <cerrno>
#include <cstring>

namespace galerion {

// Gives French wording for the error numbers that file and process operations most often meet, so
// that messages stay in one language; EMFILE and ENFILE share one wording, and any other number
// falls back on std::strerror's own text.
std::string raison_systeme(int numero_erreur) {
  switch (numero_erreur) {
    case 0:
      return "aucune erreur signalée";
    case ENOENT:
      return "fichier ou dossier introuvable";
    case EACCES:
      return "permission refusée";
    case EPERM:
      return "opération non permise";
    case EROFS:
      return "système de fichiers en lecture seule";
    case ENOSPC:
      return "plus de place sur le disque";
    case EDQUOT:
      return "quota de disque dépassé";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case EISDIR:
      return "c'est un dossier";
    case EEXIST:
      return "le fichier existe déjà";
    case ENAMETOOLONG:
      return "nom de fichier trop long";
    case EIO:
      return "erreur d'entrée-sortie";
    case EMFILE:
    case ENFILE:
      return "trop de fichiers ouverts";
    case ENOEXEC:
      return "format d'exécutable invalide";
    case ENOMEM:
      return "mémoire insuffisante";
    case ELOOP:
      return "trop de liens symboliques";
    case EBUSY:
      return "ressource occupée";
    case ETXTBSY:
      return "fichier exécutable occupé";
    default:
      return std::strerror(numero_erreur);
  }
}

// Only the generic and system categories carry errno numbers that the table above knows, so only
// they go through it; a code of another category keeps its own message, since its value could
// equal an unrelated errno.
std::string raison_systeme(const std::error_code& ec) {
  if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
    return raison_systeme(ec.value());
  }
  return ec.message();
}

}  // namespace galerion
