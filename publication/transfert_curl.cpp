// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/transfert_curl.h"

#include <curl/curl.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "commun/texte.h"
#include "publication/cle_hote.h"
#include "publication/echecs_curl.h"
#include "publication/hachage.h"
#include "publication/secrets.h"

namespace galerion {
namespace {

struct ListeCurl {
  curl_slist* liste = nullptr;
  ListeCurl() = default;
  ListeCurl(const ListeCurl&) = delete;
  ListeCurl& operator=(const ListeCurl&) = delete;
  ~ListeCurl() { curl_slist_free_all(liste); }
  void ajouter(const std::string& ligne) { liste = curl_slist_append(liste, ligne.c_str()); }
};

std::string encoder_chemin(const std::string& chemin) {
  std::string sortie;
  std::size_t debut = 0;
  while (debut <= chemin.size()) {
    std::size_t fin = chemin.find('/', debut);
    if (fin == std::string::npos) fin = chemin.size();
    sortie += encoder_url(chemin.substr(debut, fin - debut));
    if (fin < chemin.size()) sortie += '/';
    debut = fin + 1;
  }
  return sortie;
}

// A path in an SFTP quote command: quoted, with its quotes and backslashes escaped.
std::string entre_guillemets(const std::string& chemin) {
  std::string sortie = "\"";
  for (char c : chemin) {
    if (c == '"' || c == '\\') sortie += '\\';
    sortie += c;
  }
  return sortie + "\"";
}

bool fichier_existe(const std::string& chemin) {
  struct stat st {};
  return stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lire_tout(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class TransfertCurl final : public Transfert {
 public:
  explicit TransfertCurl(OptionsTransfert options) : o_(std::move(options)) {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
    const Destination& d = o_.destination;
    const std::string hote = d.hote.find(':') != std::string::npos ? "[" + d.hote + "]" : d.hote;
    base_ = std::string(d.protocole == Protocole::sftp ? "sftp://" : "ftp://") + hote + ":" +
            std::to_string(port_effectif(d)) + encoder_chemin(d.chemin);
    if (o_.dossier_ssh.empty()) o_.dossier_ssh = dossier_personnel() + "/.ssh";
    if (o_.hotes_connus.empty()) o_.hotes_connus = fichier_hotes_connus();
    if (!o_.certificat.empty()) {
      // One more trusted certificate beside the system's, not in their place.
      ca_ = lire_tout("/etc/ssl/certs/ca-certificates.crt") + "\n" + lire_tout(o_.certificat);
    }
  }

  ~TransfertCurl() override {
    if (curl_ != nullptr) curl_easy_cleanup(curl_);
    effacer_secret(o_.mot_de_passe);
  }

  void nouvelle_connexion() override {
    // A new handle: nothing of the old connection is reused.
    if (curl_ != nullptr) curl_easy_cleanup(curl_);
    curl_ = curl_easy_init();
  }

  IssueTransfert lister(const std::string& dossier, std::vector<std::string>& noms) override {
    std::string texte;
    auto lire = [&](const char* commande) {
      texte.clear();
      preparer(base_ + (dossier.empty() ? "" : encoder_chemin(dossier) + "/"));
      curl_easy_setopt(curl_, CURLOPT_DIRLISTONLY, 1L);
      curl_easy_setopt(curl_, CURLOPT_FTP_CREATE_MISSING_DIRS,
                       static_cast<long>(CURLFTP_CREATE_DIR_NONE));
      if (commande != nullptr) curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, commande);
      curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &TransfertCurl::rappel_ecriture);
      curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &texte);
      return executer();
    };
    // FTP servers hide names starting with a dot unless asked with -a (vsftpd, Pure-FTPd,
    // ProFTPD); one that does not know the option has no reason to hide them.
    IssueTransfert issue = lire(sftp() ? nullptr : "NLST -a");
    if (!sftp() && issue.nature == NatureEchec::autre && code_ftp_ >= 500 && code_ftp_ <= 504) {
      issue = lire(nullptr);
    }
    if (!issue.ok()) return issue;
    std::size_t debut = 0;
    while (debut < texte.size()) {
      std::size_t fin = texte.find('\n', debut);
      if (fin == std::string::npos) fin = texte.size();
      std::string nom = texte.substr(debut, fin - debut);
      debut = fin + 1;
      if (!nom.empty() && nom.back() == '\r') nom.pop_back();
      // Some servers name the entries with the folder.
      nom = nom_seul(nom);
      if (!nom.empty() && nom != "." && nom != "..") noms.push_back(nom);
    }
    return issue;
  }

  IssueTransfert envoyer(const std::string& local, const std::string& temporaire,
                         const std::string& final, bool remplace,
                         const std::function<bool(std::uint64_t)>& avance) override {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(local.c_str(), "rbe"), &std::fclose);
    if (!f) return {NatureEchec::autre, "fichier local illisible : " + local, {}};
    struct stat st {};
    fstat(fileno(f.get()), &st);

    ListeCurl apres;
    const std::string renommer = "rename " + entre_guillemets(chemin_sftp(temporaire)) + " " +
                                 entre_guillemets(chemin_sftp(final));
    const std::string retirer = "rm " + entre_guillemets(chemin_sftp(final));
    if (sftp()) {
      // OpenSSH's rename does not replace: the old file goes just before the new one
      // takes its name, so a visitor may miss it for an instant, never get half of it.
      // A new file is renamed at once, which saves a round trip per file.
      if (remplace) apres.ajouter("*" + retirer);
      apres.ajouter(renommer);
    } else {
      // After the upload the connection stands in the file's folder.
      apres.ajouter("RNFR " + nom_seul(temporaire));
      apres.ajouter("RNTO " + nom_seul(final));
    }
    preparer(base_ + encoder_chemin(temporaire));
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl_, CURLOPT_READDATA, f.get());
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
    curl_easy_setopt(curl_, CURLOPT_POSTQUOTE, apres.liste);
    avance_ = &avance;
    IssueTransfert issue = executer();
    avance_ = nullptr;
    if (sftp() && !remplace && code_ == CURLE_QUOTE_ERROR) {
      // Sent but not renamed: a file of that name was there after all (another machine
      // published it).
      ListeCurl commandes;
      commandes.ajouter("*" + retirer);
      commandes.ajouter(renommer);
      preparer(base_);
      curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
      curl_easy_setopt(curl_, CURLOPT_QUOTE, commandes.liste);
      issue = executer();
    }
    return issue;
  }

  IssueTransfert supprimer(const std::string& chemin) override {
    const std::size_t barre = chemin.rfind('/');
    const std::string dossier = barre == std::string::npos ? "" : chemin.substr(0, barre + 1);
    ListeCurl commandes;
    if (sftp()) {
      commandes.ajouter("rm " + entre_guillemets(chemin_sftp(chemin)));
    } else {
      commandes.ajouter("DELE " + nom_seul(chemin));
    }
    preparer(base_ + encoder_chemin(dossier));
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl_, CURLOPT_FTP_CREATE_MISSING_DIRS,
                     static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    // FTP: after entering the folder; SFTP paths are absolute.
    curl_easy_setopt(curl_, sftp() ? CURLOPT_QUOTE : CURLOPT_POSTQUOTE, commandes.liste);
    IssueTransfert issue = executer();
    if (issue.nature == NatureEchec::permission || issue.nature == NatureEchec::autre) {
      // FTP answers 550 to a missing file as to a refusal: ask whether it is still there.
      preparer(base_ + encoder_chemin(chemin));
      curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
      curl_easy_setopt(curl_, CURLOPT_FTP_CREATE_MISSING_DIRS,
                       static_cast<long>(CURLFTP_CREATE_DIR_NONE));
      if (executer().nature == NatureEchec::introuvable) issue.nature = NatureEchec::introuvable;
    }
    return issue;
  }

 private:
  bool sftp() const { return o_.destination.protocole == Protocole::sftp; }

  // A path for an SFTP command. "/~/" in the address is the home folder, where the SFTP
  // server starts: a path relative to it.
  std::string chemin_sftp(const std::string& relatif) const {
    const std::string& dossier = o_.destination.chemin;
    if (dossier.rfind("/~/", 0) == 0) return dossier.substr(3) + relatif;
    return dossier + relatif;
  }

  static std::string nom_seul(const std::string& chemin) {
    const std::size_t barre = chemin.rfind('/');
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
  }

  void preparer(const std::string& url) {
    curl_easy_reset(curl_);
    erreur_[0] = 0;
    derniere_reponse_.clear();
    cle_.reset();
    CURL* c = curl_;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erreur_.data());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, o_.delai_connexion_s);
    // A transfer that stalls for a minute has failed.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    if (o_.limite_octets_par_seconde > 0) {
      curl_easy_setopt(c, CURLOPT_MAX_SEND_SPEED_LARGE,
                       static_cast<curl_off_t>(o_.limite_octets_par_seconde));
    }
    if (!o_.destination.utilisateur.empty()) {
      curl_easy_setopt(c, CURLOPT_USERNAME, o_.destination.utilisateur.c_str());
    }
    if (!o_.mot_de_passe.empty()) curl_easy_setopt(c, CURLOPT_PASSWORD, o_.mot_de_passe.c_str());
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS,
                     static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &TransfertCurl::rappel_avance);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    // Only the server's answers are kept, to quote them in a failure; what is sent (the
    // password among it) is never looked at.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &TransfertCurl::rappel_trace);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    if (sftp()) {
      long methodes = CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_AGENT;
      if (!o_.mot_de_passe.empty()) methodes |= CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
      curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, methodes);
      if (const std::string cle = cle_ssh_utilisateur(o_.dossier_ssh); !cle.empty()) {
        curl_easy_setopt(c, CURLOPT_SSH_PRIVATE_KEYFILE, cle.c_str());
        if (fichier_existe(cle + ".pub")) {
          curl_easy_setopt(c, CURLOPT_SSH_PUBLIC_KEYFILE, (cle + ".pub").c_str());
        }
      }
      curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, o_.hotes_connus.c_str());
      curl_easy_setopt(c, CURLOPT_SSH_KEYFUNCTION, &TransfertCurl::rappel_cle);
      curl_easy_setopt(c, CURLOPT_SSH_KEYDATA, this);
    } else {
      if (o_.destination.protocole == Protocole::ftps) {
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!ca_.empty()) {
          curl_blob blob{ca_.data(), ca_.size(), CURL_BLOB_NOCOPY};
          curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);
        }
      }
    }
  }

  IssueTransfert executer() {
    const CURLcode code = curl_easy_perform(curl_);
    code_ = code;
    code_ftp_ = 0;
    if (code == CURLE_OK) return {};
    IssueTransfert issue;
    // The server's own reply is worth showing; libcurl's and libssh2's texts are English and
    // the French reason says the same.
    issue.reponse = derniere_reponse_;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &code_ftp_);
    const std::string texte = erreur_.data();
    if (cle_) {
      issue.nature = *cle_ == EtatCle::changee ? NatureEchec::cle_hote_changee
                                               : NatureEchec::cle_hote_inconnue;
      issue.empreinte = empreinte_vue_;
      issue.reponse.clear();
      return issue;
    }
    issue.nature = nature_echec_curl(code, code_ftp_, texte, sftp());
    // A failure the reason cannot name keeps libcurl's code, for whoever looks into it.
    if (issue.reponse.empty() && issue.nature == NatureEchec::autre) {
      issue.reponse = "code libcurl " + std::to_string(static_cast<int>(code));
    }
    return issue;
  }

  static int rappel_avance(void* moi, curl_off_t, curl_off_t, curl_off_t, curl_off_t envoye) {
    auto* t = static_cast<TransfertCurl*>(moi);
    if (t->avance_ == nullptr) return 0;
    return (*t->avance_)(static_cast<std::uint64_t>(envoye)) ? 0 : 1;
  }

  static size_t rappel_ecriture(char* donnees, size_t taille, size_t nombre, void* texte) {
    static_cast<std::string*>(texte)->append(donnees, taille * nombre);
    return taille * nombre;
  }

  static int rappel_trace(CURL*, curl_infotype type, char* donnees, size_t taille, void* moi) {
    if (type != CURLINFO_HEADER_IN) return 0;
    auto* t = static_cast<TransfertCurl*>(moi);
    std::string ligne(donnees, taille);
    while (!ligne.empty() && (ligne.back() == '\n' || ligne.back() == '\r')) ligne.pop_back();
    // Keep error replies (4xx, 5xx); a later "221 Goodbye" must not hide them.
    if (!ligne.empty() && (ligne[0] == '4' || ligne[0] == '5')) t->derniere_reponse_ = ligne;
    return 0;
  }

  static int rappel_cle(CURL*, const curl_khkey* connue, const curl_khkey* trouvee,
                        curl_khmatch correspondance, void* moi) {
    auto* t = static_cast<TransfertCurl*>(moi);
    (void)connue;
    std::string brute;
    if (trouvee->len == 0) {
      brute = depuis_base64(trouvee->key).value_or("");
    } else {
      brute.assign(trouvee->key, trouvee->len);
    }
    const EtatCle etat = correspondance == CURLKHMATCH_OK         ? EtatCle::connue
                         : correspondance == CURLKHMATCH_MISMATCH ? EtatCle::changee
                                                                  : EtatCle::inconnue;
    t->empreinte_vue_ = empreinte_ssh(brute);
    switch (decider_cle(etat, t->empreinte_vue_, t->o_.empreinte_acceptee)) {
      case DecisionCle::accepter:
        return CURLKHSTAT_FINE;
      case DecisionCle::accepter_et_retenir: {
        std::array<unsigned char, 20> sel{};
        RAND_bytes(sel.data(), static_cast<int>(sel.size()));
        const std::string ligne = ligne_hote_connu(
            t->o_.destination.hote, port_effectif(t->o_.destination), brute,
            std::string_view(reinterpret_cast<const char*>(sel.data()), sel.size()));
        // Accepted for this publication even if it cannot be written down; the next one
        // would ask again.
        (void)ajouter_hote_connu(t->o_.hotes_connus, ligne);
        t->o_.empreinte_acceptee.clear();
        return CURLKHSTAT_FINE;
      }
      case DecisionCle::refuser:
        t->cle_ = etat;
        return CURLKHSTAT_REJECT;
    }
    return CURLKHSTAT_REJECT;
  }

  OptionsTransfert o_;
  CURL* curl_ = nullptr;
  std::string base_;
  std::string ca_;
  std::array<char, CURL_ERROR_SIZE + 1> erreur_{};
  std::string derniere_reponse_;
  const std::function<bool(std::uint64_t)>* avance_ = nullptr;
  std::optional<EtatCle> cle_;
  std::string empreinte_vue_;
  CURLcode code_ = CURLE_OK;
  long code_ftp_ = 0;  // the FTP server's last reply to the last operation
};

}  // namespace

std::unique_ptr<Transfert> creer_transfert_curl(OptionsTransfert options) {
  return std::make_unique<TransfertCurl>(std::move(options));
}

}  // namespace galerion
