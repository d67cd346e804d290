// cresizer: writes a photo scaled to a given width as a JPEG file.
//
//   cresizer [--video WEB] LARGEUR[:lecture] SOURCE DESTINATION [LARGEUR[:lecture] DESTINATION]...
//   cresizer --video WEB SOURCE
//
// With several width/destination pairs the photo is decoded once for all of them. A video
// source (MP4, MOV, told by its content) gives its copies from its poster frame; ":lecture"
// draws the play mark over a copy; --video also writes the video's web version at WEB, and
// reports how far it is by "cresizer : avancement : P" lines on stderr. Exit status 0 when
// every output was written (or was already up to date), 1 when any failed, each failure told
// by one French line on stderr; 2 for a malformed command line.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/cresizer/encodage_jpeg.h"
#include "tools/cresizer/fichier_atomique.h"
#include "tools/cresizer/redimensionnement.h"

namespace {

// JPEG sizes stop at 65535; libjpeg refuses above 65500.
constexpr int k_largeur_max = 65500;

constexpr std::string_view k_suffixe_marque = ":lecture";

bool lire_largeur(std::string_view texte, int& largeur, bool& marque) {
  marque = texte.size() > k_suffixe_marque.size() && texte.ends_with(k_suffixe_marque);
  if (marque) texte.remove_suffix(k_suffixe_marque.size());
  long v = 0;
  if (texte.empty()) return false;
  for (const char* p = texte.data(); p != texte.data() + texte.size(); ++p) {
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
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  std::string video;
  if (arguments.size() >= 2 && arguments[0] == "--video") {
    video = arguments[1];
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  const bool video_seule = !video.empty() && arguments.size() == 1;
  if (video.empty() && arguments.size() >= 1 && arguments[0] == "--video") arguments.clear();
  if (!video_seule && (arguments.size() < 3 || arguments.size() % 2 != 1)) {
    std::fputs(
        "Utilisation : cresizer [--video DESTINATION] LARGEUR[:lecture] SOURCE DESTINATION "
        "[LARGEUR[:lecture] DESTINATION]...\n"
        "              cresizer --video DESTINATION SOURCE\n",
        stderr);
    return 2;
  }
  const std::string source(video_seule ? arguments[0] : arguments[1]);
  // Widths and destinations: arguments 0 and 2, then 3 and 4, and so on.
  std::vector<cresizer::Sortie> sorties;
  for (std::size_t i = 0; !video_seule && i < arguments.size(); i = (i == 0 ? 3 : i + 2)) {
    cresizer::Sortie s;
    if (!lire_largeur(arguments[i], s.largeur, s.marque_lecture)) {
      std::fprintf(stderr,
                   "cresizer : largeur invalide « %s » : un nombre entier de 1 à %d est "
                   "attendu\n",
                   std::string(arguments[i]).c_str(), k_largeur_max);
      return 2;
    }
    s.destination = arguments[i == 0 ? 2 : i + 1];
    sorties.push_back(std::move(s));
  }
  cresizer::installer_nettoyage_signaux();
  // A run that is killed must not leave resizers working for nobody: the end of the program
  // that started this one sends SIGTERM, whose handler removes the temporary file.
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) return 1;
  cresizer::activer_huffman_optimise();
  const std::vector<std::string> lignes =
      cresizer::produire(source, sorties, cresizer::avertir_sur_stderr, video);
  for (const std::string& l : lignes) std::fprintf(stderr, "%s\n", l.c_str());
  return lignes.empty() ? 0 : 1;
}
