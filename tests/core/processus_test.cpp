// SPDX-License-Identifier: GPL-3.0-or-later
// The process starter with real children: small shell scripts started by argument vector.
#include "commun/processus.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "commun/raison_systeme.h"
#include "temp_dir.h"

namespace galerion {
namespace {

using namespace std::chrono_literals;

// /bin/sh runs `script`; what follows reaches it as $1, $2...
Demarrage sh(const std::string& script, const std::vector<std::string>& arguments = {}) {
  Demarrage d;
  d.arguments = {"/bin/sh", "-c", script, "sh"};
  d.arguments.insert(d.arguments.end(), arguments.begin(), arguments.end());
  return d;
}

std::vector<std::string> lignes(Processus& p, Canal canal) {
  std::vector<std::string> l;
  p.lire_lignes(
      canal, [&](std::string_view s) { l.emplace_back(s); }, true);
  return l;
}

// The state letter of a process from /proc ('Z': ended, not reaped yet); 0 when there is none.
char etat_de(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto fin = stat.rfind(')');
  return fin == std::string::npos || fin + 2 >= stat.size() ? 0 : stat[fin + 2];
}

// Whether the process has ended (gone, or a zombie of its new parent) within a few seconds.
bool finit(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    const char e = etat_de(pid);
    if (e == 0 || e == 'Z') return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// The children of this process still there, reaped or not.
std::vector<pid_t> enfants() {
  std::vector<pid_t> liste;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string nom = e.path().filename();
    if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream f(e.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto fin = stat.rfind(')');
    if (fin == std::string::npos) continue;
    std::istringstream champs(stat.substr(fin + 2));
    char etat = 0;
    pid_t parent = 0;
    champs >> etat >> parent;
    if (parent == ::getpid()) liste.push_back(std::stoi(nom));
  }
  return liste;
}

TEST(Processus, LignesCodesEtSignaux) {
  const struct {
    const char* nom;
    std::string script;
    std::vector<std::string> arguments;
    std::vector<std::string> sortie, erreurs;
    int code, signal;
  } cas[] = {
      {"la dernière ligne sans fin de ligne compte",
       "printf 'un\\n\\ndeux\\ntrois'; exit 3",
       {},
       {"un", "", "deux", "trois"},
       {},
       3,
       0},
      {"sortie et erreurs chacune de son côté",
       "echo sortie; echo erreur >&2; echo encore",
       {},
       {"sortie", "encore"},
       {"erreur"},
       0,
       0},
      {"les arguments arrivent tels quels, sans shell",
       "printf '%s\\n' \"$@\"",
       {"a b", "$(touch pwned)", "c'd\"", "*", ""},
       {"a b", "$(touch pwned)", "c'd\"", "*", ""},
       {},
       0,
       0},
      {"l'entrée est /dev/null",
       "readlink /proc/self/fd/0; cat; echo fin",
       {},
       {"/dev/null", "fin"},
       {},
       0,
       0},
      {"une ligne trop longue garde son début",
       "head -c 20000 /dev/zero | tr '\\0' x; echo; echo fin",
       {},
       {std::string(16384, 'x'), "fin"},
       {},
       0,
       0},
      {"tué par un signal",
       "echo avant; kill -TERM $$; echo apres",
       {},
       {"avant"},
       {},
       -1,
       SIGTERM},
  };
  // This process's own input holds a line for a child that would inherit it.
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  ASSERT_EQ(::write(tube[1], "herite\n", 7), 7);
  ::close(tube[1]);
  const int entree = ::dup(0);
  ASSERT_EQ(::dup2(tube[0], 0), 0);
  ::close(tube[0]);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Demarrage d = sh(c.script, c.arguments);
    d.sortie = Redirection::tube();
    d.erreurs = Redirection::tube();
    auto p = Processus::demarrer(d);
    ASSERT_TRUE(p.ok()) << p.error();
    Processus& processus = p.value();
    EXPECT_EQ(lignes(processus, Canal::sortie), c.sortie);
    EXPECT_EQ(lignes(processus, Canal::erreurs), c.erreurs);
    const FinProcessus fin = processus.attendre();
    EXPECT_FALSE(fin.disparu);
    EXPECT_EQ(fin.code(), c.code);
    EXPECT_EQ(fin.signal(), c.signal);
    EXPECT_EQ(processus.descripteur(Canal::sortie), -1);
  }
  ::dup2(entree, 0);
  ::close(entree);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_EQ(enfants(), std::vector<pid_t>());
}

// A reader that took the output first and the error after would wait forever here: the child
// fills the error pipe before it writes its output.
TEST(Processus, LireToutLitLesDeuxTubesEnsemble) {
  Demarrage d =
      sh("head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr '\\0' s");
  d.sortie = Redirection::tube();
  d.erreurs = Redirection::tube();
  auto p = Processus::demarrer(d);
  ASSERT_TRUE(p.ok()) << p.error();
  std::string sortie, erreurs;
  p.value().lire_tout(
      [&](std::string_view s) {
        sortie += s;
        return true;
      },
      [&](std::string_view s) {
        erreurs += s;
        return true;
      });
  EXPECT_EQ(sortie, std::string(300000, 's'));
  EXPECT_EQ(erreurs, std::string(300000, 'e'));
  EXPECT_EQ(p.value().attendre().code(), 0);

  // A receiver that has had enough stops the child and leaves the rest unread.
  Demarrage sans_fin = sh("yes");
  sans_fin.sortie = Redirection::tube();
  auto q = Processus::demarrer(sans_fin);
  ASSERT_TRUE(q.ok()) << q.error();
  std::size_t recus = 0;
  q.value().lire_tout(
      [&](std::string_view s) {
        recus += s.size();
        q.value().signaler(SIGKILL);
        return false;
      },
      {});
  EXPECT_GT(recus, 0u);
  EXPECT_EQ(q.value().attendre().signal(), SIGKILL);
}

TEST(Processus, FichiersEtTubeEnEntree) {
  TempDir dossier;
  ecrire_fichier(dossier / "entree.txt", "première\nseconde\n");
  Demarrage d = sh("cat; echo erreur >&2");
  d.entree = Redirection::fichier(dossier / "entree.txt");
  d.sortie = Redirection::fichier(dossier / "sortie.txt");
  d.erreurs = Redirection::fichier(dossier / "erreurs.txt");
  ecrire_fichier(dossier / "sortie.txt", "un ancien contenu plus long que le nouveau\n");
  auto p = Processus::demarrer(d);
  ASSERT_TRUE(p.ok()) << p.error();
  EXPECT_EQ(p.value().attendre().code(), 0);
  EXPECT_EQ(lire_fichier(dossier / "sortie.txt"), "première\nseconde\n");
  EXPECT_EQ(lire_fichier(dossier / "erreurs.txt"), "erreur\n");

  // What is inherited is this process's own.
  Demarrage h = sh("readlink /proc/self/fd/2");
  h.sortie = Redirection::tube();
  h.erreurs = Redirection::herite();
  auto g = Processus::demarrer(h);
  ASSERT_TRUE(g.ok()) << g.error();
  EXPECT_EQ(lignes(g.value(), Canal::sortie),
            std::vector<std::string>{std::filesystem::read_symlink("/proc/self/fd/2").string()});
  g.value().attendre();

  Demarrage e = sh("read l; echo \"lu : $l\"");
  e.entree = Redirection::tube();
  e.sortie = Redirection::tube();
  auto q = Processus::demarrer(e);
  ASSERT_TRUE(q.ok()) << q.error();
  ASSERT_TRUE(q.value().ecrire("bonjour\n").ok());
  EXPECT_EQ(lignes(q.value(), Canal::sortie), std::vector<std::string>{"lu : bonjour"});
  q.value().attendre();

  // A child that does not read: the write fails, and SIGPIPE does not end this program.
  Demarrage f = sh("exit 0");
  f.entree = Redirection::tube();
  auto r = Processus::demarrer(f);
  ASSERT_TRUE(r.ok()) << r.error();
  r.value().attendre();
  const Status s = r.value().ecrire(std::string(1 << 20, 'x'));
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "impossible d'écrire à « /bin/sh » : " + raison_systeme(EPIPE));
}

TEST(Processus, ProgrammeQuiNePeutPasTourner) {
  TempDir dossier;
  ecrire_fichier(dossier / "pas-executable", "#!/bin/sh\n");
  // Executable, but no program: execvp would hand it to the shell.
  ecrire_fichier(dossier / "texte", "touch " + (dossier / "pwned") + "\n");
  std::filesystem::permissions(dossier / "texte", std::filesystem::perms::owner_all);
  const struct {
    std::string programme;
    int numero;
  } cas[] = {
      {dossier / "absent", ENOENT},
      {"galerion-programme-absent-du-path", ENOENT},
      {dossier / "pas-executable", EACCES},
      {dossier / "texte", ENOEXEC},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.programme);
    Demarrage d;
    d.arguments = {c.programme, "argument"};
    EchecDemarrage echec;
    auto p = Processus::demarrer(d, &echec);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error(),
              "impossible de lancer « " + c.programme + " » : " + raison_systeme(c.numero));
    EXPECT_EQ(echec.etape, EchecDemarrage::Etape::programme);
    EXPECT_EQ(echec.numero, c.numero);
  }
  EXPECT_FALSE(std::filesystem::exists(dossier / "pwned"));
  // Each child that could not run its program was reaped before the failure came back.
  EXPECT_EQ(enfants(), std::vector<pid_t>());

  Demarrage d = sh("true");
  d.sortie = Redirection::fichier(dossier / "pas/de/dossier.txt");
  EchecDemarrage echec;
  auto p = Processus::demarrer(d, &echec);
  ASSERT_FALSE(p.ok());
  EXPECT_EQ(p.error(), "impossible d'ouvrir « " + (dossier / "pas/de/dossier.txt") +
                           " » : " + raison_systeme(ENOENT));
  EXPECT_EQ(echec.etape, EchecDemarrage::Etape::fichier);
}

// A shell that started a sleep of its own: past the time-out, both go, the sleep too though
// it is no child of this process.
TEST(Processus, LeDelaiPasseArreteToutLeGroupe) {
  const struct {
    const char* nom;
    std::function<void(std::optional<Processus>&)> arreter;
    int signal;
  } cas[] = {
      {"arrêté", [](std::optional<Processus>& p) { EXPECT_EQ(p->arreter(2s).signal(), SIGTERM); },
       SIGTERM},
      {"détruit en marche", [](std::optional<Processus>& p) { p.reset(); }, SIGKILL},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Demarrage d = sh("sleep 300 & echo $!; wait");
    d.sortie = Redirection::tube();
    auto lance = Processus::demarrer(d);
    ASSERT_TRUE(lance.ok()) << lance.error();
    std::optional<Processus> p(std::move(lance).value());
    const pid_t shell = p->pid();
    std::vector<std::string> lu;
    while (lu.empty()) {
      pollfd attente{p->descripteur(Canal::sortie), POLLIN, 0};
      ASSERT_EQ(::poll(&attente, 1, 10000), 1);
      p->lire_lignes(Canal::sortie, [&](std::string_view l) { lu.emplace_back(l); });
    }
    const pid_t petit_enfant = std::stoi(lu.front());
    EXPECT_EQ(::getpgid(petit_enfant), shell);

    EXPECT_FALSE(p->attendre(0ms).has_value());
    EXPECT_FALSE(p->attendre(100ms).has_value());
    c.arreter(p);
    EXPECT_TRUE(finit(petit_enfant));
    EXPECT_EQ(enfants(), std::vector<pid_t>());
  }
}

// The parent-death signal: a starter that ends takes its child with it, unless told not to.
TEST(Processus, SignalALaFinDuParent) {
  for (const int signal : {SIGKILL, 0}) {
    SCOPED_TRACE(signal);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t intermediaire = ::fork();
    ASSERT_GE(intermediaire, 0);
    if (intermediaire == 0) {
      Demarrage d;
      d.arguments = {"sleep", "300"};
      d.signal_fin_parent = signal;
      auto p = Processus::demarrer(d);
      const pid_t pid = p.ok() ? p.value().pid() : -1;
      (void)!::write(tube[1], &pid, sizeof pid);
      ::_exit(0);  // at once: no destructor kills the child
    }
    ::close(tube[1]);
    pid_t enfant = -1;
    ASSERT_EQ(::read(tube[0], &enfant, sizeof enfant), static_cast<ssize_t>(sizeof enfant));
    ::close(tube[0]);
    ASSERT_GT(enfant, 0);
    int etat = 0;
    ASSERT_EQ(::waitpid(intermediaire, &etat, 0), intermediaire);
    if (signal != 0) {
      EXPECT_TRUE(finit(enfant));
    } else {
      std::this_thread::sleep_for(200ms);
      EXPECT_EQ(etat_de(enfant), 'S');
      ::kill(enfant, SIGKILL);
    }
  }
}

// A signal handler that must know the child learns of it before any signal can come.
TEST(Processus, AuDepartAvantToutSignal) {
  Demarrage d = sh("exit 7");
  pid_t vu = -1;
  bool term_bloque = false;
  d.au_depart = [&](pid_t pid) {
    vu = pid;
    sigset_t masque;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &masque);
    term_bloque = sigismember(&masque, SIGTERM) == 1;
  };
  auto p = Processus::demarrer(d);
  ASSERT_TRUE(p.ok()) << p.error();
  EXPECT_EQ(vu, p.value().pid());
  EXPECT_TRUE(term_bloque);
  EXPECT_EQ(p.value().attendre().code(), 7);
}

}  // namespace
}  // namespace galerion
