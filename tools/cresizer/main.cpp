// cresizer: writes a photo scaled to a given width as a JPEG file.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argv;
  if (argc != 4) {
    std::fputs("Utilisation : cresizer LARGEUR SOURCE DESTINATION\n", stderr);
    return 2;
  }
  std::fputs("cresizer : redimensionnement pas encore disponible\n", stderr);
  return 1;
}
