#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Captions written each way by other tools (exiftool writes them here: XMP in the photo, IPTC,
a .xmp sidecar, a camera's fixed ImageDescription, the XP tags) reach the photo pages, titre.dat
and the slideshow served by PHP, escaped; with --legendes-xp-seules the pages are those of the
photos without these captions."""
import filecmp
import os
import shutil
import subprocess
import sys
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
from dossiers_temporaires import dossier_temporaire  # noqa: E402
from serveurs_locaux import php_integre, serveur  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
CLI = os.path.join(PROGRAMME, "galerion-cli")
PHOTOS = os.path.join(SOURCES, "samples", "photos")
CHOISIES = ["dunes.jpg", "lavande.JPG", "ville.jpeg", "IMGP0106.JPG", "phare.jpg"]


def exiftool(*arguments):
    subprocess.run(["exiftool", "-q", "-q", *arguments], check=True, capture_output=True)


def page(site, nom):
    with open(os.path.join(site, "jpeg", nom), "rb") as f:
        return f.read().decode("utf-8")


def realiser(photos, site, *options):
    r = subprocess.run([CLI, "--photos", photos, "--web", site, "--format", "les-deux",
                        "--diaporama", *options], capture_output=True, text=True, timeout=300)
    assert r.returncode == 0, r.stderr


class LegendesDeBoutEnBout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dossier = dossier_temporaire(cls.addClassCleanup)
        cls.nues = os.path.join(cls.dossier, "nues")
        cls.photos = os.path.join(cls.dossier, "photos")
        os.makedirs(cls.nues)
        for nom in CHOISIES:
            shutil.copy(os.path.join(PHOTOS, nom), cls.nues)
        shutil.copytree(cls.nues, cls.photos)
        p = lambda nom: os.path.join(cls.photos, nom)
        exiftool("-overwrite_original", "-XMP-dc:Title=Dunes <du> \"Sahara\" & vent",
                 "-XMP-dc:Description=Sable chaud", p("dunes.jpg"))
        # The XP title and comment come before IPTC.
        exiftool("-overwrite_original", "-IPTC:CodedCharacterSet=UTF8",
                 "-IPTC:ObjectName=Lavande IPTC", "-IPTC:Caption-Abstract=Champ à Valensole",
                 p("lavande.JPG"))
        exiftool("-overwrite_original", "-IPTC:CodedCharacterSet=UTF8",
                 "-IPTC:ObjectName=Cascade d'été", p("IMGP0106.JPG"))
        exiftool("-o", p("ville.jpeg.xmp"), "-XMP-dc:Title=Ville \U0001F600 la nuit",
                 "-XMP-dc:Description=Quais & reflets")
        exiftool("-overwrite_original", "-EXIF:ImageDescription=OLYMPUS DIGITAL CAMERA         ",
                 p("IMGP0106.JPG"))
        cls.site = os.path.join(cls.dossier, "site")
        realiser(cls.photos, cls.site)

    def test_pages_photos(self):
        cas = [
            ("DUNES.html", "Dunes &lt;du&gt; &quot;Sahara&quot; &amp; vent", "Sable chaud"),
            ("LAVANDE.html", "Champs de lavande en Provence", "Valensole, juillet"),
            ("VILLE.html", "Ville 😀 la nuit", "Quais &amp; reflets"),
            ("IMGP0106.html", "<b><font size=\"5\">Cascade d'été</font>", None),
            ("PHARE.html", "Le phare du Créac'h", "Portrait, appareil tourné vers la droite"),
        ]
        for nom, titre, commentaire in cas:
            with self.subTest(nom):
                texte = page(self.site, nom)
                self.assertIn(titre, texte)
                if commentaire:
                    self.assertIn(commentaire, texte)
                self.assertNotIn("OLYMPUS", texte)

    def test_titres_du_diaporama_servis_par_php(self):
        with open(os.path.join(self.site, "titre.dat"), encoding="utf-8") as f:
            titres = [l.rstrip("\r\n").strip() for l in f]
        with open(os.path.join(self.site, "liste.dat"), encoding="utf-8") as f:
            images = [l.strip() for l in f]
        self.assertIn("Dunes &lt;du&gt; &quot;Sahara&quot; &amp; vent", titres)  # escaped
        self.assertIn("Ville 😀 la nuit", titres)
        with serveur(php_integre(self.site)) as base:
            attendus = {"DUNES.JPG": '<br>"Dunes &lt;du&gt; &quot;Sahara&quot; &amp; vent"',
                        "VILLE.JPEG": '<br>"Ville 😀 la nuit"',
                        "IMGP0106.JPG": "<br>\"Cascade d'été\""}
            for image, attendu in attendus.items():
                numero = images.index(image)
                with urllib.request.urlopen(f"{base}diaporama.php?id={numero}", timeout=10) as r:
                    self.assertIn(attendu, r.read().decode("utf-8"), image)

    def test_xp_seules_donne_les_pages_d_avant(self):
        avec = os.path.join(self.dossier, "xp-seules")
        sans = os.path.join(self.dossier, "photos-nues")
        realiser(self.photos, avec, "--legendes-xp-seules")
        realiser(self.nues, sans)
        pages = sorted(f for f in os.listdir(os.path.join(sans, "jpeg")) if f.endswith(".html"))
        self.assertEqual(len(pages), len(CHOISIES))
        _, differentes, erreurs = filecmp.cmpfiles(os.path.join(sans, "jpeg"),
                                                   os.path.join(avec, "jpeg"), pages, shallow=False)
        self.assertEqual(differentes + erreurs, [])
        self.assertTrue(filecmp.cmp(os.path.join(sans, "titre.dat"), os.path.join(avec, "titre.dat"),
                                    shallow=False))


if __name__ == "__main__":
    unittest.main()
