// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/publication_cli.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/mot_de_passe_terminal.h"
#include "publication/cle_hote.h"
#include "publication/destination.h"
#include "publication/publication.h"
#include "publication/registre.h"
#include "publication/secrets.h"
#include "publication/transfert_curl.h"

namespace galerion {
namespace {

// Rounds up to whole kilobytes: 0 bytes give 0, 1 to 1024 give 1, 1025 gives 2.
std::string taille_ko(std::uint64_t octets) { return std::to_string((octets + 1023) / 1024); }

class ObservateurPublicationTerminal final : public ObservateurPublication {
 public:
  ObservateurPublicationTerminal() : terminal_(isatty(STDERR_FILENO) != 0) {}

  // rfind with position 0 is a prefix test: the per-file messages are recognised by their opening
  // words and dropped when standard error is not a terminal.
  void message(const std::string& texte) override {
    // File by file only on a terminal's line; a log gets the account, not a thousand lines.
    if (texte.rfind("Envoi de ", 0) == 0 || texte.rfind("Retrait de ", 0) == 0) {
      if (!terminal_) return;
    }
    // On a terminal the progress line is erased first, so the message does not land after it.
    if (terminal_) std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "%s\n", texte.c_str());
  }

  // Redraws a single line in place; "%.50s" cuts the file name to 50 characters so the line stays
  // short.
  void progression(const AvancementPublication& a) override {
    if (!terminal_) return;
    const std::string repris =
        a.repris == 0 ? ""
                      : ", " + std::to_string(a.repris) + (a.repris > 1 ? " renvoyés" : " renvoyé");
    std::fprintf(stderr, "\r\033[K%zu/%zu fichiers, %s/%s Ko%s  %.50s", a.fichiers_faits,
                 a.fichiers_total, taille_ko(a.octets_faits).c_str(),
                 taille_ko(a.octets_total).c_str(), repris.c_str(), a.fichier.c_str());
    std::fflush(stderr);
  }

  void avertissement(const std::string& texte) override {
    if (terminal_) std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "%s\n", texte.c_str());
  }

 private:
  bool terminal_;
};

// At most this many connections at once; without --connexions, the publisher's own count.
constexpr long k_connexions_max = 8;

// Digits only, at most nine of them, so std::stol cannot overflow a long; "", "+5" and "-1" are
// refused. "0" is written to valeur and then refused.
bool nombre_valide(const std::string& texte, long& valeur) {
  if (texte.empty() || texte.size() > 9 ||
      texte.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  valeur = std::stol(texte);
  return valeur > 0;
}

}  // namespace

// The help, before and after the line that quotes the connections' range and default.
constexpr const char* k_aide_publication_debut =
    "\n"
    "Publication (FTP, FTPS ou SFTP ; seuls les fichiers nouveaux ou modifiés partent) :\n"
    "  --publier URL             envoie le site après la réalisation ; avec --web seul,\n"
    "                            publie un site déjà fait. URL : ftp://, ftps:// (TLS\n"
    "                            explicite) ou sftp://utilisateur@serveur:port/dossier/\n"
    "  --accepter-cle EMPREINTE  SFTP : accepte et retient la clé inconnue du serveur qui a\n"
    "                            cette empreinte (SHA256:...), vérifiée auprès de l'hébergeur\n"
    "  --certificat FICHIER      FTPS : fait confiance en plus à ce certificat (PEM)\n"
    "  --limite-debit KO         n'envoie pas plus de KO kilo-octets par seconde (par\n"
    "                            connexion)\n";
constexpr const char* k_aide_publication_fin =
    "  Un fichier dont l'envoi est coupé (réseau, serveur occupé) repart jusqu'à trois fois,\n"
    "  après 1, 2 puis 4 s ; un refus du serveur arrête la publication aussitôt.\n"
    "  Mot de passe : variable GALERION_MOT_DE_PASSE, sinon ~/.netrc, sinon demandé\n"
    "  au terminal. En SFTP, les clés de ~/.ssh et l'agent SSH servent aussi.\n";

std::string aide_publication() {
  return std::string(k_aide_publication_debut) +
         "  --connexions N            connexions simultanées au serveur, de 1 à " +
         std::to_string(k_connexions_max) + " (" + std::to_string(k_connexions_publication) +
         ")\n" + k_aide_publication_fin;
}

// argv is compacted in place: each word that is not a publishing option moves down to index garde.
// With prog --publier URL --web W, argv becomes prog --web W and argc 3.
bool extraire_options_publication(int& argc, char** argv, OptionsPublicationCli& options,
                                  std::string& erreur) {
  int garde = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    std::string* cible = nullptr;
    std::string limite;
    std::string connexions;
    if (option == "--publier") {
      cible = &options.adresse;
      options.demandee = true;
    } else if (option == "--accepter-cle") {
      cible = &options.empreinte_acceptee;
    } else if (option == "--certificat") {
      cible = &options.certificat;
    } else if (option == "--limite-debit") {
      cible = &limite;
    } else if (option == "--connexions") {
      cible = &connexions;
    } else {
      argv[garde++] = argv[i];
      continue;
    }
    // The value must follow its option; a publishing option cannot end the line.
    if (i + 1 >= argc) {
      erreur = "il manque la valeur de « " + option + " »";
      return false;
    }
    *cible = argv[++i];
    if (option == "--limite-debit" && !nombre_valide(limite, options.limite_ko_par_seconde)) {
      erreur = "valeur invalide pour « --limite-debit » : « " + limite + " »";
      return false;
    }
    // Accepted only from 1 to k_connexions_max; "9" is refused even though it is a valid number.
    if (option == "--connexions" &&
        (!nombre_valide(connexions, options.connexions) || options.connexions > k_connexions_max)) {
      erreur = "valeur invalide pour « --connexions » : « " + connexions + " » (de 1 à " +
               std::to_string(k_connexions_max) + ")";
      return false;
    }
  }
  argc = garde;
  // Keeps argv[argc] null as it is at program start; garde never exceeds the original argc, so the
  // write stays in the array.
  argv[argc] = nullptr;
  // A key fingerprint or a certificate without --publier would have no use, so it is a usage
  // error.
  if (!options.demandee && (!options.empreinte_acceptee.empty() || !options.certificat.empty())) {
    erreur = "--accepter-cle et --certificat vont avec --publier";
    return false;
  }
  // The address is parsed here, so a malformed URL is refused before any generation work starts.
  if (options.demandee) {
    auto d = lire_destination(options.adresse);
    if (!d.ok()) {
      erreur = d.error();
      return false;
    }
    if (!options.certificat.empty() && !std::filesystem::is_regular_file(options.certificat)) {
      erreur = "le certificat « " + options.certificat + " » est introuvable";
      return false;
    }
  }
  return true;
}

int publier_site_cli(const std::string& dossier_site, const OptionsPublicationCli& options) {
  // Parsed again because this function also serves the publish-only path; a failure here gives
  // status 2.
  auto destination = lire_destination(options.adresse);
  if (!destination.ok()) {
    std::fprintf(stderr, "galerion-cli : %s\n", destination.error().c_str());
    return 2;
  }
  Destination d = *destination;
  std::string utilisateur = d.utilisateur;
  // An empty password means none is known from the environment or ~/.netrc.
  std::string mot_de_passe = mot_de_passe_connu(d.hote, utilisateur).value_or("");
  d.utilisateur = utilisateur;
  const std::string question =
      "Mot de passe de " + (d.utilisateur.empty() ? "" : d.utilisateur + "@") + d.hote + " : ";
  // SFTP tries the user's keys first; FTP has nothing but the password.
  if (mot_de_passe.empty() && d.protocole != Protocole::sftp) {
    mot_de_passe = demander_mot_de_passe_terminal(question).value_or("");
  }

  DemandePublication demande;
  demande.dossier_site = dossier_site;
  // Trailing slashes are removed, but a lone "/" is kept: "site//" becomes "site".
  while (!demande.dossier_site.empty() && demande.dossier_site.size() > 1 &&
         demande.dossier_site.back() == '/') {
    demande.dossier_site.pop_back();
  }
  demande.destination = d;
  demande.chemin_registre = dossier_registres() + nom_registre(d);

  ObservateurPublicationTerminal observateur;
  const std::atomic<bool> arret{false};
  BilanPublication bilan;
  // At most two tries: the second happens only when SFTP without a password had its keys refused
  // before sending anything, and then with the password typed at the terminal.
  for (int essai = 0; essai < 2; ++essai) {
    OptionsTransfert o;
    o.destination = d;
    o.mot_de_passe = mot_de_passe;
    o.certificat = options.certificat;
    o.empreinte_acceptee = options.empreinte_acceptee;
    o.limite_octets_par_seconde = options.limite_ko_par_seconde * 1024;
    // Without --connexions, the publisher's default count of connections is used.
    const auto nb = static_cast<std::size_t>(
        options.connexions > 0 ? options.connexions : static_cast<long>(k_connexions_publication));
    std::vector<std::unique_ptr<Transfert>> connexions;
    std::vector<Transfert*> pointeurs;
    for (std::size_t i = 0; i < nb; ++i) {
      connexions.push_back(creer_transfert_curl(o));
      pointeurs.push_back(connexions.back().get());
    }
    // The options' copy of the password is cleared once every connection has been created from it.
    effacer_secret(o.mot_de_passe);
    bilan = publier(demande, pointeurs, observateur, arret);
    // Only an SFTP refusal of the identifiants, with no password tried and no file sent, counts as
    // the keys being refused.
    const bool cles_refusees = bilan.echec.nature == NatureEchec::identifiants &&
                               d.protocole == Protocole::sftp && mot_de_passe.empty() &&
                               bilan.envoyes == 0;
    if (!cles_refusees) break;
    auto saisi = demander_mot_de_passe_terminal(question);
    // No terminal, or an empty answer, ends the tries with the first result.
    if (!saisi || saisi->empty()) break;
    mot_de_passe = *saisi;
    effacer_secret(*saisi);
  }
  effacer_secret(mot_de_passe);
  // An unknown host key is not accepted silently: the fingerprint is printed so the user can check
  // it and pass it to --accepter-cle.
  if (bilan.echec.nature == NatureEchec::cle_hote_inconnue) {
    std::fprintf(stderr,
                 "Si cette empreinte est bien celle de votre serveur, relancez avec "
                 "--accepter-cle %s\n",
                 bilan.echec.empreinte.c_str());
  }
  return bilan.reussi ? 0 : 1;
}

}  // namespace galerion
