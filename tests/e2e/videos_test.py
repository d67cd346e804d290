#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A folder as a phone gives it, end to end: HEIC and JPEG photos, a .jpg that is HEIF, an
H.264 MP4 without faststart (with a title and a creation time), an HEVC MOV with a 90° display
matrix, a 4K clip and a Live Photo pair, all made here with heif-enc and ffmpeg. Every photo
and video is in the site once; the web versions are H.264/AAC MP4 with faststart within
1280 px, remuxed when they already were, upright; posters and thumbnails upright, the
thumbnails marked; each video page plays in Chromium; a second run starts no resizer and
rewrites nothing; a video that cannot be read is left out and named."""
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from cli_site_test import taille_jpeg  # noqa: E402
from dossiers_temporaires import dossier_temporaire  # noqa: E402
from programme_espion import programme_espion  # noqa: E402
from serveurs_locaux import serveur, statique  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
PHOTOS = os.path.join(SOURCES, "samples", "photos")
E2E = os.path.dirname(os.path.abspath(__file__))
ENV = dict(os.environ, TZ="Europe/Paris")


def executer(*arguments):
    return subprocess.run(list(arguments), capture_output=True, timeout=600, check=True)


def ffmpeg(*arguments):
    executer("ffmpeg", "-v", "error", "-y", *arguments)


def sonde(chemin):
    r = executer("ffprobe", "-v", "error", "-print_format", "json", "-show_streams",
                 "-show_format", chemin)
    return json.loads(r.stdout)


def pixel(chemin, x, y):
    """(r, g, b) at x, y of the first frame of an image or a video, shown upright."""
    r = executer("ffmpeg", "-v", "error", "-i", chemin, "-frames:v", "1", "-f", "rawvideo",
                 "-pix_fmt", "rgb24", "-")
    largeur = taille_image(chemin)[0]
    k = 3 * (y * largeur + x)
    return tuple(r.stdout[k:k + 3])


def taille_image(chemin):
    flux = [s for s in sonde(chemin)["streams"] if s["codec_type"] == "video"][0]
    l, h = flux["width"], flux["height"]
    rotation = 0
    for d in flux.get("side_data_list", []):
        rotation = int(d.get("rotation", 0))
    return (h, l) if rotation % 180 else (l, h)


def empreinte_video(chemin):
    """A digest of the video packets as stored, whatever the container."""
    r = executer("ffmpeg", "-v", "error", "-i", chemin, "-map", "0:v:0", "-c", "copy", "-f",
                 "md5", "-")
    return r.stdout.strip()


def moov_avant_mdat(chemin):
    with open(chemin, "rb") as f:
        donnees = f.read(1 << 20)
    return 0 <= donnees.find(b"moov") < donnees.find(b"mdat")


def tourner_quart(chemin, hauteur):
    """Sets the display matrix of the file's first track (its video) to a quarter turn
    clockwise, as phones held upright write it (this ffmpeg no longer writes one)."""
    with open(chemin, "rb") as f:
        d = bytearray(f.read())
    k = d.find(b"tkhd")
    version = d[k + 4]
    matrice = k + 4 + 4 + (32 if version == 1 else 20) + 16
    d[matrice:matrice + 36] = struct.pack(">9i", 0, 0x10000, 0, -0x10000, 0, 0, hauteur << 16, 0,
                                          0x40000000)
    with open(chemin, "wb") as f:
        f.write(d)


def pres_de(c, attendue, ecart=60):
    return all(abs(a - b) <= ecart for a, b in zip(c, attendue))


@unittest.skipUnless(shutil.which("ffmpeg") and shutil.which("heif-enc"), "ffmpeg ou heif-enc absent")
class AlbumDeTelephone(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dossier = dossier_temporaire(cls.addClassCleanup)
        d = cls.dossier
        cls.photos = p = os.path.join(d, "photos")
        os.makedirs(p)
        # Photos: a Live Photo (HEIC and its MOV), a JPEG, a .jpg that is HEIF.
        executer("heif-enc", "-q", "60", os.path.join(PHOTOS, "IMGP0101.JPG"), "-o",
                 os.path.join(p, "IMG_0001.HEIC"))
        ffmpeg("-f", "lavfi", "-i", "testsrc2=s=480x360:d=1.5:r=25", "-c:v", "libx264",
               "-pix_fmt", "yuv420p", "-f", "mov", os.path.join(p, "IMG_0001.MOV"))
        shutil.copy(os.path.join(PHOTOS, "foret.jpg"), os.path.join(p, "IMG_0002.JPG"))
        executer("heif-enc", "-q", "60", os.path.join(PHOTOS, "dunes.jpg"), "-o",
                 os.path.join(p, "dunes.jpg"))
        # H.264 + AAC in MP4, moov at the end, a title and a creation time: remuxed.
        ffmpeg("-f", "lavfi", "-i", "testsrc2=s=640x360:d=3:r=25", "-f", "lavfi", "-i",
               "sine=frequency=440:d=3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
               "-shortest", "-metadata", "title=Vagues à Étretat", "-metadata",
               "creation_time=2024-07-14T13:05:00Z", os.path.join(p, "clip.mp4"))
        # HEVC in MOV, stored 320×240 and shown a quarter turn clockwise; the stored top-left
        # corner is blue, so it shows top right.
        ffmpeg("-f", "lavfi", "-i",
               "color=c=red:s=320x240:d=2:r=25,drawbox=x=0:y=0:w=80:h=60:c=blue:t=fill",
               "-f", "lavfi", "-i", "sine=d=2", "-c:v", "libx265", "-x265-params", "log-level=error",
               "-tag:v", "hvc1", "-c:a", "aac", "-shortest", os.path.join(p, "tourne.MOV"))
        tourner_quart(os.path.join(p, "tourne.MOV"), 240)
        # 4K: more than the web version keeps.
        ffmpeg("-f", "lavfi", "-i", "testsrc2=s=3840x2160:d=1:r=10", "-c:v", "libx264",
               "-preset", "ultrafast", "-pix_fmt", "yuv420p", os.path.join(p, "4k.mp4"))

        # The program folder with a resizer that notes each start.
        cls.programme, cls.journal = programme_espion(PROGRAMME, d)

        cls.site = os.path.join(d, "site")
        cls.premiere = cls.realiser(cls.photos, cls.site)

    @classmethod
    def realiser(cls, photos, site):
        return subprocess.run([os.path.join(cls.programme, "galerion-cli"), "--photos", photos,
                               "--web", site, "--format", "les-deux,adaptatif", "--diaporama"],
                              capture_output=True, text=True, timeout=900, env=ENV)

    def chemin(self, *parties):
        return os.path.join(self.site, *parties)

    def test_chaque_photo_et_video_une_fois(self):
        self.assertEqual(self.premiere.returncode, 0, self.premiere.stderr)
        self.assertTrue(self.premiere.stderr.startswith(
            "3 photos et 3 vidéos trouvées dans « %s/ ». 1 vidéo de Live Photo n'est pas publiée "
            "(--videos-live pour les publier).\n" % self.photos), self.premiere.stderr)
        self.assertIn("1 vidéo de Live Photo laissée de côté", self.premiere.stdout)
        images = sorted(n for n in os.listdir(self.chemin("jpeg")) if not n.endswith(".html"))
        self.assertEqual(images, ["4K.JPG", "CLIP.JPG", "DUNES.JPG", "IMG_0001.JPG",
                                  "IMG_0002.JPG", "TOURNE.JPG"])
        self.assertEqual(sorted(os.listdir(self.chemin("videos"))), ["4K.MP4", "CLIP.MP4", "TOURNE.MP4"])
        for nom in images:
            for dossier in ("jpeg", "mini", "minia", "grand", "vignettes"):
                with open(self.chemin(dossier, nom), "rb") as f:
                    self.assertEqual(f.read(3), b"\xff\xd8\xff", dossier + "/" + nom)
        # The PHP slideshow shows the photos only.
        with open(self.chemin("liste.dat"), encoding="utf-8") as f:
            self.assertEqual(f.read().split(), ["DUNES.JPG", "IMG_0001.JPG", "IMG_0002.JPG"])

    def test_versions_web(self):
        attendu = {"CLIP.MP4": (640, 360, True), "TOURNE.MP4": (240, 320, True),
                   "4K.MP4": (1280, 720, False)}
        for nom, (largeur, hauteur, son) in attendu.items():
            with self.subTest(nom):
                chemin = self.chemin("videos", nom)
                infos = sonde(chemin)
                flux = {s["codec_type"]: s for s in infos["streams"]}
                self.assertEqual(flux["video"]["codec_name"], "h264")
                self.assertEqual(flux["video"]["pix_fmt"], "yuv420p")
                self.assertEqual(taille_image(chemin), (largeur, hauteur))
                self.assertEqual("audio" in flux, son)
                if son:
                    self.assertEqual(flux["audio"]["codec_name"], "aac")
                self.assertTrue(moov_avant_mdat(chemin), "faststart")
        # Already H.264/AAC within the limits: the same packets, not encoded again.
        self.assertEqual(empreinte_video(self.chemin("videos", "CLIP.MP4")),
                         empreinte_video(os.path.join(self.photos, "clip.mp4")))

    def test_rotation_et_marque_de_lecture(self):
        bleu, rouge = (0, 0, 255), (255, 0, 0)
        # Shown upright: the stored top-left corner ends top right, in the video and the poster.
        self.assertTrue(pres_de(pixel(self.chemin("videos", "TOURNE.MP4"), 230, 10), bleu))
        self.assertTrue(pres_de(pixel(self.chemin("videos", "TOURNE.MP4"), 10, 310), rouge))
        self.assertEqual(taille_jpeg(self.chemin("jpeg", "TOURNE.JPG")), (240, 320))
        self.assertTrue(pres_de(pixel(self.chemin("jpeg", "TOURNE.JPG"), 230, 10), bleu))
        self.assertTrue(pres_de(pixel(self.chemin("jpeg", "TOURNE.JPG"), 120, 160), rouge))
        # The thumbnails carry the play mark over the centre; the poster does not.
        for dossier in ("mini", "minia", "vignettes"):
            with self.subTest(dossier):
                l, h = taille_jpeg(self.chemin(dossier, "TOURNE.JPG"))
                self.assertLess(l, h)
                self.assertFalse(pres_de(pixel(self.chemin(dossier, "TOURNE.JPG"), l // 2, h // 2), rouge))
                self.assertTrue(pres_de(pixel(self.chemin(dossier, "TOURNE.JPG"), 2, h - 3), rouge))
        self.assertTrue(pres_de(pixel(self.chemin("mini", "DUNES.JPG"), 80, 50),
                                pixel(self.chemin("jpeg", "DUNES.JPG"), 320, 200), 40))

    def test_titre_et_date_de_la_video(self):
        with open(self.chemin("jpeg", "CLIP.html"), encoding="utf-8") as f:
            page = f.read()
        self.assertIn("Vagues à Étretat", page)
        self.assertIn("2024:07:14 15:05:00", page)

    @unittest.skipUnless(os.path.isdir(os.path.join(E2E, "node_modules", "playwright-core"))
                         and os.path.exists("/usr/bin/chromium"), "chromium ou playwright-core absent")
    def test_dans_le_navigateur(self):
        with serveur(statique(self.site)) as base:
            r = subprocess.run(["node", os.path.join(E2E, "visite.mjs"), base, "^diaporama",
                                "index.html", "page00.html", "album.html"],
                               capture_output=True, text=True, timeout=600, cwd=E2E)
            self.assertEqual(r.returncode, 0, r.stderr)
            visite = json.loads(r.stdout)
            self.assertEqual(visite["problemes"], [])
            pages = [base + p for p in ("jpeg/CLIP.html", "jpeg/TOURNE.html", "jpeg/4K.html",
                                        "adaptatif/CLIP.html", "adaptatif/TOURNE.html")]
            for p in pages:
                self.assertIn(p, visite["pages"])
            r = subprocess.run(["node", os.path.join(E2E, "lecture_videos.mjs"), *pages],
                               capture_output=True, text=True, timeout=600, cwd=E2E)
            self.assertEqual(r.returncode, 0, r.stderr)
            lectures = json.loads(r.stdout)
        for p in pages:
            with self.subTest(p):
                l = lectures[p]
                self.assertEqual(l.get("erreur"), "", l)
                self.assertGreater(l["poster"], 0)
                self.assertGreaterEqual(l["pret"], 2)
                self.assertGreater(l["fin"], l["debut"])
                self.assertGreater(l["largeur"], 0)
        self.assertEqual((lectures[pages[1]]["largeur"], lectures[pages[1]]["hauteur"]), (240, 320))

    def test_seconde_realisation_sans_decodage(self):
        self.assertEqual(self.premiere.returncode, 0, self.premiere.stderr)
        with open(self.journal) as f:
            self.assertEqual(len(f.read().splitlines()), 6)
        avant = self.etat_des_copies()
        os.remove(self.journal)
        r = self.realiser(self.photos, self.site)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertFalse(os.path.exists(self.journal), "un redimensionneur a été lancé")
        self.assertEqual(self.etat_des_copies(), avant)

    def etat_des_copies(self):
        etat = {}
        for racine, _, fichiers in os.walk(self.site):
            for n in fichiers:
                if n.upper().endswith((".JPG", ".MP4")):
                    st = os.stat(os.path.join(racine, n))
                    etat[os.path.join(racine, n)] = (st.st_ino, st.st_mtime_ns)
        return etat

    def test_video_illisible_ecartee_et_nommee(self):
        photos = os.path.join(self.dossier, "illisible")
        os.makedirs(photos)
        shutil.copy(os.path.join(PHOTOS, "foret.jpg"), os.path.join(photos, "foret.jpg"))
        with open(os.path.join(self.photos, "clip.mp4"), "rb") as f:
            debut = f.read(4096)
        with open(os.path.join(photos, "casse.mp4"), "wb") as f:
            f.write(debut)
        site = os.path.join(self.dossier, "site-illisible")
        r = self.realiser(photos, site)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("1 vidéo n'est pas dans le site : « casse.mp4 »", r.stderr)
        self.assertIn("1 photo sur 2 dans le site", r.stdout)
        restes = [n for racine, _, fichiers in os.walk(site) for n in fichiers if "CASSE" in n]
        self.assertEqual(restes, [])
        self.assertTrue(os.path.exists(os.path.join(site, "jpeg", "FORET.JPG")))


if __name__ == "__main__":
    unittest.main()
