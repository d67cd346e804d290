#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""galerion-cli tried as an attacker and as a careless user would: links planted in the site,
long and colliding names, photos taken out or damaged between runs, hostile names served to a
browser, concurrent runs, a killed run. Originals and files outside the site are compared byte
for byte before and after every case."""
import glob
import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

from dossiers_temporaires import dossier_temporaire
from serveurs_locaux import php_integre, serveur

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
CLI = os.path.join(PROGRAMME, "galerion-cli")
PHOTOS = os.path.join(SOURCES, "samples", "photos")
E2E = os.path.join(SOURCES, "tests", "e2e")
LINK_CHECK = os.path.join(E2E, "link_check.py")


def lancer(*arguments):
    return subprocess.run([CLI, *arguments], capture_output=True, text=True, timeout=300)


def empreintes(dossier):
    """Every file under a folder with the hash of its bytes (links not followed)."""
    vu = {}
    for racine, _, fichiers in os.walk(dossier):
        for f in fichiers:
            chemin = os.path.join(racine, f)
            if os.path.islink(chemin):
                vu[chemin] = "lien:" + os.readlink(chemin)
            else:
                with open(chemin, "rb") as g:
                    vu[chemin] = hashlib.sha256(g.read()).hexdigest()
    return vu


def verifier_liens(test, site):
    verif = subprocess.run([sys.executable, LINK_CHECK, site], capture_output=True, text=True)
    test.assertEqual(verif.returncode, 0, verif.stdout + verif.stderr)


class Base(unittest.TestCase):
    """A photo folder of three sample photos, a site folder and a folder outside both, whose
    contents must never change."""

    def setUp(self):
        self.dossier = dossier_temporaire(self.addCleanup)
        self.photos = os.path.join(self.dossier, "photos")
        self.site = os.path.join(self.dossier, "site")
        self.dehors = os.path.join(self.dossier, "dehors")
        for d in (self.photos, self.site, self.dehors):
            os.makedirs(d)
        for nom in ("aurore.jpg", "dunes.jpg", "phare.jpg"):
            shutil.copy(os.path.join(PHOTOS, nom), os.path.join(self.photos, nom))
        with open(os.path.join(self.dehors, "secret.txt"), "w") as f:
            f.write("à garder tel quel\n")

    def tearDown(self):
        self.assertEqual(empreintes(self.dehors), self.avant_dehors)
        for chemin, valeur in self.avant_photos.items():
            self.assertEqual(empreintes(self.photos).get(chemin), valeur, chemin)

    def figer(self):
        """What must not change: called once the case has laid out its photos."""
        self.avant_dehors = empreintes(self.dehors)
        self.avant_photos = empreintes(self.photos)

    def run_cli(self, *options):
        return lancer("--photos", self.photos, "--web", self.site, *options)


def caches_restants(site):
    """Hidden files of the site other than its record of the program's own files."""
    return [c for c in glob.glob(os.path.join(site, "**", ".*"), recursive=True)
            if os.path.relpath(c, site) != ".galerion-fichiers"]


class Durcissement(Base):
    def test_liens_plantes_a_chaque_sorte_de_nom(self):
        self.figer()
        original = os.path.join(self.photos, "aurore.jpg")
        secret = os.path.join(self.dehors, "secret.txt")
        noms = ["back.gif", "index.html", "son.wav", "diaporama.html", "diaporama.php", "tour.html",
                "titre.dat", "liste.dat", "page00.html", "page01.html", "frame1.html", "framep.html",
                "framec00.html", "jpeg/AURORE.html", "jpeg/AURORE.JPG", "mini/DUNES.JPG",
                "minia/PHARE.JPG"]
        for d in ("jpeg", "mini", "minia"):
            os.makedirs(os.path.join(self.site, d))
        for i, nom in enumerate(noms):
            os.symlink(original if i % 2 == 0 else secret, os.path.join(self.site, nom))
        # Not the program's: named and left alone, until the owner says to replace them.
        r = self.run_cli("--format", "les-deux", "--diaporama", "--son", "wav")
        self.assertEqual(r.returncode, 2, r.stderr)
        for nom in noms:
            self.assertIn("Fichier que Galerion n'a pas écrit : « %s »\n" % nom, r.stdout)
        for nom in noms:
            self.assertTrue(os.path.islink(os.path.join(self.site, nom)), nom)
        r = self.run_cli("--format", "les-deux", "--diaporama", "--son", "wav", "--remplacer")
        self.assertEqual(r.returncode, 0, r.stderr)
        for nom in noms:
            chemin = os.path.join(self.site, nom)
            self.assertFalse(os.path.islink(chemin), nom)
            self.assertTrue(os.path.isfile(chemin), nom)
        verifier_liens(self, self.site)

    def test_dossier_du_site_lien_vers_dehors(self):
        self.figer()
        os.symlink(self.dehors, os.path.join(self.site, "jpeg"))
        r = self.run_cli()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertFalse(os.path.islink(os.path.join(self.site, "jpeg")))

    def test_noms_longs(self):
        legal = "a" * 238 + ".jpg"       # its page name is 243 bytes: fine
        trop_long = "b" * 251 + ".jpg"   # its page name would be 256 bytes
        shutil.copy(os.path.join(PHOTOS, "foret.jpg"), os.path.join(self.photos, legal))
        shutil.copy(os.path.join(PHOTOS, "foret.jpg"), os.path.join(self.photos, trop_long))
        self.figer()
        r = self.run_cli("--format", "les-deux", "--diaporama")
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn(trop_long, r.stderr)
        self.assertIn("4 photos sur 5 dans le site", r.stdout)
        self.assertTrue(os.path.isfile(os.path.join(self.site, "jpeg", "A" * 238 + ".html")))
        with open(os.path.join(self.site, "liste.dat")) as f:
            self.assertEqual(len(f.read().splitlines()), 4)
        verifier_liens(self, self.site)

    def test_photo_otee_puis_nouvelle_realisation(self):
        self.figer()
        self.assertEqual(self.run_cli("--format", "les-deux", "--diaporama").returncode, 0)
        a_moi = os.path.join(self.site, "jpeg", "MA PHOTO.JPG")
        shutil.copy(os.path.join(PHOTOS, "lavande.JPG"), a_moi)
        os.remove(os.path.join(self.photos, "dunes.jpg"))
        del self.avant_photos[os.path.join(self.photos, "dunes.jpg")]
        r = self.run_cli("--format", "les-deux", "--diaporama")
        self.assertEqual(r.returncode, 0, r.stderr)
        for reste in ("jpeg/DUNES.JPG", "jpeg/DUNES.html", "mini/DUNES.JPG", "minia/DUNES.JPG"):
            self.assertFalse(os.path.exists(os.path.join(self.site, reste)), reste)
        self.assertTrue(os.path.isfile(a_moi))
        with open(os.path.join(self.site, "liste.dat")) as f:
            self.assertEqual(f.read().split(), ["AURORE.JPG", "PHARE.JPG"])
        with open(os.path.join(self.site, "titre.dat"), encoding="utf-8") as f:
            self.assertEqual(f.readline().strip(), "2")
        verifier_liens(self, self.site)

    def test_noms_qui_se_confondent(self):
        for nom in ("AURORE.JPG", "vue.1.jpg", "vue.2.jpg"):
            shutil.copy(os.path.join(PHOTOS, "lavande.JPG"), os.path.join(self.photos, nom))
        self.figer()
        r = self.run_cli("--format", "les-deux", "--diaporama")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("« AURORE.JPG » et « aurore.jpg »", r.stderr)
        self.assertIn("6 photos sur 6 dans le site", r.stdout)
        for nom in ("AURORE.JPG", "AURORE_2.JPG", "VUE.1.JPG", "VUE_2.2.JPG"):
            self.assertTrue(os.path.isfile(os.path.join(self.site, "jpeg", nom)), nom)
        with open(os.path.join(self.site, "liste.dat")) as f:
            self.assertEqual(len(set(f.read().split())), 6)
        verifier_liens(self, self.site)

    def test_copie_tronquee_refaite(self):
        self.figer()
        self.assertEqual(self.run_cli().returncode, 0)
        copie = os.path.join(self.site, "jpeg", "PHARE.JPG")
        with open(copie, "rb") as f:
            entiere = f.read()
        with open(copie, "r+b") as f:
            f.truncate(len(entiere) // 2)
        self.assertEqual(self.run_cli().returncode, 0)
        with open(copie, "rb") as f:
            refaite = f.read()
        self.assertTrue(refaite.endswith(b"\xff\xd9"))
        self.assertEqual(len(refaite), len(entiere))

    def test_photo_indechiffrable_absente_des_pages(self):
        with open(os.path.join(self.photos, "casse.jpg"), "wb") as f:
            f.write(b"\xff\xd8\xff\xe0\x00\x10JFIF\x00" + b"\x00" * 100)
        self.figer()
        r = self.run_cli("--format", "les-deux", "--diaporama")
        self.assertEqual(r.returncode, 1)
        self.assertIn("casse.jpg", r.stderr)
        for racine, _, fichiers in os.walk(self.site):
            for f in fichiers:
                if f.endswith((".html", ".dat")):
                    with open(os.path.join(racine, f), "rb") as g:
                        self.assertNotIn(b"CASSE", g.read(), f)
        verifier_liens(self, self.site)

    def test_fond_et_son_refuses(self):
        fifo = os.path.join(self.dossier, "tube.gif")
        os.mkfifo(fifo)
        self.figer()
        cas = [(["--fond", "/etc/passwd"], "n'est pas un fichier .gif"),
               (["--fond", fifo], "pas un fichier ordinaire"),
               (["--son", "wav", "--fichier-son", self.dehors], "c'est un dossier")]
        for options, attendu in cas:
            with self.subTest(options[-1]):
                r = self.run_cli(*options)
                self.assertEqual(r.returncode, 1)
                self.assertIn(attendu, r.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.site, "back.gif")))

    def test_echec_sans_rien_ecrire_ne_laisse_pas_de_dossier(self):
        self.figer()
        vide = os.path.join(self.dossier, "vide")
        os.makedirs(vide)
        nouveau = os.path.join(self.dossier, "nouveau", "site")
        r = lancer("--photos", vide, "--web", nouveau)
        self.assertEqual(r.returncode, 1)
        self.assertFalse(os.path.exists(os.path.join(self.dossier, "nouveau")))

    def test_realisations_simultanees(self):
        for i in range(6):
            shutil.copy(os.path.join(PHOTOS, "foret.jpg"), os.path.join(self.photos, f"f{i}.jpg"))
        self.figer()
        procs = [subprocess.Popen([CLI, "--photos", self.photos, "--web", self.site, "--format",
                                   "les-deux", "--diaporama"], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True) for _ in range(4)]
        sorties = [(p.wait(timeout=300), p.stderr.read()) for p in procs]
        reussies = [s for s in sorties if s[0] == 0]
        refusees = [s for s in sorties if s[0] != 0]
        self.assertGreaterEqual(len(reussies), 1, sorties)
        for code, texte in refusees:
            self.assertIn("Une autre réalisation est en train d'écrire", texte)
        verifier_liens(self, self.site)
        self.assertEqual(caches_restants(self.site), [])

    def test_cli_tue_ne_laisse_aucun_redimensionneur(self):
        for i in range(40):
            shutil.copy(os.path.join(PHOTOS, "foret.jpg"), os.path.join(self.photos, f"f{i:02}.jpg"))
        self.figer()
        proc = subprocess.Popen([CLI, "--photos", self.photos, "--web", self.site, "--format",
                                 "les-deux"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def redimensionneurs():
            trouves = []
            for pid in os.listdir("/proc"):
                if not pid.isdigit():
                    continue
                try:
                    with open(f"/proc/{pid}/cmdline", "rb") as f:
                        ligne = f.read()
                except OSError:
                    continue
                if b"cresizer" in ligne and self.site.encode() in ligne:
                    trouves.append(pid)
            return trouves

        limite = time.time() + 30
        while not redimensionneurs() and time.time() < limite:
            time.sleep(0.01)
        self.assertTrue(redimensionneurs(), "aucun redimensionneur vu")
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        limite = time.time() + 5
        while redimensionneurs() and time.time() < limite:
            time.sleep(0.05)
        self.assertEqual(redimensionneurs(), [])
        # The next run completes the site and leaves none of the killed run's temporaries.
        r = self.run_cli("--format", "les-deux")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(caches_restants(self.site), [])
        verifier_liens(self, self.site)


@unittest.skipUnless(shutil.which("php") and os.path.exists("/usr/bin/chromium")
                     and os.path.isdir(os.path.join(E2E, "node_modules", "playwright-core")),
                     "php, chromium ou playwright-core absent")
class NomsHostilesDansLeNavigateur(Base):
    def test_liste_dat_ne_devient_jamais_un_script(self):
        hostile = "<img src=x onerror=\"document.title='pirate'\">.jpg"
        shutil.copy(os.path.join(PHOTOS, "lavande.JPG"), os.path.join(self.photos, hostile))
        self.figer()
        r = self.run_cli("--format", "les-deux", "--diaporama")
        self.assertEqual(r.returncode, 0, r.stderr)
        with serveur(php_integre(self.site)) as base:
            with open(os.path.join(self.site, "liste.dat")) as f:
                numero = [l.strip() for l in f].index("%3CIMG%20SRC%3DX%20ONERROR%3D%22DOCUMENT.TITLE%3D%27PIRATE%27%22%3E.JPG")
            for page in ("liste.dat", "titre.dat", f"diaporama.php?id={numero}"):
                with self.subTest(page):
                    # Only the page itself: "^" excludes every link from the visit.
                    v = subprocess.run(["node", os.path.join(E2E, "visite.mjs"), base, "^", page],
                                       capture_output=True, text=True, timeout=120, cwd=E2E)
                    self.assertEqual(v.returncode, 0, v.stderr)
                    visite = json.loads(v.stdout)
                    self.assertEqual(visite["problemes"], [])
                    (vu,) = visite["pages"].values()
                    self.assertNotIn("PIRATE", vu["textes"][0].upper())  # the document's title
            # The slideshow still shows the hostile photo (its image loaded: no problem above)
            # with its caption.
            self.assertIn("Champs de lavande", "\n".join(vu["textes"]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
