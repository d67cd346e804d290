// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/ecriture_fichier.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

#include "commun/raison_systeme.h"

namespace galerion {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view k_prefixe_temporaire = ".galerion-";
constexpr std::string_view k_ancien_prefixe_cresizer = ".cresizer-";

// The signal clean-up, once a program has installed it: the temporary file in progress (the
// handler may only call unlink, so the name is kept in a fixed array) and the child that
// may be writing it. A single slot: such a program writes one file at a time.
std::atomic<bool> g_nettoyage{false};
char g_temporaire[4096];
volatile std::sig_atomic_t g_temporaire_actif = 0;
volatile std::sig_atomic_t g_enfant = 0;

extern "C" void nettoyer_et_quitter(int signal) {
  // Dead before the name goes: a program still opening it could otherwise create it again.
  if (g_enfant > 0) {
    ::kill(static_cast<pid_t>(g_enfant), SIGKILL);
    ::waitpid(static_cast<pid_t>(g_enfant), nullptr, 0);
  }
  if (g_temporaire_actif) ::unlink(g_temporaire);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Signals held while the handler's name changes hands, so that it never unlinks a name that
// mkstemp has not created (or that has already become the destination).
class SignauxRetenus {
 public:
  SignauxRetenus() : actif_(g_nettoyage.load(std::memory_order_relaxed)) {
    if (!actif_) return;
    sigset_t tous;
    sigfillset(&tous);
    ::pthread_sigmask(SIG_BLOCK, &tous, &avant_);
  }
  ~SignauxRetenus() {
    if (actif_) ::pthread_sigmask(SIG_SETMASK, &avant_, nullptr);
  }
  SignauxRetenus(const SignauxRetenus&) = delete;
  SignauxRetenus& operator=(const SignauxRetenus&) = delete;
  bool actif() const { return actif_; }

 private:
  bool actif_;
  sigset_t avant_{};
};

Erreur echec_ecriture(const std::string& chemin, int numero) {
  return echec("Impossible d'écrire le fichier « " + chemin + " » : " + raison_systeme(numero));
}

mode_t droits_par_defaut() {
  const mode_t masque = ::umask(0);
  ::umask(masque);
  return static_cast<mode_t>(0666 & ~masque);
}

bool tout_ecrire(int fd, const void* donnees, std::size_t taille) {
  const char* octets = static_cast<const char*>(donnees);
  while (taille > 0) {
    const ssize_t n = ::write(fd, octets, taille);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    octets += n;
    taille -= static_cast<std::size_t>(n);
  }
  return true;
}

// Renames the temporary file `nom` over `chemin` when `erreur` is 0, else removes it. rename()
// replaces whatever stands at that name, a link included, without following it; a failure
// leaves the previous file as it was. Returns 0 or errno.
int conclure_temporaire(const std::string& nom, const std::string& chemin, int erreur) {
  const SignauxRetenus retenus;
  if (erreur == 0 && ::rename(nom.c_str(), chemin.c_str()) != 0) erreur = errno;
  if (erreur != 0) ::unlink(nom.c_str());
  if (retenus.actif()) g_temporaire_actif = 0;
  return erreur;
}

// A new temporary file beside `chemin`, with a short name of fixed length, created
// exclusively (mkstemp never opens an existing name, so never follows a link planted there)
// with the default permissions; its name in `nom`. The descriptor, or -1 with errno set.
int creer_temporaire(const std::string& chemin, std::string& nom) {
  fs::path dossier = fs::path(chemin).parent_path();
  if (dossier.empty()) dossier = ".";
  nom = (dossier / (std::string(k_prefixe_temporaire) + "XXXXXX")).string();
  int fd = -1;
  int erreur = 0;
  {
    const SignauxRetenus retenus;
    if (!retenus.actif()) {
      fd = ::mkstemp(nom.data());
    } else if (nom.size() >= sizeof g_temporaire) {
      errno = ENAMETOOLONG;
    } else {
      std::memcpy(g_temporaire, nom.c_str(), nom.size() + 1);
      fd = ::mkstemp(g_temporaire);
      if (fd >= 0) {
        g_temporaire_actif = 1;
        nom = g_temporaire;
      }
    }
    if (fd < 0) erreur = errno;
  }
  if (fd < 0) {
    errno = erreur;
    return -1;
  }
  if (::fchmod(fd, droits_par_defaut()) != 0) {
    erreur = errno;
    ::close(fd);
    conclure_temporaire(nom, chemin, erreur);
    errno = erreur;
    return -1;
  }
  return fd;
}

// The one way a file is written: a temporary file filled by `remplir` (0 or errno), then
// renamed over the final name. Returns 0 or errno.
int ecrire_par_temporaire(const std::string& chemin, const std::function<int(int)>& remplir) {
  std::string nom;
  const int fd = creer_temporaire(chemin, nom);
  if (fd < 0) return errno;
  int erreur = remplir(fd);
  if (::close(fd) != 0 && erreur == 0) erreur = errno;
  return conclure_temporaire(nom, chemin, erreur);
}

// Whether a regular file (never a link) already holds exactly these bytes: an unchanged
// page is then left as it is, which spares a file creation and a removal per page on an
// album's re-run and keeps its date for the publication.
bool deja_identique(const std::string& chemin, std::string_view octets) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool identique = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uint64_t>(st.st_size) == octets.size()) {
    std::string lu(octets.size(), '\0');
    std::size_t total = 0;
    while (total < lu.size()) {
      const ssize_t n = ::read(fd, lu.data() + total, lu.size() - total);
      if (n <= 0) break;
      total += static_cast<std::size_t>(n);
    }
    identique = total == lu.size() && lu == octets;
  }
  ::close(fd);
  return identique;
}

Status ecrire_octets(const std::string& chemin, std::string_view octets) {
  if (deja_identique(chemin, octets)) return succes();
  const int erreur = ecrire_par_temporaire(
      chemin, [&](int fd) { return tout_ecrire(fd, octets.data(), octets.size()) ? 0 : errno; });
  if (erreur != 0) return echec_ecriture(chemin, erreur);
  return succes();
}

}  // namespace

bool est_temporaire_galerion(std::string_view nom, FormesTemporaire formes) {
  const auto de_la_forme = [nom](std::string_view prefixe) {
    if (nom.size() != prefixe.size() + 6 || !nom.starts_with(prefixe)) return false;
    for (char ch : nom.substr(prefixe.size())) {
      const bool alnum =
          (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
      if (!alnum) return false;
    }
    return true;
  };
  return de_la_forme(k_prefixe_temporaire) ||
         (formes == FormesTemporaire::avec_anciennes_cresizer &&
          de_la_forme(k_ancien_prefixe_cresizer));
}

int remplacer_fichier(const std::string& chemin, std::span<const std::uint8_t> octets) {
  return ecrire_par_temporaire(
      chemin, [&](int fd) { return tout_ecrire(fd, octets.data(), octets.size()) ? 0 : errno; });
}

FichierTemporaire::FichierTemporaire(std::string destination)
    : destination_(std::move(destination)) {
  // Made and closed at once: the program that fills it opens it by name.
  const int fd = creer_temporaire(destination_, chemin_);
  if (fd < 0) {
    erreur_ = errno;
    chemin_.clear();
    return;
  }
  ::close(fd);
  actif_ = true;
}

FichierTemporaire::~FichierTemporaire() {
  if (actif_) conclure_temporaire(chemin_, destination_, ECANCELED);
}

int FichierTemporaire::ajouter(std::span<const std::uint8_t> octets) {
  // Never through a link: the name is ours, but the folder is not only ours.
  const int fd = ::open(chemin_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  int erreur = 0;
  if (!tout_ecrire(fd, octets.data(), octets.size())) erreur = errno;
  if (::close(fd) != 0 && erreur == 0) erreur = errno;
  return erreur;
}

int FichierTemporaire::remplacer() {
  actif_ = false;
  return conclure_temporaire(chemin_, destination_, 0);
}

void installer_nettoyage_signaux() {
  g_nettoyage.store(true, std::memory_order_relaxed);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, nettoyer_et_quitter);
  std::signal(SIGPIPE, SIG_IGN);
}

void surveiller_enfant(pid_t pid) { g_enfant = static_cast<std::sig_atomic_t>(pid); }

Status ecrire_fichier(const std::string& chemin, std::string_view octets) {
  return ecrire_octets(chemin, octets);
}

Status ecrire_page(const std::string& chemin, std::string_view texte_utf8) {
  std::string octets(texte_utf8);
  octets += "\r\n";
  return ecrire_octets(chemin, octets);
}

Status ecrire_lignes(const std::string& chemin, const std::vector<std::string>& lignes_utf8) {
  std::string octets;
  for (const auto& ligne : lignes_utf8) {
    octets += ligne;
    octets += "\r\n";
  }
  return ecrire_octets(chemin, octets);
}

Status copier_fichier(const std::string& source, const std::string& destination) {
  // O_NONBLOCK: a FIFO given as a source must not hang the run at open().
  const int entree = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (entree < 0) {
    return echec("Impossible de copier « " + source + " » : " + raison_systeme(errno));
  }
  struct stat st {};
  if (::fstat(entree, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int numero = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(entree);
    return echec("Impossible de copier « " + source + " » : " + raison_systeme(numero) +
                 " (ce n'est pas un fichier ordinaire)");
  }
  int erreur_lecture = 0;
  const int erreur = ecrire_par_temporaire(destination, [&](int sortie) {
    char tampon[65536];
    for (;;) {
      const ssize_t n = ::read(entree, tampon, sizeof tampon);
      if (n == 0) return 0;
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        erreur_lecture = errno;
        return erreur_lecture;
      }
      if (!tout_ecrire(sortie, tampon, static_cast<std::size_t>(n))) return errno;
    }
  });
  ::close(entree);
  if (erreur_lecture != 0) {
    return echec("Impossible de copier « " + source + " » : " + raison_systeme(erreur_lecture));
  }
  if (erreur != 0) {
    return echec("Impossible de copier « " + source + " » vers « " + destination +
                 " » : " + raison_systeme(erreur));
  }
  return succes();
}

Status creer_dossier(const std::string& chemin) {
  struct stat st {};
  if (::lstat(chemin.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return succes();
    // A link standing where a folder of the site goes would send its files elsewhere: it
    // is replaced by a real folder, never followed.
    if (S_ISLNK(st.st_mode) && ::unlink(chemin.c_str()) != 0) {
      return echec("Impossible de créer le dossier « " + chemin + " » : " + raison_systeme(errno));
    }
  }
  std::error_code ec;
  if (fs::create_directory(chemin, ec) ||
      (::lstat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
    return succes();
  }
  return echec("Impossible de créer le dossier « " + chemin +
               " » : " + raison_systeme(ec ? ec : std::make_error_code(std::errc::file_exists)));
}

}  // namespace galerion
