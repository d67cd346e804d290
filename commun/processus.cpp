// SPDX-License-Identifier: GPL-3.0-or-later
#include "commun/processus.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>

#include "commun/raison_systeme.h"

extern char** environ;

namespace galerion {
namespace {

using Etape = EchecDemarrage::Etape;

// What the child writes on its report pipe when it cannot run the program.
struct Rapport {
  int etape;
  int numero;
};

// Everything the child needs, made beforehand: the child shares this process's memory and
// may only make system calls (no allocation, no lock), writing nothing but its own locals.
struct PourEnfant {
  char* const* argv;
  const char* const* candidats;  // the paths to try, in order
  std::size_t nombre_candidats;
  char* const* environnement;
  std::array<int, 3> cibles;  // what goes on descriptors 0, 1 and 2; -1: left as it is
  int rapport;
  pid_t parent;
  bool groupe;
  int signal_fin_parent;
};

[[noreturn]] void rapporter(int rapport, Etape etape, int numero) {
  const Rapport r{static_cast<int>(etape), numero};
  (void)!::write(rapport, &r, sizeof r);
  ::_exit(127);
}

[[noreturn]] void devenir(const PourEnfant& e) {
  if (e.groupe) ::setpgid(0, 0);
  if (e.signal_fin_parent != 0) {
    ::prctl(PR_SET_PDEATHSIG, e.signal_fin_parent);
    // The starter may have ended before the signal was asked for: then none will come.
    if (::getppid() != e.parent) ::_exit(127);
  }
  // This program's handlers and ignored signals are no business of the child's program.
  struct sigaction defaut {};
  defaut.sa_handler = SIG_DFL;
  for (int s = 1; s < NSIG; ++s) ::sigaction(s, &defaut, nullptr);
  for (std::size_t i = 0; i < 3; ++i) {
    if (e.cibles[i] >= 0 && ::dup2(e.cibles[i], static_cast<int>(i)) < 0)
      rapporter(e.rapport, Etape::creation, errno);
  }
  sigset_t vide;
  sigemptyset(&vide);
  ::sigprocmask(SIG_SETMASK, &vide, nullptr);
  // PATH as execvp walks it, without its fallback that hands a file that is no program to
  // the shell.
  int numero = ENOENT;
  bool acces_refuse = false;
  for (std::size_t i = 0; i < e.nombre_candidats; ++i) {
    ::execve(e.candidats[i], e.argv, e.environnement);
    numero = errno;
    if (numero == EACCES) {
      acces_refuse = true;
    } else if (numero != ENOENT && numero != ENOTDIR && numero != ESTALE && numero != ENODEV &&
               numero != ETIMEDOUT) {
      break;
    }
  }
  if (acces_refuse && (numero == ENOENT || numero == ENOTDIR)) numero = EACCES;
  rapporter(e.rapport, Etape::programme, numero);
}

// vfork rather than fork: the child borrows this process's memory until it runs the program,
// so a start costs as little in a window that holds hundreds of megabytes as in the command
// line (fork copies the page tables). Apart, so that nothing of the caller's frame lives
// across the two returns; the child never comes back from devenir().
[[gnu::noinline]] pid_t creer_enfant(const PourEnfant& e) {
  const pid_t pid = ::vfork();
  if (pid == 0) devenir(e);
  return pid;
}

// A descriptor of this process that closes itself.
class Descripteur {
 public:
  Descripteur() = default;
  explicit Descripteur(int fd) : fd_(fd) {}
  Descripteur(const Descripteur&) = delete;
  Descripteur& operator=(const Descripteur&) = delete;
  ~Descripteur() { fermer(); }
  Descripteur& operator=(int fd) {
    fermer();
    fd_ = fd;
    return *this;
  }
  int get() const { return fd_; }
  int lacher() { return std::exchange(fd_, -1); }
  void fermer() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Moves a descriptor of the child's side off 0, 1 and 2 (taken when this process has closed
// its own), so that putting one in place never overwrites another.
bool au_dessus_de_2(Descripteur& d) {
  if (d.get() > 2) return true;
  const int fd = ::fcntl(d.get(), F_DUPFD_CLOEXEC, 3);
  d = fd;
  return fd >= 0;
}

std::vector<std::string> candidats(const std::string& programme) {
  if (programme.empty()) return {};
  if (programme.find('/') != std::string::npos) return {programme};
  const char* valeur = std::getenv("PATH");
  const std::string chemins = valeur != nullptr ? valeur : "/bin:/usr/bin";
  std::vector<std::string> liste;
  std::size_t debut = 0;
  for (;;) {
    const std::size_t fin = std::min(chemins.find(':', debut), chemins.size());
    const std::string dossier = chemins.substr(debut, fin - debut);
    liste.push_back(dossier.empty() ? programme : dossier + "/" + programme);
    if (fin == chemins.size()) return liste;
    debut = fin + 1;
  }
}

}  // namespace

int FinProcessus::code() const { return !disparu && WIFEXITED(etat) ? WEXITSTATUS(etat) : -1; }

int FinProcessus::signal() const { return !disparu && WIFSIGNALED(etat) ? WTERMSIG(etat) : 0; }

Result<Processus> Processus::demarrer(const Demarrage& d, EchecDemarrage* echec) {
  const std::string programme = d.arguments.empty() ? std::string() : d.arguments.front();
  const auto refus = [&](Etape etape, int numero, const std::string& quoi) -> Erreur {
    if (echec != nullptr) *echec = {etape, numero};
    return galerion::echec(quoi + raison_systeme(numero));
  };
  const std::string k_lancer = "impossible de lancer « " + programme + " » : ";

  // This side and the child's side of each stream.
  std::array<Descripteur, 3> ici, la_bas;
  const std::array<const Redirection*, 3> redirections{&d.entree, &d.sortie, &d.erreurs};
  for (std::size_t i = 0; i < 3; ++i) {
    const Redirection& r = *redirections[i];
    const int lecture = O_RDONLY | O_CLOEXEC;
    switch (r.genre) {
      case Redirection::Genre::herite:
        continue;
      case Redirection::Genre::nul:
        la_bas[i] = ::open("/dev/null", i == 0 ? lecture : O_WRONLY | O_CLOEXEC);
        if (la_bas[i].get() < 0) {
          return refus(Etape::fichier, errno, "impossible d'ouvrir « /dev/null » : ");
        }
        break;
      case Redirection::Genre::fichier:
        la_bas[i] = i == 0
                        ? ::open(r.chemin.c_str(), lecture)
                        : ::open(r.chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (la_bas[i].get() < 0) {
          return refus(Etape::fichier, errno, "impossible d'ouvrir « " + r.chemin + " » : ");
        }
        break;
      case Redirection::Genre::tube: {
        int tube[2];
        if (::pipe2(tube, O_CLOEXEC) != 0) return refus(Etape::tube, errno, k_lancer);
        // The child reads its input from the pipe and writes its outputs into it.
        ici[i] = tube[i == 0 ? 1 : 0];
        la_bas[i] = tube[i == 0 ? 0 : 1];
        // Reads never block: those that wait do it in poll().
        if (i != 0) ::fcntl(ici[i].get(), F_SETFL, O_NONBLOCK);
        break;
      }
    }
    if (!au_dessus_de_2(la_bas[i])) return refus(Etape::tube, errno, k_lancer);
  }
  int tube_rapport[2];
  if (::pipe2(tube_rapport, O_CLOEXEC) != 0) return refus(Etape::tube, errno, k_lancer);
  Descripteur rapport(tube_rapport[0]), rapport_enfant(tube_rapport[1]);
  if (!au_dessus_de_2(rapport_enfant)) return refus(Etape::tube, errno, k_lancer);

  const std::vector<std::string> chemins = candidats(programme);
  if (chemins.empty()) return refus(Etape::programme, ENOENT, k_lancer);
  std::vector<const char*> chemins_c;
  for (const auto& c : chemins) chemins_c.push_back(c.c_str());
  std::vector<char*> argv;
  for (const auto& a : d.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const PourEnfant pour_enfant{argv.data(),
                               chemins_c.data(),
                               chemins_c.size(),
                               environ,
                               {la_bas[0].get(), la_bas[1].get(), la_bas[2].get()},
                               rapport_enfant.get(),
                               ::getpid(),
                               d.propre_groupe,
                               d.signal_fin_parent};

  // Every signal blocked: the child must not run this program's handlers (in this process's
  // memory) before it has set them aside, and au_depart must learn of the child before any
  // handler can run here.
  sigset_t tous, avant;
  sigfillset(&tous);
  ::pthread_sigmask(SIG_BLOCK, &tous, &avant);
  // Back here once the child runs the program or has given up: its group exists by then.
  const pid_t pid = creer_enfant(pour_enfant);
  const int erreur_creation = errno;
  if (pid > 0 && d.au_depart) d.au_depart(pid);
  ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
  for (auto& fd : la_bas) fd.fermer();
  rapport_enfant.fermer();
  if (pid < 0) return refus(Etape::creation, erreur_creation, k_lancer);

  // The report pipe closed at the exec; a report in it says why the program did not run.
  Rapport r{};
  ssize_t n;
  do {
    n = ::read(rapport.get(), &r, sizeof r);
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(sizeof r)) {
    int etat = 0;
    while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
    return refus(static_cast<Etape>(r.etape), r.numero, k_lancer);
  }

  Processus p;
  p.pid_ = pid;
  p.groupe_ = d.propre_groupe;
  p.programme_ = programme;
  for (std::size_t i = 0; i < 3; ++i) p.fd_[i] = ici[i].lacher();
  p.longueur_ligne_max_ = d.longueur_ligne_max;
#ifdef SYS_pidfd_open
  // Lets a wait with a time-out sleep in poll() until the end rather than look again and again.
  p.pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
  return p;
}

Processus::Processus(Processus&& autre) noexcept { *this = std::move(autre); }

Processus& Processus::operator=(Processus&& autre) noexcept {
  if (this == &autre) return *this;
  // What this one held is ended as its destructor would.
  Processus ancien;
  std::swap(ancien.pid_, pid_);
  std::swap(ancien.fd_, fd_);
  std::swap(ancien.pidfd_, pidfd_);
  std::swap(ancien.fin_, fin_);
  ancien.groupe_ = groupe_;

  pid_ = std::exchange(autre.pid_, -1);
  groupe_ = autre.groupe_;
  programme_ = std::move(autre.programme_);
  fd_ = std::exchange(autre.fd_, {-1, -1, -1});
  pidfd_ = std::exchange(autre.pidfd_, -1);
  longueur_ligne_max_ = autre.longueur_ligne_max_;
  ligne_ = std::move(autre.ligne_);
  fin_ = std::move(autre.fin_);
  return *this;
}

Processus::~Processus() {
  fermer_tout();
  if (pid_ > 0 && !fin_) {
    signaler(SIGKILL);
    attendre();
  }
  if (pidfd_ >= 0) ::close(pidfd_);
}

void Processus::fermer(Canal canal) {
  int& fd = fd_[static_cast<std::size_t>(canal)];
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void Processus::fermer_tout() {
  for (Canal c : {Canal::entree, Canal::sortie, Canal::erreurs}) fermer(c);
}

bool Processus::lire(Canal canal, const std::function<void(std::string_view)>& recevoir,
                     bool jusqu_a_la_fin) {
  if (canal == Canal::entree) return false;
  char tampon[65536];
  for (;;) {
    const int fd = descripteur(canal);
    if (fd < 0) return false;
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n > 0) {
      recevoir(std::string_view(tampon, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (!jusqu_a_la_fin) return true;
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, -1);
      continue;
    }
    fermer(canal);
    return false;
  }
}

bool Processus::lire_lignes(Canal canal, const std::function<void(std::string_view)>& ligne,
                            bool jusqu_a_la_fin) {
  std::string& courante = ligne_[static_cast<std::size_t>(canal)];
  const bool ouvert = lire(
      canal,
      [&](std::string_view morceau) {
        for (;;) {
          const std::size_t fin = morceau.find('\n');
          const std::string_view debut = morceau.substr(0, fin);
          if (courante.size() < longueur_ligne_max_) {
            courante.append(debut.substr(0, longueur_ligne_max_ - courante.size()));
          }
          if (fin == std::string_view::npos) return;
          ligne(courante);
          courante.clear();
          morceau.remove_prefix(fin + 1);
        }
      },
      jusqu_a_la_fin);
  if (!ouvert && !courante.empty()) {
    ligne(courante);
    courante.clear();
  }
  return ouvert;
}

void Processus::lire_tout(const std::function<bool(std::string_view)>& sortie,
                          const std::function<bool(std::string_view)>& erreurs) {
  char tampon[65536];
  for (;;) {
    pollfd p[2];
    Canal canaux[2];
    nfds_t k = 0;
    for (Canal c : {Canal::sortie, Canal::erreurs}) {
      if (descripteur(c) >= 0) {
        p[k] = {descripteur(c), POLLIN, 0};
        canaux[k++] = c;
      }
    }
    if (k == 0) return;
    if (::poll(p, k, -1) < 0) {
      if (errno == EINTR) continue;
      fermer(Canal::sortie);
      fermer(Canal::erreurs);
      return;
    }
    for (nfds_t i = 0; i < k; ++i) {
      if (p[i].revents == 0) continue;
      const ssize_t n = ::read(p[i].fd, tampon, sizeof tampon);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        fermer(canaux[i]);
        continue;
      }
      const auto& recevoir = canaux[i] == Canal::sortie ? sortie : erreurs;
      if (recevoir && !recevoir(std::string_view(tampon, static_cast<std::size_t>(n)))) {
        fermer(canaux[i]);
      }
    }
  }
}

Status Processus::ecrire(std::string_view octets) {
  const int fd = descripteur(Canal::entree);
  if (fd < 0)
    return echec("impossible d'écrire à « " + programme_ + " » : " + raison_systeme(EBADF));
  // SIGPIPE held back while writing, and taken away if the write caused it, so that a
  // child that stopped reading cannot kill this program.
  sigset_t tube, avant, en_attente;
  sigemptyset(&tube);
  sigaddset(&tube, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &tube, &avant);
  sigpending(&en_attente);
  const bool deja_en_attente = sigismember(&en_attente, SIGPIPE) == 1;
  int numero = 0;
  while (!octets.empty()) {
    const ssize_t n = ::write(fd, octets.data(), octets.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      numero = errno;
      break;
    }
    octets.remove_prefix(static_cast<std::size_t>(n));
  }
  if (numero == EPIPE && !deja_en_attente) {
    const timespec aucune_attente{};
    while (::sigtimedwait(&tube, nullptr, &aucune_attente) < 0 && errno == EINTR) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
  if (numero != 0) {
    return echec("impossible d'écrire à « " + programme_ + " » : " + raison_systeme(numero));
  }
  return succes();
}

void Processus::signaler(int signal) {
  if (pid_ <= 0 || fin_) return;
  ::kill(groupe_ ? -pid_ : pid_, signal);
}

std::optional<FinProcessus> Processus::recolter(bool bloquant) {
  if (fin_ || pid_ <= 0) return fin_;
  for (;;) {
    int etat = 0;
    const pid_t r = ::waitpid(pid_, &etat, bloquant ? 0 : WNOHANG);
    if (r == pid_) {
      fin_ = FinProcessus{false, etat};
      break;
    }
    if (r == 0) return std::nullopt;
    if (errno == EINTR) continue;
    fin_ = FinProcessus{true, 0};
    break;
  }
  if (pidfd_ >= 0) ::close(pidfd_);
  pidfd_ = -1;
  return fin_;
}

std::optional<FinProcessus> Processus::attendre(std::chrono::milliseconds delai) {
  using horloge = std::chrono::steady_clock;
  const auto limite = horloge::now() + delai;
  for (;;) {
    if (auto fin = recolter(false); fin || pid_ <= 0) return fin;
    const auto reste = std::chrono::ceil<std::chrono::milliseconds>(limite - horloge::now());
    if (reste.count() <= 0) return std::nullopt;
    if (pidfd_ >= 0) {
      pollfd p{pidfd_, POLLIN, 0};
      ::poll(&p, 1,
             static_cast<int>(std::min<std::chrono::milliseconds::rep>(reste.count(), INT_MAX)));
    } else {
      std::this_thread::sleep_for(std::min(reste, std::chrono::milliseconds(5)));
    }
  }
}

FinProcessus Processus::attendre() {
  const auto fin = recolter(true);
  return fin ? *fin : FinProcessus{true, 0};
}

FinProcessus Processus::arreter(std::chrono::milliseconds grace) {
  signaler(SIGTERM);
  if (const auto fin = attendre(grace)) return *fin;
  signaler(SIGKILL);
  return attendre();
}

}  // namespace galerion
