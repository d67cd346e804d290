#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The generated sites in a real browser: headless Chromium opens the entry pages, a thumbnail
page, a photo page and the slideshow (served by php -S) of a site in each format."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from dossiers_temporaires import dossier_passager  # noqa: E402
from serveurs_locaux import php_integre, serveur  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
SORTIE = os.environ.get("GALERION_TEST_OUTPUT", tempfile.gettempdir())
PHOTOS = os.path.join(SOURCES, "samples", "photos")
E2E = os.path.join(SOURCES, "tests", "e2e")


class SitesDansLeNavigateur(unittest.TestCase):
    def test_chaque_format(self):
        self.assertTrue(os.path.isdir(os.path.join(E2E, "node_modules", "playwright-core")),
                        "playwright-core manque : lancez scripts/npm-setup")
        cas = [
            ("cadres", ["--format", "cadres", "--son", "mp3", "--diaporama"],
             ["index.html", "framep.html", "jpeg/ÉTÉ À LA MER.html", "diaporama.html"]),
            ("sans-cadre", ["--format", "sans-cadre", "--lien-original", "ftp://ftp.exemple.fr/o/"],
             ["page00.html", "page01.html", "page02.html", "jpeg/MONT FUJI.html"]),
            ("les-deux", ["--format", "les-deux", "--diaporama", "--son", "wav", "--un-seul-cadre",
                          "--nom-minuscule", "--ext-minuscule"],
             ["index.html", "page00.html", "page02.html", "jpeg/phare.html", "diaporama.html"]),
        ]
        for nom, options, pages in cas:
            with self.subTest(nom), dossier_passager() as dossier:
                site = os.path.join(dossier, "site")
                r = subprocess.run([os.path.join(PROGRAMME, "galerion-cli"), "--photos", PHOTOS,
                                    "--web", site, *options], capture_output=True, text=True,
                                   timeout=300)
                self.assertEqual(r.returncode, 0, r.stderr)
                with serveur(php_integre(site)) as base:
                    captures = os.path.join(SORTIE, "captures", nom)
                    os.makedirs(captures, exist_ok=True)
                    verif = subprocess.run(
                        ["node", os.path.join(E2E, "browser_check.mjs"), base, captures, *pages],
                        capture_output=True, text=True, timeout=600)
                    self.assertEqual(verif.returncode, 0, verif.stdout + verif.stderr)
                    images = [f for f in os.listdir(captures) if f.endswith(".png")]
                    self.assertGreaterEqual(len(images), len(pages), images)

if __name__ == "__main__":
    unittest.main(verbosity=2)
