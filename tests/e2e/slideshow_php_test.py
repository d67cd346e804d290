#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The slideshow for real: a generated site served by PHP's built-in server, diaporama.php
fetched with every kind of image number, with every PHP message switched on."""
import os
import re
import subprocess
import sys
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dossiers_temporaires import dossier_temporaire  # noqa: E402
from serveurs_locaux import php_integre, serveur  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
PHOTOS = os.path.join(SOURCES, "samples", "photos")


def echappe(texte):
    """As the page prints a text: & < > " escaped, references already written kept."""
    texte = re.sub(r"&(?!#\d+;|[A-Za-z]+;)", "&amp;", texte)
    return texte.replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


class DiaporamaPhp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = os.path.join(dossier_temporaire(cls.addClassCleanup), "site")
        r = subprocess.run([os.path.join(PROGRAMME, "galerion-cli"), "--photos", PHOTOS,
                            "--web", cls.site, "--format", "cadres", "--diaporama", "--duree", "7"],
                           capture_output=True, text=True, timeout=300)
        assert r.returncode == 0, r.stderr
        with open(os.path.join(cls.site, "liste.dat"), encoding="utf-8") as f:
            cls.images = [l.strip() for l in f]
        with open(os.path.join(cls.site, "titre.dat"), encoding="utf-8") as f:
            cls.titres = [l.rstrip("\r\n").strip() for l in f]
        cls.base = cls.enterClassContext(serveur(php_integre(
            cls.site, "error_reporting=E_ALL", "display_errors=1", "display_startup_errors=1")))

    def lire(self, requete):
        with urllib.request.urlopen(self.base + requete, timeout=10) as r:
            self.assertIn("utf-8", r.headers.get("Content-Type", "").lower())
            return r.read().decode("utf-8")

    def verifier(self, page, numero):
        n = len(self.images)
        for mot in ("Warning", "Notice", "Deprecated", "Fatal", "Parse error", "Uncaught"):
            self.assertNotIn(mot, page)
        nom = echappe(self.images[numero])
        self.assertIn(f'<img src="jpeg/{nom}" />', page)
        self.assertIn(f'content="7;URL=diaporama.php?id={numero + 1}"', page)
        self.assertIn(f'<a href="diaporama.php?id={numero + 1}">', page)
        legende = echappe(self.titres[numero + 1])
        self.assertIn(f'<br>"{legende}"', page)
        suivante = echappe(self.images[(numero + 1) % n])
        self.assertIn(f'<div class="hide"><img src="jpeg/{suivante}" alt="" /></div>', page)

    def test_numeros(self):
        n = len(self.images)
        self.assertEqual(n, 12)
        self.assertEqual(len(self.titres), n + 1)
        cas = [("sans numéro", "diaporama.php", 0), ("zéro", "diaporama.php?id=0", 0),
               ("deuxième", "diaporama.php?id=1", 1), ("dernière", f"diaporama.php?id={n - 1}", n - 1),
               ("après la fin", f"diaporama.php?id={n}", 0), ("bien après", "diaporama.php?id=999", 0),
               ("négatif", "diaporama.php?id=-3", 0), ("pas un nombre", "diaporama.php?id=abc", 0),
               ("tableau", "diaporama.php?id[]=2", 0), ("vide", "diaporama.php?id=", 0)]
        for nom, requete, numero in cas:
            with self.subTest(nom):
                self.verifier(self.lire(requete), numero)

    def test_accents_et_references(self):
        page = self.lire("diaporama.php?id=11")  # Été à la mer, last in the list
        self.assertIn("Plage de l'Été", page)
        fuji = self.images.index("MONT%20FUJI.JPEG")  # liste.dat holds URL-encoded names
        page = self.lire(f"diaporama.php?id={fuji}")
        self.assertIn("富士山", page)
        self.assertIn("€100", page)

    def test_nom_du_script_non_injectable(self):
        page = self.lire('diaporama.php/%22%3E%3Cscript%3Ealert(1)%3C/script%3E?id=1')
        self.assertNotIn("<script>", page)

    def test_legende_absente(self):
        titres = os.path.join(self.site, "titre.dat")
        os.rename(titres, titres + ".bak")
        try:
            page = self.lire("diaporama.php?id=2")
            self.assertNotIn("Warning", page)
            self.assertIn('<br>""', page)
        finally:
            os.rename(titres + ".bak", titres)


if __name__ == "__main__":
    unittest.main(verbosity=2)
