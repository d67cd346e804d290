#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every kind of picture a phone's or a computer's folder holds, end to end: PNG (one named
.jpeg), WebP, AVIF and an animated GIF beside a JPEG are photos, counted by kind before the run
and in its end account, each copy a JPEG named .JPG; the 3GP of an old phone (a real one) and a
3G2 made here go through the video path, each with its player page and its web version."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from dossiers_temporaires import photos_et_site  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
CLI = os.path.join(PROGRAMME, "galerion-cli")
JPEG = os.path.join(SOURCES, "samples", "photos", sorted(os.listdir(
    os.path.join(SOURCES, "samples", "photos")))[0])
TROIS_GP = os.path.join(SOURCES, "..", "shared", "phone-samples", "sample.3gp")
ENV = dict(os.environ, TZ="Europe/Paris")


def executer(*arguments):
    return subprocess.run(list(arguments), capture_output=True, timeout=600, check=True)


def realiser(photos, site):
    return subprocess.run([CLI, "--photos", photos, "--web", site], capture_output=True,
                          text=True, timeout=900, env=ENV)


class VideosDAnciensTelephones(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.photos, cls.site = photos_et_site(cls.addClassCleanup)
        executer("cp", JPEG, os.path.join(cls.photos, "a.jpg"))
        # Used where it lies: the sample is read by path, never copied.
        os.symlink(os.path.abspath(TROIS_GP), os.path.join(cls.photos, "vieux.3gp"))
        executer("ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                 "testsrc=size=176x144:rate=15", "-f", "lavfi", "-i", "sine=frequency=440",
                 "-t", "1", "-c:v", "mpeg4", "-c:a", "aac", "-ar", "16000", "-f", "3g2",
                 os.path.join(cls.photos, "ancien.3G2"))
        cls.r = realiser(cls.photos, cls.site)

    def test_chaque_video_a_son_lecteur(self):
        self.assertEqual(self.r.returncode, 0, self.r.stderr)
        self.assertIn("1 photo et 2 vidéos trouvées", self.r.stderr + self.r.stdout)
        for nom in ("ANCIEN", "VIEUX"):
            with self.subTest(nom):
                with open(os.path.join(self.site, "jpeg", nom + ".html"), encoding="utf-8") as f:
                    page = f.read()
                self.assertIn("<video", page)
                self.assertTrue(os.path.isfile(os.path.join(self.site, "videos", nom + ".MP4")))
                with open(os.path.join(self.site, "jpeg", nom + ".JPG"), "rb") as f:
                    self.assertEqual(f.read(3), b"\xff\xd8\xff")
        with open(os.path.join(self.site, "jpeg", "A.html"), encoding="utf-8") as f:
            self.assertNotIn("<video", f.read())


class PhotosDeToutFormat(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.photos, cls.site = photos_et_site(cls.addClassCleanup)
        p = lambda nom: os.path.join(cls.photos, nom)  # noqa: E731
        executer("cp", JPEG, p("a.jpg"))
        executer("convert", "-size", "64x48", "gradient:red-blue", "PNG24:" + p("capture.png"))
        executer("exiftool", "-q", "-overwrite_original", "-DateTimeOriginal=2021:06:05 10:20:30",
                 "-XMP-dc:Title=Écran d'accueil", p("capture.png"))
        executer("cp", p("capture.png"), p("capture2.jpeg"))
        executer("cwebp", "-quiet", "-q", "80", p("capture.png"), "-o", p("image.webp"))
        executer("heif-enc", "-A", "-q", "60", "-o", p("dessin.avif"), p("capture.png"))
        executer("convert", "-size", "40x30", "xc:red", "xc:blue", "-loop", "0", p("anime.gif"))
        cls.r = realiser(cls.photos, cls.site)
        cls.sortie = cls.r.stderr + cls.r.stdout

    def test_comptes_par_genre(self):
        self.assertIn("6 photos (dont 2 PNG, 1 WebP, 1 AVIF et 1 GIF) trouvées dans",
                      self.sortie)
        self.assertIn("sur 6 (dont 2 PNG, 1 WebP, 1 AVIF et 1 GIF) dans le site", self.sortie)

    def test_copies_jpeg_nommees_jpg(self):
        # Needs cresizer's PNG, WebP, AVIF and GIF decoders.
        self.assertEqual(self.r.returncode, 0, self.sortie)
        self.assertNotIn("Absente du site", self.sortie)
        for nom in ("A.JPG", "CAPTURE.JPG", "CAPTURE2.JPEG", "IMAGE.JPG", "DESSIN.JPG",
                    "ANIME.JPG"):
            with self.subTest(nom):
                with open(os.path.join(self.site, "jpeg", nom), "rb") as f:
                    self.assertEqual(f.read(3), b"\xff\xd8\xff")


if __name__ == "__main__":
    unittest.main()
