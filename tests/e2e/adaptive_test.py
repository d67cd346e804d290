#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The adaptive format end to end: galerion-cli writes an album of the sample photos and of
photos whose names hold accents and characters that mean something in an address, beside the
frame format, and a 1,000-photo album alone; both are served over HTTP on 127.0.0.1 and
checked in headless Chromium at phone, tablet, laptop and desktop sizes
(adaptive_check.mjs). The screenshots land in GALERION_TEST_OUTPUT/captures/adaptatif."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dossiers_temporaires import dossier_passager  # noqa: E402
from serveurs_locaux import serveur, statique  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
SORTIE = os.environ.get("GALERION_TEST_OUTPUT", tempfile.gettempdir())
PHOTOS = os.path.join(SOURCES, "samples", "photos")
E2E = os.path.join(SOURCES, "tests", "e2e")
DUREE = 2

# Names that an address must carry whole: accents, blanks, "#", "?", "%", "&", "+", ",".
NOMS_DIFFICILES = {
    "Café #1 & 50% +été, (ça).jpg": ("lavande.JPG", "1000x667"),
    "Où? l'été.jpeg": ("phare.jpg", "600x900"),
}


def nom_affiche(nom):
    base, point, ext = nom.partition(".")
    return base.upper() + point + ext.upper()


def legendes(dossier):
    """What exiftool reads of each photo: captions and the upright size."""
    r = subprocess.run(["exiftool", "-j", "-charset", "exif=utf8", "-n", "-XPTitle",
                        "-XPComment", "-DateTimeOriginal", "-ImageWidth", "-ImageHeight",
                        "-Orientation", dossier], capture_output=True, text=True, check=True)
    photos = []
    for e in json.loads(r.stdout):
        nom = os.path.basename(e["SourceFile"])
        affiche = nom_affiche(nom)
        largeur, hauteur = e["ImageWidth"], e["ImageHeight"]
        if int(e.get("Orientation", 1)) >= 5:
            largeur, hauteur = hauteur, largeur
        photos.append({
            "page": "adaptatif/" + affiche.partition(".")[0] + ".html",
            # An empty title shows the file name, as on the other formats' photo pages.
            "titre": str(e.get("XPTitle", "")).strip() or affiche,
            "commentaire": str(e.get("XPComment", "")).strip(),
            "date": str(e.get("DateTimeOriginal", "")).strip(),
            "largeur": largeur, "hauteur": hauteur,
        })
    photos.sort(key=lambda p: p["page"].lower())
    return photos


class FormatAdaptatif(unittest.TestCase):
    def galerion(self, *options):
        r = subprocess.run([os.path.join(PROGRAMME, "galerion-cli"), *options],
                           capture_output=True, text=True, timeout=600)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_dans_le_navigateur(self):
        self.assertTrue(os.path.isdir(os.path.join(E2E, "node_modules", "playwright-core")),
                        "playwright-core manque : lancez scripts/npm-setup")
        with dossier_passager() as tmp:
            photos = os.path.join(tmp, "photos")
            shutil.copytree(PHOTOS, photos)
            for nom, (modele, taille) in NOMS_DIFFICILES.items():
                # -resize keeps the EXIF block, captions and orientation included.
                subprocess.run(["convert", os.path.join(PHOTOS, modele), "-resize", taille + "!",
                                os.path.join(photos, nom)], check=True)
            site = os.path.join(tmp, "site")
            self.galerion("--photos", photos, "--web", site, "--format", "cadres,adaptatif",
                          "--duree", str(DUREE), "--titre", "Vacances d'été & <amis>")
            # Combined with the frame format, both are whole and do not collide.
            for f in ["index.html", "framep.html", "album.html", "adaptatif.css",
                      "adaptatif.js", "adaptatif-diaporama.js", "adaptatif-icone.svg",
                      "titre.dat"]:
                self.assertTrue(os.path.isfile(os.path.join(site, f)), f)
            with open(os.path.join(site, "index.html"), encoding="latin-1") as f:
                self.assertIn("frameset", f.read().lower())

            grand_photos = os.path.join(tmp, "mille")
            os.makedirs(grand_photos)
            modele = os.path.join(tmp, "modele.jpg")
            subprocess.run(["convert", "-size", "480x320", "gradient:navy-orange", modele],
                           check=True)
            for k in range(1000):
                os.link(modele, os.path.join(grand_photos, f"p{k:04d}.jpg"))
            grand_site = os.path.join(tmp, "grand")
            self.galerion("--photos", grand_photos, "--web", grand_site, "--format", "adaptatif")
            # Alone, the format writes index.html and none of the other formats' pages.
            self.assertTrue(os.path.isfile(os.path.join(grand_site, "index.html")))
            for absent in ["titre.dat", "framep.html", "page00.html", "jpeg/P0000.html"]:
                self.assertFalse(os.path.exists(os.path.join(grand_site, absent)), absent)

            with serveur(statique(site)) as site_url, serveur(statique(grand_site)) as grand_url:
                plan = {
                    "site_url": site_url,
                    "site_dir": site,
                    "grand_url": grand_url,
                    "captures": os.path.join(SORTIE, "captures", "adaptatif"),
                    "photos": legendes(photos),
                    "duree": DUREE,
                }
                chemin_plan = os.path.join(tmp, "plan.json")
                with open(chemin_plan, "w", encoding="utf-8") as f:
                    json.dump(plan, f, ensure_ascii=False)
                verif = subprocess.run(["node", os.path.join(E2E, "adaptive_check.mjs"),
                                        chemin_plan], capture_output=True, text=True,
                                       timeout=900)
                print(verif.stdout)
                self.assertEqual(verif.returncode, 0, verif.stdout + verif.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
