#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file of the program carries its licence in one SPDX line: at the top, or
just under a script's #! line. Source files are the C++ files, the CMake files and the
scripts (Python, shell, JavaScript modules, and any file that starts with #!). The files
delivered into the albums (the pages' style and script, the help page, sounds, pictures)
and the test data are not program sources."""
import os
import subprocess
import sys

IDENTIFIANT = "SPDX-License-Identifier: GPL-3.0-or-later"
HORS_SOURCES = ("samples/photos/", "tests/exif/fixtures/", "tests/legendes/donnees/")


def genre_de(chemin, debut):
    nom = os.path.basename(chemin)
    if nom.endswith((".cpp", ".h")):
        return "c"
    if nom.endswith(".mjs"):
        return "c"
    if nom == "CMakeLists.txt" or nom.endswith((".cmake", ".py", ".sh")):
        return "diese"
    if debut.startswith("#!"):
        return "diese"
    return None


def sources(racine):
    fichiers = subprocess.run(["git", "-C", racine, "ls-files", "-z"], capture_output=True,
                              check=True).stdout.decode().split("\0")
    for relatif in fichiers:
        if not relatif or relatif.startswith(HORS_SOURCES) or "node_modules/" in relatif:
            continue
        chemin = os.path.join(racine, relatif)
        if os.path.islink(chemin) or not os.path.isfile(chemin):
            continue
        with open(chemin, "rb") as f:
            debut = f.read(2).decode("latin-1")
        genre = genre_de(relatif, debut)
        if genre is not None:
            yield chemin, genre


def ligne_attendue(genre):
    return ("// " if genre == "c" else "# ") + IDENTIFIANT


def porte_la_ligne(texte, genre):
    lignes = texte.split("\n", 2)
    if lignes and lignes[0] == ligne_attendue(genre):
        return True
    return lignes[0].startswith("#!") and len(lignes) > 1 and lignes[1] == ligne_attendue(genre)


def main():
    racine = sys.argv[1]
    manquants = []
    nombre = 0
    for chemin, genre in sources(racine):
        nombre += 1
        with open(chemin, encoding="utf-8") as f:
            if not porte_la_ligne(f.read(), genre):
                manquants.append(os.path.relpath(chemin, racine))
    for m in manquants:
        print("sans ligne SPDX : " + m)
    print("%d fichiers sources, %d sans ligne SPDX" % (nombre, len(manquants)))
    return 1 if manquants or nombre == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
