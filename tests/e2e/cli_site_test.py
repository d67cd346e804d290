#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end checks of galerion-cli with the real resizer: whole sites made from the sample
photos, and the bad inputs a user meets (clear French message, nothing lost)."""
import os
import shutil
import stat
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dossiers_temporaires import dossier_passager, dossier_temporaire  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
CLI = os.path.join(PROGRAMME, "galerion-cli")
PHOTOS = os.path.join(SOURCES, "samples", "photos")
LINK_CHECK = os.path.join(SOURCES, "tests", "e2e", "link_check.py")


def lancer(*arguments, programme=CLI):
    return subprocess.run([programme, *arguments], capture_output=True, text=True, timeout=300)


def taille_jpeg(chemin):
    """Width and height from the SOF segment."""
    with open(chemin, "rb") as f:
        donnees = f.read()
    i = 2
    while i + 9 < len(donnees):
        marqueur, longueur = donnees[i + 1], struct.unpack(">H", donnees[i + 2:i + 4])[0]
        if 0xC0 <= marqueur <= 0xCF and marqueur not in (0xC4, 0xC8, 0xCC):
            hauteur, largeur = struct.unpack(">HH", donnees[i + 5:i + 9])
            return largeur, hauteur
        i += 2 + longueur
    raise ValueError(chemin)


class SitesDesPhotosExemple(unittest.TestCase):
    def test_chaque_format_donne_un_site_complet(self):
        cas = [
            ("sans-cadre", ["--format", "sans-cadre"], ["page00.html", "page01.html", "page02.html"], "mini", 160),
            ("cadres", ["--format", "cadres", "--son", "wav"], ["index.html", "framep.html", "frame1.html", "son.wav"], "minia", 120),
            ("les-deux", ["--format", "les-deux", "--diaporama", "--son", "mp3", "--miniatures", "5"],
             ["index.html", "page00.html", "framec02.html", "diaporama.php", "liste.dat"], "minia", 120),
        ]
        for nom, options, pages, dossier_miniatures, largeur in cas:
            with self.subTest(nom), dossier_passager() as site:
                r = lancer("--photos", PHOTOS, "--web", site, *options)
                self.assertEqual(r.returncode, 0, r.stderr)
                for page in pages:
                    self.assertTrue(os.path.isfile(os.path.join(site, page)), page)
                copies = sorted(os.listdir(os.path.join(site, "jpeg")))
                images = [c for c in copies if not c.endswith(".html")]
                self.assertEqual(len(images), 12, copies)
                for image in images:
                    l, h = taille_jpeg(os.path.join(site, "jpeg", image))
                    self.assertEqual(l, 640, image)
                    l, h = taille_jpeg(os.path.join(site, dossier_miniatures, image))
                    self.assertEqual(l, largeur, image)
                # The two portraits stored sideways come out upright.
                l, h = taille_jpeg(os.path.join(site, "jpeg", "PHARE.JPG"))
                self.assertGreater(h, l)
                if os.path.exists(LINK_CHECK):
                    verif = subprocess.run([sys.executable, LINK_CHECK, site], capture_output=True, text=True)
                    self.assertEqual(verif.returncode, 0, verif.stdout + verif.stderr)

    def test_page_photo_avec_titre_accents_et_hors_latin1(self):
        with dossier_passager() as site:
            r = lancer("--photos", PHOTOS, "--web", site, "--format", "sans-cadre")
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(site, "jpeg", "MONT FUJI.html"), "rb") as f:
                page = f.read()
            self.assertTrue(page.endswith(b"\r\n"))
            self.assertIn("Fête €100 — “Mont Fuji” 富士山".encode("utf-8"), page)
            with open(os.path.join(site, "jpeg", "VILLE.html"), "rb") as f:
                self.assertIn("Quais &amp; reflets &lt;dorés&gt; &quot;en soirée&quot;".encode("utf-8"), f.read())

    def test_seconde_realisation_identique(self):
        with dossier_passager() as site:
            self.assertEqual(lancer("--photos", PHOTOS, "--web", site, "--format", "les-deux").returncode, 0)
            avant = {}
            for racine, _, fichiers in os.walk(site):
                for f in fichiers:
                    with open(os.path.join(racine, f), "rb") as g:
                        avant[os.path.join(racine, f)] = g.read()
            self.assertEqual(lancer("--photos", PHOTOS, "--web", site, "--format", "les-deux").returncode, 0)
            for chemin, contenu in avant.items():
                with open(chemin, "rb") as g:
                    self.assertEqual(g.read(), contenu, chemin)


class MauvaisesEntrees(unittest.TestCase):
    def setUp(self):
        self.dossier = dossier_temporaire(self.addCleanup)
        self.photos = os.path.join(self.dossier, "photos")
        os.makedirs(self.photos)
        shutil.copy(os.path.join(PHOTOS, "dunes.jpg"), os.path.join(self.photos, "dunes.jpg"))

    def copie_programme(self, sans):
        copie = os.path.join(self.dossier, "programme")
        shutil.copytree(PROGRAMME, copie)
        os.remove(os.path.join(copie, sans))
        return os.path.join(copie, "galerion-cli")

    def test_cas(self):
        def photo_fausse():
            with open(os.path.join(self.photos, "pas une photo.jpg"), "w") as f:
                f.write("ceci n'est pas un JPEG")
            return os.path.join(self.dossier, "site"), CLI, "pas une photo.jpg"

        def photo_tronquee():
            with open(os.path.join(PHOTOS, "foret.jpg"), "rb") as f:
                debut = f.read(3000)
            with open(os.path.join(self.photos, "tronquee.jpg"), "wb") as f:
                f.write(debut)
            return os.path.join(self.dossier, "site"), CLI, "tronquee.jpg"

        def fichier_a_la_place_du_site():
            chemin = os.path.join(self.dossier, "fichier")
            open(chemin, "w").close()
            return chemin, CLI, "fichier"

        def sans_photo():
            os.remove(os.path.join(self.photos, "dunes.jpg"))
            return os.path.join(self.dossier, "site"), CLI, "aucune photo"

        def modele_absent():
            return (os.path.join(self.dossier, "site"), self.copie_programme("back/modele.gif"),
                    "modele.gif")

        def redimensionneur_absent():
            return os.path.join(self.dossier, "site"), self.copie_programme("cresizer"), "cresizer"

        cas = [
            ("photo qui n'est pas un JPEG", photo_fausse, True),
            ("photo tronquée", photo_tronquee, True),
            ("un fichier à la place du dossier du site", fichier_a_la_place_du_site, False),
            ("dossier sans photo", sans_photo, False),
            ("modèle absent du programme", modele_absent, False),
            ("redimensionneur absent", redimensionneur_absent, False),
        ]
        for nom, preparer, pages_ecrites in cas:
            with self.subTest(nom):
                self.tearDown()
                self.setUp()
                site, cli, attendu = preparer()
                r = lancer("--photos", self.photos, "--web", site, programme=cli)
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(attendu, r.stderr)
                if pages_ecrites:
                    # The run carries on: every page is written, the good photo is resized.
                    self.assertTrue(os.path.isfile(os.path.join(site, "framep.html")))
                    self.assertTrue(os.path.isfile(os.path.join(site, "jpeg", "DUNES.JPG")))
                for f in os.listdir(self.photos):
                    self.assertTrue(os.path.isfile(os.path.join(self.photos, f)))

    def test_noms_difficiles(self):
        noms = ["un blanc.jpg", "guillemets \"x\" 'y'.jpg", "dollar $HOME.jpg", "`date`.jpg",
                "accentué é à.jpg", "富士.jpg", "a&b<c>.JPEG"]
        for nom in noms:
            shutil.copy(os.path.join(PHOTOS, "dunes.jpg"), os.path.join(self.photos, nom))
        site = os.path.join(self.dossier, "site")
        r = lancer("--photos", self.photos, "--web", site, "--format", "les-deux", "--diaporama")
        self.assertEqual(r.returncode, 0, r.stderr)
        copies = os.listdir(os.path.join(site, "jpeg"))
        for nom in noms:
            base, ext = nom.split(".", 1)
            self.assertIn(base.upper() + "." + ext.upper(), copies)
        self.assertFalse(os.path.exists(os.path.join(self.photos, "..", "HOME")))
        if os.path.exists(LINK_CHECK):
            verif = subprocess.run([sys.executable, LINK_CHECK, site], capture_output=True, text=True)
            self.assertEqual(verif.returncode, 0, verif.stdout + verif.stderr)

    def test_copies_jamais_dans_le_dossier_des_photos(self):
        # Photos in SITE/jpeg would be replaced by their own 640-pixel copies.
        site = os.path.join(self.dossier, "site")
        os.makedirs(os.path.join(site, "jpeg"))
        shutil.copy(os.path.join(PHOTOS, "dunes.jpg"), os.path.join(site, "jpeg", "DUNES.JPG"))
        with open(os.path.join(site, "jpeg", "DUNES.JPG"), "rb") as f:
            original = f.read()
        r = lancer("--photos", os.path.join(site, "jpeg"), "--web", site)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("originaux seraient remplacés", r.stderr)
        with open(os.path.join(site, "jpeg", "DUNES.JPG"), "rb") as f:
            self.assertEqual(f.read(), original)


class LigneDeCommande(unittest.TestCase):
    """What a user of the command line meets: the owner's files, usage errors, the output."""

    def setUp(self):
        self.dossier = dossier_temporaire(self.addCleanup)
        self.photos = os.path.join(self.dossier, "photos")
        os.makedirs(self.photos)
        shutil.copy(os.path.join(PHOTOS, "dunes.jpg"), os.path.join(self.photos, "dunes.jpg"))
        self.site = os.path.join(self.dossier, "site")

    def contenu(self, dossier):
        """Every file under a folder with its bytes."""
        fichiers = {}
        for racine, _, noms in os.walk(dossier):
            for nom in noms:
                chemin = os.path.join(racine, nom)
                with open(chemin, "rb") as f:
                    fichiers[os.path.relpath(chemin, dossier)] = f.read()
        return fichiers

    def test_fichiers_du_proprietaire_remplaces_seulement_avec_remplacer(self):
        os.makedirs(self.site)
        for nom, texte in (("index.html", b"mon index"), ("notes.txt", b"mes notes")):
            with open(os.path.join(self.site, nom), "wb") as f:
                f.write(texte)
        avant = self.contenu(self.site)
        r = lancer("--photos", self.photos, "--web", self.site)
        self.assertEqual(r.returncode, 2, r.stderr)
        self.assertIn("« index.html »", r.stderr)
        self.assertIn("--remplacer", r.stderr)
        self.assertNotIn("notes.txt", r.stderr)
        self.assertEqual(self.contenu(self.site), avant)

        r = lancer("--photos", self.photos, "--web", self.site, "--remplacer")
        self.assertEqual(r.returncode, 0, r.stderr)
        apres = self.contenu(self.site)
        self.assertNotEqual(apres["index.html"], b"mon index")
        self.assertEqual(apres["notes.txt"], b"mes notes")

        # Its own site now, with its videos folder: nothing to agree to.
        os.makedirs(os.path.join(self.site, "videos"))
        r = lancer("--photos", self.photos, "--web", self.site)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_le_dossier_des_photos_n_est_jamais_le_site(self):
        os.makedirs(os.path.join(self.photos, "2024"))
        cas = [
            ("le dossier des photos", self.photos, "est le dossier des photos"),
            ("un dossier dedans", os.path.join(self.photos, "2024"), "à l'intérieur du dossier des photos"),
            ("un dossier dedans à créer", os.path.join(self.photos, "site", "neuf"),
             "à l'intérieur du dossier des photos"),
        ]
        avant = self.contenu(self.photos)
        for nom, site, attendu in cas:
            with self.subTest(nom):
                r = lancer("--photos", self.photos, "--web", site)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(attendu, r.stderr)
                self.assertEqual(self.contenu(self.photos), avant)
                self.assertEqual(sorted(os.listdir(self.photos)), ["2024", "dunes.jpg"])

    def test_erreurs_d_utilisation_et_version(self):
        cas = [
            (["--format", "cadre"], 2, "valeurs possibles : cadres, sans-cadre, les-deux ou adaptatif"),
            (["--miniatures", "99"], 2, "un nombre entier de 4 à 32"),
            (["--son", "ogg"], 2, "aucun, wav, mp3 ou mid"),
            (["--duree", "1"], 2, "de 2 à 60"),
            (["--couleur-fond", "C0C0CZ"], 2, "RRGGBB"),
            (["--taille-titre", "9"], 2, "de 1 à 7"),
            (["--inconnue"], 2, "option inconnue « --inconnue »"),
        ]
        for options, code, attendu in cas:
            with self.subTest(" ".join(options)):
                r = lancer("--photos", self.photos, "--web", self.site, *options)
                self.assertEqual(r.returncode, code, r.stderr)
                self.assertIn(attendu, r.stderr)
                self.assertFalse(os.path.exists(self.site))
        r = lancer("--photos", os.path.join(self.dossier, "absent"), "--web", self.site)
        self.assertEqual(r.returncode, 2)
        self.assertIn("n'existe pas", r.stderr)
        self.assertFalse(os.path.exists(self.site))
        r = lancer("--version")
        self.assertEqual(r.returncode, 0)
        self.assertRegex(r.stdout, r"^galerion-cli \d+\.\d+\.\d+\n")
        self.assertIn("GPL-3.0-or-later", r.stdout)

    def test_avancement_messages_et_bilan(self):
        # A caption sidecar that the XMP library refuses: its English message never shows.
        with open(os.path.join(self.photos, "dunes.jpg.xmp"), "w") as f:
            f.write('<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF '
                    'xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description '
                    'rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>a</dc:title>'
                    '<dc:title>b</dc:title></rdf:Description></rdf:RDF></x:xmpmeta>')
        r = lancer("--photos", self.photos, "--web", self.site, "--format", "sans-cadre")
        self.assertEqual(r.returncode, 0, r.stderr)
        # The account on standard output, the progress on standard error, without the steps.
        self.assertIn("1 photo sur 1 dans le site.", r.stdout)
        self.assertIn("Merci de votre patience", r.stdout)
        self.assertIn("photos terminées : 1 sur 1", r.stderr)
        self.assertNotIn("création miniature", r.stderr)
        self.assertNotIn("Duplicate", r.stderr + r.stdout)
        r = lancer("--photos", self.photos, "--web", self.site, "--format", "sans-cadre", "--detail")
        self.assertIn("création miniature", r.stderr)

        # On a terminal: one line redrawn in place.
        import pty
        maitre, esclave = pty.openpty()
        p = subprocess.Popen([CLI, "--photos", self.photos, "--web", self.site, "--format", "sans-cadre"],
                             stdout=subprocess.PIPE, stderr=esclave)
        os.close(esclave)
        terminal = b""
        while True:
            try:
                bloc = os.read(maitre, 4096)
            except OSError:
                break
            if not bloc:
                break
            terminal += bloc
        sortie = p.communicate(timeout=120)[0].decode()
        os.close(maitre)
        self.assertEqual(p.returncode, 0)
        texte = terminal.decode()
        self.assertIn("\r\x1b[K[##############################] 100 %  photos terminées : 1 sur 1", texte)
        self.assertNotIn("création", texte)
        self.assertNotIn("Avancement :", texte)
        self.assertIn("1 photo sur 1 dans le site.", sortie)


if __name__ == "__main__":
    unittest.main(verbosity=2)
