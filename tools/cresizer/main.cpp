// cresizer: writes a photo scaled to a given width as a JPEG file.
//
//   cresizer LARGEUR SOURCE DESTINATION [LARGEUR DESTINATION]...
//
// With several width/destination pairs the photo is decoded once for all of them. Exit
// status 0 when every output was written (or was already up to date), 1 when any failed,
// each failure told by one French line on stderr; 2 for a malformed command line.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/cresizer/encodage_jpeg.h"
#include "tools/cresizer/fichier_atomique.h"
#include "tools/cresizer/redimensionnement.h"

namespace {

// JPEG sizes stop at 65535; libjpeg refuses above 65500.
constexpr int k_largeur_max = 65500;

bool lire_largeur(const char* texte, int& largeur) {
  long v = 0;
  const char* p = texte;
  if (*p == '\0') return false;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
    if (v > k_largeur_max) return false;
  }
  if (v < 1) return false;
  largeur = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fputs("Utilisation : cresizer LARGEUR SOURCE DESTINATION [LARGEUR DESTINATION]...\n",
               stderr);
    return 2;
  }
  const std::string source = argv[2];
  // Widths and destinations: argv[1] and argv[3], then argv[4] and argv[5], and so on.
  std::vector<cresizer::Sortie> sorties;
  for (int i = 1; i < argc; i = (i == 1 ? 4 : i + 2)) {
    cresizer::Sortie s;
    if (!lire_largeur(argv[i], s.largeur)) {
      std::fprintf(stderr,
                   "cresizer : largeur invalide « %s » : un nombre entier de 1 à %d est "
                   "attendu\n",
                   argv[i], k_largeur_max);
      return 2;
    }
    s.destination = argv[i == 1 ? 3 : i + 1];
    sorties.push_back(std::move(s));
  }
  cresizer::installer_nettoyage_signaux();
  // A run that is killed must not leave resizers working for nobody: the end of the program
  // that started this one sends SIGTERM, whose handler removes the temporary file.
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) return 1;
  cresizer::activer_huffman_optimise();
  const std::vector<std::string> lignes = cresizer::produire(source, sorties);
  for (const std::string& l : lignes) std::fprintf(stderr, "%s\n", l.c_str());
  return lignes.empty() ? 0 : 1;
}
