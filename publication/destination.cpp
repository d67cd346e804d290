// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/destination.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "commun/texte.h"
#include "publication/hachage.h"

namespace galerion {
namespace {

// Returns the value of a hexadecimal digit in either case, and -1 for any other character.
int valeur_hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decoder(std::string_view texte) {
  std::string sortie;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] != '%') {
      sortie += texte[i];
      continue;
    }
    // A '%' needs two characters after it: "%4" at the end or "%zz" makes the whole text
    // unreadable, while "%41" gives "A". Any byte can come out of an escape, zero included.
    if (i + 2 >= texte.size()) return std::nullopt;
    const int h = valeur_hexa(texte[i + 1]);
    const int l = valeur_hexa(texte[i + 2]);
    if (h < 0 || l < 0) return std::nullopt;
    sortie += static_cast<char>(h * 16 + l);
    i += 2;
  }
  return sortie;
}

// The address as a message may quote it: a password typed into it is hidden.
std::string sans_mot_de_passe(std::string_view url) {
  std::string texte(url);
  // Without "://", the authority is taken from the start of the text.
  const std::size_t debut = texte.find("://");
  const std::size_t autorite = debut == std::string::npos ? 0 : debut + 3;
  const std::size_t fin = std::min(texte.find('/', autorite), texte.size());
  const std::size_t arobase = texte.rfind('@', fin);
  if (arobase == std::string::npos || arobase < autorite) return texte;
  const std::size_t deux_points = texte.find(':', autorite);
  if (deux_points == std::string::npos || deux_points > arobase) return texte;
  return texte.substr(0, deux_points + 1) + "***" + texte.substr(arobase);
}

Erreur adresse_invalide(std::string_view url, const std::string& raison) {
  return echec("Adresse de publication « " + sans_mot_de_passe(url) + " » invalide : " + raison);
}

}  // namespace

Result<Destination> lire_destination(std::string_view url) {
  Destination d;
  const std::size_t sep = url.find("://");
  if (sep == std::string_view::npos) {
    return adresse_invalide(url, "elle doit commencer par ftp://, ftps:// ou sftp://");
  }
  std::string schema(url.substr(0, sep));
  for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (schema == "ftp") {
    d.protocole = Protocole::ftp;
  } else if (schema == "ftps") {
    d.protocole = Protocole::ftps;
  } else if (schema == "sftp") {
    d.protocole = Protocole::sftp;
  } else {
    return adresse_invalide(url, "elle doit commencer par ftp://, ftps:// ou sftp://");
  }
  std::string_view reste = url.substr(sep + 3);
  const std::size_t fin_autorite = reste.find('/');
  std::string_view autorite = reste.substr(0, fin_autorite);
  // With no '/' after the authority, the folder is the root.
  std::string_view chemin =
      fin_autorite == std::string_view::npos ? std::string_view("/") : reste.substr(fin_autorite);
  if (autorite.find_first_of("?#") != std::string_view::npos ||
      chemin.find_first_of("?#") != std::string_view::npos) {
    return adresse_invalide(url, "les caractères « ? » et « # » n'y ont pas leur place");
  }

  // The last '@' splits, so a user name that contains '@' still leaves only the host after it.
  const std::size_t arobase = autorite.rfind('@');
  if (arobase != std::string_view::npos) {
    const std::string_view info = autorite.substr(0, arobase);
    // The colon test runs on the raw text, before decoding, so only a literal ':' is refused. An
    // encoded "%3A" decodes into the user name.
    if (info.find(':') != std::string_view::npos) {
      return echec(
          "L'adresse de publication ne doit pas contenir le mot de passe : il serait affiché et "
          "enregistré avec l'album. Écrivez l'adresse sans lui ; il vous sera demandé.");
    }
    auto utilisateur = decoder(info);
    if (!utilisateur || utilisateur->empty()) return adresse_invalide(url, "utilisateur illisible");
    d.utilisateur = *utilisateur;
    autorite = autorite.substr(arobase + 1);
  }

  std::string_view hote = autorite;
  std::string_view port;
  if (!autorite.empty() && autorite.front() == '[') {
    const std::size_t fin = autorite.find(']');
    if (fin == std::string_view::npos) return adresse_invalide(url, "crochet non fermé");
    // Inside brackets the host keeps its colons: "[::1]:2222" gives host "::1" and port "2222".
    hote = autorite.substr(1, fin - 1);
    const std::string_view apres = autorite.substr(fin + 1);
    if (!apres.empty()) {
      if (apres.front() != ':') return adresse_invalide(url, "port illisible");
      port = apres.substr(1);
    }
  } else if (const std::size_t deux_points = autorite.rfind(':');
             deux_points != std::string_view::npos) {
    hote = autorite.substr(0, deux_points);
    port = autorite.substr(deux_points + 1);
  }
  if (hote.empty()) return adresse_invalide(url, "il manque le nom du serveur");
  for (char c : hote) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '%' || c == '/' || c == '\\') {
      return adresse_invalide(url, "nom de serveur illisible");
    }
  }
  d.hote = std::string(hote);
  if (!port.empty()) {
    // Allowing at most five digits keeps stoi from overflowing. "99999" then fails the range test,
    // as does "0".
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) {
      return adresse_invalide(url, "port illisible");
    }
    d.port = std::stoi(std::string(port));
    if (d.port < 1 || d.port > 65535) return adresse_invalide(url, "port hors limites");
  }

  auto dossier = decoder(chemin);
  if (!dossier) return adresse_invalide(url, "chemin illisible");
  // This check runs on the decoded folder, so an encoded %0D, %0A or %00 is caught too.
  if (dossier->find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
    return adresse_invalide(url, "chemin illisible");
  }
  d.chemin = *dossier;
  // The folder always starts with '/', either as the default or as the part from the first '/', so
  // back() always has a character. "/www" becomes "/www/".
  if (d.chemin.back() != '/') d.chemin += '/';
  return d;
}

int port_effectif(const Destination& d) {
  if (d.port != 0) return d.port;
  // ftps uses explicit TLS on the FTP port, so only sftp gets 22.
  return d.protocole == Protocole::sftp ? 22 : 21;
}

std::string adresse_affichee(const Destination& d) {
  std::string texte;
  switch (d.protocole) {
    case Protocole::ftp:
      texte = "ftp://";
      break;
    case Protocole::ftps:
      texte = "ftps://";
      break;
    case Protocole::sftp:
      texte = "sftp://";
      break;
  }
  if (!d.utilisateur.empty()) texte += encoder_url(d.utilisateur) + "@";
  // A host containing a colon is put back in brackets, so a port written after it stays separate.
  texte += d.hote.find(':') != std::string::npos ? "[" + d.hote + "]" : d.hote;
  if (d.port != 0) texte += ":" + std::to_string(d.port);
  std::string chemin;
  std::size_t debut = 0;
  // Each segment between slashes is encoded on its own and the slashes are kept. The empty segment
  // before the leading '/' yields just that '/', so "/www/album/" comes back unchanged.
  while (debut < d.chemin.size()) {
    std::size_t fin = d.chemin.find('/', debut);
    if (fin == std::string::npos) fin = d.chemin.size();
    chemin += encoder_url(d.chemin.substr(debut, fin - debut));
    if (fin < d.chemin.size()) chemin += '/';
    debut = fin + 1;
  }
  return texte + chemin;
}

std::string nom_registre(const Destination& d) {
  const std::string adresse = adresse_affichee(d);
  std::string lisible;
  for (char c : adresse.substr(adresse.find("://") + 3)) {
    const auto u = static_cast<unsigned char>(c);
    lisible += (std::isalnum(u) || c == '.' || c == '-' || c == '@') ? c : '_';
    if (lisible.size() >= 80) break;
  }
  std::string schema = adresse.substr(0, adresse.find("://"));
  return schema + "_" + lisible + "_" + hash_texte(adresse).substr(0, 12) + ".txt";
}

}  // namespace galerion
