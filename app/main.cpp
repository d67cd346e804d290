// galerion: the window program.
#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(
          "Utilisation : galerion\n"
          "Ouvre la fenêtre du générateur de pages web photos.\n"
          "Pour créer un album sans fenêtre : galerion-cli --help\n",
          stdout);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QMainWindow fenetre;
  fenetre.setWindowTitle(QString::fromUtf8("générateur de pages WEB photos"));
  fenetre.show();
  return app.exec();
}
