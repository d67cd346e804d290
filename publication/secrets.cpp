// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "publication/cle_hote.h"

namespace galerion {
namespace {

// netrc tokens are separated by blanks and line breaks; a quoted token may hold blanks.
std::vector<std::string> jetons(std::string_view contenu) {
  std::vector<std::string> sortie;
  std::size_t i = 0;
  while (i < contenu.size()) {
    while (i < contenu.size() && std::strchr(" \t\r\n", contenu[i]) != nullptr) ++i;
    if (i >= contenu.size()) break;
    std::string jeton;
    // Inside quotes, a backslash keeps the next character as it is. An unterminated quote runs to
    // the end of the content.
    if (contenu[i] == '"') {
      ++i;
      while (i < contenu.size() && contenu[i] != '"') {
        if (contenu[i] == '\\' && i + 1 < contenu.size()) ++i;
        jeton += contenu[i++];
      }
      // This steps past the closing quote. At the end of the content, it only ends the outer loop.
      ++i;
    } else {
      while (i < contenu.size() && std::strchr(" \t\r\n", contenu[i]) == nullptr) {
        jeton += contenu[i++];
      }
    }
    sortie.push_back(std::move(jeton));
  }
  return sortie;
}

}  // namespace

std::optional<EntreeNetrc> chercher_netrc(std::string_view contenu, const std::string& hote,
                                          const std::string& utilisateur) {
  const std::vector<std::string> j = jetons(contenu);
  std::optional<EntreeNetrc> par_defaut;
  std::size_t i = 0;
  // Tokens before the first "machine" or "default" are skipped one by one.
  while (i < j.size()) {
    bool defaut = false;
    std::string machine;
    if (j[i] == "machine" && i + 1 < j.size()) {
      machine = j[i + 1];
      i += 2;
    } else if (j[i] == "default") {
      defaut = true;
      i += 1;
    } else {
      ++i;
      continue;
    }
    EntreeNetrc entree;
    // An entry runs up to the next "machine" or "default". The value after "account" is skipped,
    // so it is never read as a keyword.
    while (i < j.size() && j[i] != "machine" && j[i] != "default") {
      if (j[i] == "login" && i + 1 < j.size()) {
        entree.login = j[i + 1];
        i += 2;
      } else if (j[i] == "password" && i + 1 < j.size()) {
        entree.mot_de_passe = j[i + 1];
        i += 2;
      } else if (j[i] == "account" && i + 1 < j.size()) {
        i += 2;
      } else {
        ++i;
      }
    }
    // An empty user on either side matches any login.
    const bool login_convient =
        utilisateur.empty() || entree.login.empty() || entree.login == utilisateur;
    // i is already past this entry, so skipping it moves on to the next one.
    if (!login_convient) continue;
    // The first matching machine entry wins at once, even when a "default" came before it.
    if (!defaut && machine == hote) return entree;
    // Only the first matching "default" is kept. It is returned only when no machine entry
    // matches.
    if (defaut && !par_defaut) par_defaut = entree;
  }
  return par_defaut;
}

std::optional<std::string> mot_de_passe_connu(const std::string& hote, std::string& utilisateur) {
  // A non-empty environment variable wins over ~/.netrc, and utilisateur is then left as it was.
  // An empty value counts as unset.
  if (const char* env = std::getenv("GALERION_MOT_DE_PASSE"); env != nullptr && env[0] != 0) {
    return std::string(env);
  }
  std::ifstream f(dossier_personnel() + "/.netrc", std::ios::binary);
  if (!f) return std::nullopt;
  std::string contenu{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  auto entree = chercher_netrc(contenu, hote, utilisateur);
  // The file's text also held the password, so it is wiped once the entry has taken its copy.
  effacer_secret(contenu);
  if (!entree || entree->mot_de_passe.empty()) return std::nullopt;
  // The netrc login is used only when the address named no user.
  if (utilisateur.empty()) utilisateur = entree->login;
  return entree->mot_de_passe;
}

void effacer_secret(std::string& secret) {
  // Writing through a volatile pointer keeps the zeroing from being dropped as a dead store before
  // clear().
  volatile char* p = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

std::string cle_ssh_utilisateur(const std::string& dossier_ssh) {
  const std::string dossier = dossier_ssh.empty() ? dossier_personnel() + "/.ssh" : dossier_ssh;
  // Keys are tried in this order, and only regular files count.
  for (const char* nom : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
    const std::string cle = dossier + "/" + nom;
    struct stat st {};
    if (stat(cle.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return cle;
  }
  return {};
}

bool cle_ssh_disponible(const std::string& dossier_ssh) {
  const char* agent = std::getenv("SSH_AUTH_SOCK");
  // Any non-empty agent socket is enough, even when no key file is found.
  return (agent != nullptr && agent[0] != '\0') || !cle_ssh_utilisateur(dossier_ssh).empty();
}

}  // namespace galerion
