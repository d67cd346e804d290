// galerion-cli: the album generation from the command line.
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* k_usage =
    "Utilisation : galerion-cli --photos DOSSIER --web DOSSIER [options]\n"
    "Crée un album photo web à partir des photos JPEG d'un dossier.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(k_usage, stdout);
      return 0;
    }
  }
  std::fputs(k_usage, stderr);
  return 2;
}
