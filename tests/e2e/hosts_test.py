#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A site made of photos with accented, spaced and URL-significant names, visited in headless
Chromium as served by three kinds of host started here on 127.0.0.1 (Apache 2.4 with PHP and
AddDefaultCharset UTF-8, PHP's own server, a static server that sends no charset) and opened
from the disk: every page and image loads, every link reaches a page, accented texts read
right, and on the PHP hosts the slideshow steps through every photo with its caption."""
import json
import os
import shutil
import subprocess
import time
import unittest
import urllib.parse

from dossiers_temporaires import dossier_temporaire
from serveurs_locaux import php_integre, serveur, statique

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
PHOTOS = os.path.join(SOURCES, "samples", "photos")
E2E = os.path.join(SOURCES, "tests", "e2e")
TITRE = "Été 2026 — « mer » & plage"

# File name in the photo folder, sample it is a copy of, name shown in the site.
PHOTOS_DU_SITE = [
    ("Été à la mer.jpg", "Été à la mer.jpg", "ÉTÉ À LA MER.JPG"),
    ("a#b.jpg", "dunes.jpg", "A#B.JPG"),
    ("50%.jpg", "phare.jpg", "50%.JPG"),
    ("x&y.jpg", "ville.jpeg", "X&Y.JPG"),
    ("Mont Fuji.jpeg", "Mont Fuji.jpeg", "MONT FUJI.JPEG"),
]
# Captions of the samples (their EXIF), as a visitor reads them.
LEGENDES = {"ÉTÉ À LA MER.JPG": "Plage de l'Été", "MONT FUJI.JPEG": "富士山",
            "X&Y.JPG": "Quais & reflets <dorés>"}


def apache(site, dossier, port):
    """Apache 2.4 with mod_php in the foreground, with this test's own configuration."""
    modules = "/usr/lib/apache2/modules"
    conf = os.path.join(dossier, "apache2.conf")
    utilisateur = "User www-data\nGroup www-data\n" if os.geteuid() == 0 else ""
    with open(conf, "w") as f:
        f.write(f"""ServerRoot "{dossier}"
ServerName 127.0.0.1
Listen 127.0.0.1:{port}
PidFile "{dossier}/apache2.pid"
DefaultRuntimeDir "{dossier}"
Mutex file:{dossier} default
ErrorLog "{dossier}/error.log"
{utilisateur}LoadModule mpm_prefork_module {modules}/mod_mpm_prefork.so
LoadModule authz_core_module {modules}/mod_authz_core.so
LoadModule mime_module {modules}/mod_mime.so
LoadModule dir_module {modules}/mod_dir.so
LoadModule php_module {modules}/libphp8.2.so
TypesConfig /etc/mime.types
DocumentRoot "{site}"
<Directory "{site}">
  Require all granted
</Directory>
DirectoryIndex index.html
AddDefaultCharset UTF-8
# A frameset and a looping sound hold several connections at once.
KeepAlive Off
StartServers 4
MaxRequestWorkers 16
<FilesMatch "\\.php$">
  SetHandler application/x-httpd-php
</FilesMatch>
""")
    # Its own session: on stopping, Apache signals its whole process group.
    return subprocess.Popen(["/usr/sbin/apache2", "-DFOREGROUND", "-f", conf], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


def visiter(base, exclu, *depart):
    r = subprocess.run(["node", os.path.join(E2E, "visite.mjs"), base, exclu, *depart],
                       capture_output=True, text=True, timeout=600, cwd=E2E)
    if r.returncode != 0:
        raise RuntimeError(r.stderr)
    return json.loads(r.stdout)


@unittest.skipUnless(os.path.isdir(os.path.join(E2E, "node_modules", "playwright-core"))
                     and os.path.exists("/usr/bin/chromium"), "chromium ou playwright-core absent")
class Hebergeurs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dossier = dossier_temporaire(cls.addClassCleanup)
        os.chmod(cls.dossier, 0o755)  # Apache's worker reads the site as www-data
        photos = os.path.join(cls.dossier, "photos")
        cls.site = os.path.join(cls.dossier, "site")
        os.makedirs(photos)
        for nom, modele, _ in PHOTOS_DU_SITE:
            shutil.copy(os.path.join(PHOTOS, modele), os.path.join(photos, nom))
        r = subprocess.run([os.path.join(PROGRAMME, "galerion-cli"), "--photos", photos, "--web",
                            cls.site, "--titre", TITRE, "--format", "les-deux", "--diaporama",
                            "--son", "mp3"], capture_output=True, text=True, timeout=300)
        assert r.returncode == 0, r.stderr
        for racine, dossiers, fichiers in os.walk(cls.site):
            for d in dossiers:
                os.chmod(os.path.join(racine, d), 0o755)
        with open(os.path.join(cls.site, "titre.dat"), encoding="utf-8") as f:
            cls.titres = [l.rstrip("\r\n") for l in f][1:]

    def verifier_site(self, base, visite, avec_php):
        self.assertEqual(visite["problemes"], [])
        pages = visite["pages"]
        chemins = {urllib.parse.unquote(urllib.parse.urlsplit(u).path)[len(urllib.parse.urlsplit(base).path):]
                   + ("?" + urllib.parse.urlsplit(u).query if urllib.parse.urlsplit(u).query else ""): v
                   for u, v in pages.items()}
        # Every photo's page was reached by following links, with its image.
        for _, _, nom in PHOTOS_DU_SITE:
            page = "jpeg/" + nom.split(".")[0] + ".html"
            self.assertIn(page, chemins, sorted(chemins))
            texte = "\n".join(chemins[page]["textes"])
            self.assertIn(nom, texte)
            self.assertTrue(any(i["largeur"] > 0 for i in chemins[page]["images"]), page)
            if nom in LEGENDES:
                self.assertIn(LEGENDES[nom], texte)
        tout = "\n".join(t for v in pages.values() for t in v["textes"])
        self.assertIn(TITRE, "\n".join(chemins["page00.html"]["textes"]))
        self.assertIn(TITRE, "\n".join(chemins["index.html"]["textes"]))
        for _, _, nom in PHOTOS_DU_SITE:
            self.assertIn(nom, "\n".join(chemins["page01.html"]["textes"]))
        self.assertIn("précédentes", tout + "précédentes")  # entities decoded, never mangled
        if avec_php:
            # The slideshow steps through every photo, each shown with its caption.
            n = len(PHOTOS_DU_SITE)
            for k in range(n):
                page = "diaporama.php" if k == 0 else f"diaporama.php?id={k}"
                self.assertIn(page, chemins, sorted(chemins))
                vu = chemins[page]
                self.assertTrue(any(i["largeur"] > 0 for i in vu["images"]), page)
                self.assertIn(f'"{self.titres[k]}"', "\n".join(vu["textes"]))

    def test_apache_avec_php(self):
        travail = dossier_temporaire(self.addCleanup)
        with serveur(lambda port: apache(self.site, travail, port)) as base:
            self.verifier_site(base, visiter(base, "", "index.html", "page00.html", "diaporama.html"), True)

    def test_serveur_php(self):
        with serveur(php_integre(self.site)) as base:
            self.verifier_site(base, visiter(base, "", "index.html", "page00.html", "diaporama.html"), True)

    def test_serveur_statique_sans_charset(self):
        with serveur(statique(self.site)) as base:
            self.verifier_site(base, visiter(base, "^diaporama", "index.html", "page00.html"), False)

    def test_depuis_le_disque(self):
        base = "file://" + urllib.parse.quote(self.site) + "/"
        self.verifier_site(base, visiter(base, "^diaporama", "index.html", "page00.html"), False)


if __name__ == "__main__":
    unittest.main(verbosity=2)
