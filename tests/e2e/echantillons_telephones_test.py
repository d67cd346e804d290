#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real files of phones, cameras and tools that no one here made, in one folder as a phone's
export gives them: every real photo and video published, each video page with its player and
no photo page with one, the Samsung HEIC whose metadata come after the picture with its date,
and only the malformed or unsupported files left out, each named with its reason."""
import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from dossiers_temporaires import photos_et_site  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
CLI = os.path.join(PROGRAMME, "galerion-cli")
ECHANTILLONS = os.path.join(SOURCES, "..", "shared", "phone-samples")
# Malformed on purpose, or a kind of HEIF that is no still photo (an image sequence, a
# predictively coded item).
LAISSES = {"crash-20ca2625096a205937b809a7841e7f019f0b2dc6.heic",
           "IllegalArgumentException.HeifReader.processBoxes.heif", "QuickTime.heic",
           "C041.heic", "C044.heic"}
VIDEOS = {"with-gps.mov", "sample.3gp", "uuid540.mp4", "ftyp3gp5.mp4"}


@unittest.skipUnless(os.path.isdir(ECHANTILLONS), "échantillons de téléphones absents")
class EchantillonsDeTelephones(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.photos, cls.site = photos_et_site(cls.addClassCleanup)
        # Used where they are, through links; the sidecars are copied beside them.
        cls.fichiers = []
        for nom in sorted(os.listdir(ECHANTILLONS)):
            chemin = os.path.join(ECHANTILLONS, nom)
            if nom in ("README.md", "samples.tsv"):
                continue
            if nom.endswith(".xmp"):
                shutil.copy(chemin, cls.photos)
                continue
            os.symlink(os.path.abspath(chemin), os.path.join(cls.photos, nom))
            cls.fichiers.append(nom)
        cls.r = subprocess.run([CLI, "--photos", cls.photos, "--web", cls.site, "--format",
                                "sans-cadre,adaptatif"], capture_output=True, text=True,
                               timeout=1200, env=dict(os.environ, TZ="Europe/Paris"))

    def test_seuls_les_fichiers_casses_laisses_de_cote(self):
        laisses = set(re.findall(r"^Absente du site : « [^»]*/([^/»]+) » : ", self.r.stdout,
                                 re.M))
        self.assertEqual(laisses, LAISSES, self.r.stdout + self.r.stderr)
        publies = len(self.fichiers) - len(LAISSES)
        self.assertIn("%d photos sur %d dans le site" % (publies, len(self.fichiers)),
                      self.r.stdout)

    def test_un_lecteur_pour_chaque_video_et_aucun_pour_une_photo(self):
        pages = glob.glob(os.path.join(self.site, "jpeg", "*.html"))
        avec_lecteur = set()
        for page in pages:
            with open(page, encoding="utf-8") as f:
                if "<video" in f.read():
                    avec_lecteur.add(os.path.basename(page))
        attendues = {os.path.splitext(v)[0].upper() + ".html" for v in VIDEOS}
        self.assertEqual(avec_lecteur, attendues)
        for video in VIDEOS:
            web = os.path.join(self.site, "videos", os.path.splitext(video)[0].upper() + ".MP4")
            self.assertGreater(os.path.getsize(web), 1000, web)

    def test_dates_des_heic_de_samsung_et_photo_d_ios_18(self):
        with open(os.path.join(self.site, "jpeg", "ISSUE 487.html"), encoding="utf-8") as f:
            self.assertIn("2020:06:30 11:27:59", f.read())
        with open(os.path.join(self.site, "adaptatif-diaporama.js"), encoding="utf-8") as f:
            diaporama = f.read()
        self.assertIn('"ISSUE%20487.JPG", "titre": "ISSUE 487.JPG", "largeur": 3024, '
                      '"hauteur": 4032', diaporama)
        self.assertTrue(os.path.exists(os.path.join(self.site, "jpeg", "5 THAI_EDITED.JPG")))


if __name__ == "__main__":
    unittest.main(verbosity=2)
