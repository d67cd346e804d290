#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The floors of the house, checked: a folder includes only from the folders below it.

    commun  ->  exif  ->  legendes, colour (rules)  ->  generator, publication  ->  app, cli

tools/cresizer stands on commun and exif only. Each quoted include of a source file is
checked against its folder's floor; an angle-bracket include (a library) is not ours.
Run with the source folder as argument; with --plante, a planted upward include must fail."""
import os
import re
import sys
import tempfile
import shutil

ETAGES = {
    "commun": 0,
    "exif": 1,
    "legendes": 2,
    "colour": 2,
    "generator": 3,
    "publication": 3,
    "app": 4,
    "cli": 4,
}
# Folders that stand apart, with exactly what they may use.
A_PART = {
    "tools/cresizer": {"commun", "exif", "tools/cresizer"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def dossier_de(chemin):
    """The folder of a path of ours: "tools/cresizer" or its first component."""
    parties = chemin.split("/")
    if parties[0] == "tools" and len(parties) > 2:
        return "/".join(parties[:2])
    return parties[0] if len(parties) > 1 else None


def permis(depuis, vers):
    if depuis == vers:
        return True
    if depuis in A_PART:
        return vers in A_PART[depuis]
    if depuis not in ETAGES or vers not in ETAGES:
        return vers in ETAGES and depuis not in ETAGES  # tests, bench: anything of ours
    return ETAGES[vers] < ETAGES[depuis]


def fautes(racine):
    trouvees = []
    for depuis in list(ETAGES) + list(A_PART):
        base = os.path.join(racine, depuis)
        for dossier, _, fichiers in os.walk(base):
            for nom in fichiers:
                if not nom.endswith((".cpp", ".h")):
                    continue
                chemin = os.path.join(dossier, nom)
                with open(chemin, encoding="utf-8") as f:
                    texte = f.read()
                for inclus in INCLUDE.findall(texte):
                    vers = dossier_de(inclus)
                    if vers is None or (vers not in ETAGES and vers not in A_PART):
                        continue  # a header beside the file, or generated
                    if not permis(depuis, vers):
                        relatif = os.path.relpath(chemin, racine)
                        trouvees.append("%s inclut « %s » (%s est au-dessus de %s)"
                                        % (relatif, inclus, vers, depuis))
    return trouvees


def main():
    racine = sys.argv[1]
    if "--plante" in sys.argv:
        # The check itself: a copy of commun/ with one upward include must be refused.
        with tempfile.TemporaryDirectory() as t:
            shutil.copytree(os.path.join(racine, "commun"), os.path.join(t, "commun"))
            with open(os.path.join(t, "commun", "plante.h"), "w") as f:
                f.write('#include "generator/contexte_realisation.h"\n')
            trouvees = fautes(t)
            if not any("plante.h" in x for x in trouvees):
                print("un include vers le haut planté dans commun/ n'a pas été vu")
                return 1
            print("planté et vu : " + trouvees[0])
        return 0
    trouvees = fautes(racine)
    for t in trouvees:
        print(t)
    print("%d include(s) vers le haut" % len(trouvees))
    return 1 if trouvees else 0


if __name__ == "__main__":
    sys.exit(main())
