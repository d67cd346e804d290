#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Publishing with galerion-cli against real servers started here: vsftpd (plain FTP and
explicit TLS with a self-signed certificate) and OpenSSH's sshd (SFTP, host key and user key
made here). What arrives is compared with the site, the servers' own logs say what was sent,
and the failures a user meets give a clear French message and a non-zero exit. A relay of the
tests' own (relais_coupures.py) puts cut transfers and a vanishing host in the way."""
import filecmp
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import relais_coupures as rc  # noqa: E402
import serveurs_locaux as sl  # noqa: E402
import serveurs_publication as sp  # noqa: E402
from dossiers_temporaires import dossier_temporaire  # noqa: E402

PROGRAMME = os.environ["GALERION_PROGRAM_DIR"]
SOURCES = os.environ["GALERION_SOURCE_DIR"]
CLI = os.path.join(PROGRAMME, "galerion-cli")
PHOTOS = os.path.join(SOURCES, "samples", "photos")
TEMPORAIRE = ".galerion-envoi-"

serveurs = None
racine = None


def setUpModule():
    global serveurs, racine
    racine = dossier_temporaire(unittest.addModuleCleanup, "galerion-publication-")
    serveurs = sp.Serveurs(racine)


def tearDownModule():
    if serveurs is not None:
        serveurs.arreter()


def noms(dossier):
    """Relative paths under dossier, read without opening anything (files come and go)."""
    return [os.path.relpath(os.path.join(b, n), dossier)
            for b, _, fichiers in os.walk(dossier) for n in fichiers]


def arbre(dossier):
    """Relative path -> bytes of every file under dossier, but the site's record of the
    program's own files, which stays home."""
    contenu = {}
    for base, _, fichiers in os.walk(dossier):
        for nom in fichiers:
            chemin = os.path.join(base, nom)
            relatif = os.path.relpath(chemin, dossier)
            if relatif == ".galerion-fichiers":
                continue
            with open(chemin, "rb") as f:
                contenu[relatif] = f.read()
    return contenu


class Client:
    """A user of the program: own HOME (keys, known_hosts, .netrc) and state folder."""

    def __init__(self, dossier, cle_utilisateur=True):
        self.home = os.path.join(dossier, "home")
        self.ssh = os.path.join(self.home, ".ssh")
        os.makedirs(self.ssh, mode=0o700)
        self.etat = os.path.join(dossier, "etat")
        self.cle_publique = None
        if cle_utilisateur:
            cle = os.path.join(self.ssh, "id_ed25519")
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", cle], check=True)
            with open(cle + ".pub") as f:
                self.cle_publique = f.read()

    def publier(self, site, adresse, *options, mot_de_passe=None, attendre=True):
        env = {k: v for k, v in os.environ.items() if k not in ("GALERION_MOT_DE_PASSE", "SSH_AUTH_SOCK")}
        env.update(HOME=self.home, XDG_STATE_HOME=self.etat)
        if mot_de_passe is not None:
            env["GALERION_MOT_DE_PASSE"] = mot_de_passe
        commande = [CLI, "--web", site, "--publier", adresse, *options]
        if not attendre:
            return subprocess.Popen(commande, env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                    start_new_session=True)
        return subprocess.run(commande, env=env, capture_output=True, text=True, timeout=300,
                              stdin=subprocess.DEVNULL, start_new_session=True)

    def connaitre_hote(self, ligne):
        with open(os.path.join(self.ssh, "known_hosts"), "a") as f:
            f.write(ligne + "\n")


def faire_site(dossier, photos=None):
    r = subprocess.run([CLI, "--photos", photos or PHOTOS, "--web", dossier, "--format", "les-deux",
                        "--diaporama"], capture_output=True, text=True, timeout=300)
    assert r.returncode == 0, r.stderr
    return dossier


class Publication(unittest.TestCase):
    """The same story on each protocol: first publication, nothing changed, one photo
    changed, one photo deleted beside a file placed on the server by hand."""

    def preparer(self, protocole):
        d = dossier_temporaire(self.addCleanup, protocole + "-", dans=racine)
        os.chmod(d, 0o755)
        client = Client(d)
        servi = serveurs.dossier_servi(os.path.relpath(d, racine) + "-serveur")
        mot_de_passe = serveurs.mot_de_passe
        if protocole == "sftp":
            port, journal = serveurs.demarrer_sshd([client.cle_publique])
            _, ligne = serveurs.cle_hote()
            client.connaitre_hote("[127.0.0.1]:%d %s" % (port, ligne))
            adresse = "sftp://%s@127.0.0.1:%d%s/album/" % (sp.UTILISATEUR, port, servi)
            envois = sp.envois_sftp
            mot_de_passe = None  # the user's ed25519 key logs in
            options = []
        else:
            port, journal = serveurs.demarrer_vsftpd(servi, tls=protocole == "ftps")
            adresse = "%s://%s@127.0.0.1:%d/album/" % (protocole, sp.UTILISATEUR, port)
            envois = sp.envois_vsftpd
            options = ["--certificat", serveurs.certificat()[0]] if protocole == "ftps" else []
        return d, client, os.path.join(servi, "album"), adresse, journal, envois, mot_de_passe, options

    def histoire(self, protocole):
        d, client, distant, adresse, journal, envois, mdp, options = self.preparer(protocole)
        photos = os.path.join(d, "photos")
        shutil.copytree(PHOTOS, photos)
        site = faire_site(os.path.join(d, "site"), photos)

        r = client.publier(site, adresse, *options, mot_de_passe=mdp)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(arbre(distant), arbre(site))
        self.assertEqual(len(envois(journal)), len(arbre(site)))
        if protocole == "ftp":
            self.assertIn("circulent en clair", r.stderr)
        else:
            self.assertNotIn("circulent en clair", r.stderr)

        # Nothing changed: nothing goes, even after the pages were written again.
        faire_site(site, photos)
        avant = len(envois(journal))
        r = client.publier(site, adresse, *options, mot_de_passe=mdp)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("rien à envoyer", r.stderr)
        self.assertEqual(envois(journal)[avant:], [])

        # One photo changed: only the files made from it go.
        ancien = arbre(site)
        subprocess.run(["jpegtran", "-rotate", "180", "-copy", "all", "-outfile",
                        os.path.join(photos, "phare.jpg"), os.path.join(PHOTOS, "phare.jpg")],
                       check=True)
        faire_site(site, photos)
        changes = sorted(n for n, c in arbre(site).items() if ancien.get(n) != c)
        self.assertTrue(changes)
        self.assertTrue(all("PHARE" in n for n in changes), changes)
        avant = len(envois(journal))
        r = client.publier(site, adresse, *options, mot_de_passe=mdp)
        self.assertEqual(r.returncode, 0, r.stderr)
        envoyes = sorted(os.path.relpath(p, distant).replace(TEMPORAIRE, "")
                         for p in envois(journal)[avant:])
        self.assertEqual(envoyes, changes)
        self.assertEqual(arbre(distant), arbre(site))

        # A deleted photo's files go from the server; a file put there by hand stays.
        with open(os.path.join(distant, "perso.txt"), "w") as f:
            f.write("à moi")
        shutil.chown(os.path.join(distant, "perso.txt"), sp.UTILISATEUR, sp.UTILISATEUR)
        supprimes = [n for n in arbre(site) if "DUNES" in n]
        self.assertGreaterEqual(len(supprimes), 3)
        for n in supprimes:
            os.remove(os.path.join(site, n))
        r = client.publier(site, adresse, *options, mot_de_passe=mdp)
        self.assertEqual(r.returncode, 0, r.stderr)
        attendu = arbre(site)
        attendu["perso.txt"] = "à moi".encode()
        self.assertEqual(arbre(distant), attendu)

        # The password is nowhere in what the program wrote.
        if mdp:
            for base, _, fichiers in os.walk(client.etat):
                for nom in fichiers:
                    with open(os.path.join(base, nom), "rb") as f:
                        self.assertNotIn(mdp.encode(), f.read())

    def test_sftp(self):
        self.histoire("sftp")

    def test_ftp(self):
        self.histoire("ftp")

    def test_ftps(self):
        self.histoire("ftps")


class Interruption(unittest.TestCase):
    def test_publication_tuee_puis_completee(self):
        for protocole in ("sftp", "ftp"):
            with self.subTest(protocole):
                d, client, distant, adresse, journal, _, mdp, options = \
                    Publication.preparer(self, protocole)
                site = faire_site(os.path.join(d, "site"))
                # Slowed down so that the kill falls in the middle of the sending.
                p = client.publier(site, adresse, "--limite-debit", "100", mot_de_passe=mdp,
                                   attendre=False)
                debut = time.monotonic()
                while time.monotonic() - debut < 60:
                    arrives = [n for n in noms(distant) if TEMPORAIRE not in n]
                    if len(arrives) >= 5:
                        break
                    time.sleep(0.05)
                os.killpg(p.pid, signal.SIGKILL)
                p.communicate()
                local = arbre(site)
                sur_serveur = arbre(distant)
                finals = [n for n in sur_serveur if TEMPORAIRE not in n]
                self.assertGreaterEqual(len(finals), 5)
                self.assertLess(len(finals), len(local), "tué trop tard")
                for n in finals:
                    self.assertEqual(sur_serveur[n], local[n], n)
                # Images go first: no page arrived before all its images.
                if any(n.endswith(".html") for n in finals):
                    images = [n for n in local if n.lower().endswith((".jpg", ".jpeg", ".gif"))]
                    self.assertTrue(all(i in finals for i in images))

                r = client.publier(site, adresse, mot_de_passe=mdp)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(arbre(distant), local)


class Refus(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dossier = dossier_temporaire(cls.addClassCleanup, "refus-", dans=racine)
        os.chmod(cls.dossier, 0o755)
        cls.site = faire_site(os.path.join(cls.dossier, "site"))
        cls.client = Client(os.path.join(cls.dossier, "client"))
        cls.servi = serveurs.dossier_servi("refus-serveur")
        cls.port_ssh, _ = serveurs.demarrer_sshd([cls.client.cle_publique])
        cls.port_ftps, _ = serveurs.demarrer_vsftpd(cls.servi, tls=True)
        cls.port_ftp, _ = serveurs.demarrer_vsftpd(cls.servi)

    def adresse_sftp(self, sous_dossier):
        return "sftp://%s@127.0.0.1:%d%s/%s/" % (sp.UTILISATEUR, self.port_ssh, self.servi,
                                                 sous_dossier)

    def nouveau_client(self, nom, cle=False):
        return Client(os.path.join(self.dossier, nom), cle_utilisateur=cle)

    def test_mauvais_mot_de_passe(self):
        faux = "pas-le-bon-mot-de-passe-42"
        cas = [
            ("ftp", "ftp://%s@127.0.0.1:%d/x/" % (sp.UTILISATEUR, self.port_ftp)),
            ("sftp", None),
        ]
        for nom, adresse in cas:
            with self.subTest(nom):
                client = self.nouveau_client("mdp-" + nom)
                if adresse is None:
                    _, ligne = serveurs.cle_hote()
                    client.connaitre_hote("[127.0.0.1]:%d %s" % (self.port_ssh, ligne))
                    adresse = self.adresse_sftp("mdp")
                r = client.publier(self.site, adresse, mot_de_passe=faux)
                self.assertEqual(r.returncode, 1)
                self.assertIn("a refusé l'utilisateur « galerion-essai » ou son mot de passe",
                              r.stderr)
                self.assertNotIn(faux, r.stderr + r.stdout)

    def test_refus_definitif_sans_nouvel_essai(self):
        """Measured: a refusal ends the publication at once, after one try."""
        lecture_seule = os.path.join(self.servi, "lecture-seule")
        os.makedirs(lecture_seule, mode=0o755, exist_ok=True)  # root's: the user cannot write
        cas = [
            ("ftps mot de passe", "ftps://%s@127.0.0.1:%d/x/" % (sp.UTILISATEUR, self.port_ftps),
             "pas-le-bon-mot-de-passe", "a refusé l'utilisateur « galerion-essai »"),
            ("ftps lecture seule",
             "ftps://%s@127.0.0.1:%d/lecture-seule/" % (sp.UTILISATEUR, self.port_ftps),
             serveurs.mot_de_passe, "le serveur refuse l'opération (permission refusée)"),
            ("sftp lecture seule", self.adresse_sftp("lecture-seule"), None,
             "le serveur refuse l'opération (permission refusée)"),
        ]
        _, ligne = serveurs.cle_hote()
        self.client.connaitre_hote("[127.0.0.1]:%d %s" % (self.port_ssh, ligne))
        for nom, adresse, mdp, attendu in cas:
            with self.subTest(nom):
                options = ["--certificat", serveurs.certificat()[0]] if "ftps" in nom else []
                debut = time.monotonic()
                r = self.client.publier(self.site, adresse, *options, mot_de_passe=mdp)
                duree = time.monotonic() - debut
                print("\n%s : échec en %.2f s" % (nom, duree))
                self.assertEqual(r.returncode, 1, r.stderr)
                self.assertIn(attendu, r.stderr)
                self.assertNotIn("nouvel essai", r.stderr)
                self.assertNotIn("essais", r.stderr)
        self.assertEqual(os.listdir(lecture_seule), [])

    def test_mot_de_passe_du_netrc(self):
        client = self.nouveau_client("netrc")
        with open(os.path.join(client.home, ".netrc"), "w") as f:
            f.write("machine ailleurs login x password y\nmachine 127.0.0.1 login %s password %s\n"
                    % (sp.UTILISATEUR, serveurs.mot_de_passe))
        r = client.publier(self.site, "ftp://127.0.0.1:%d/netrc/" % self.port_ftp)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(arbre(os.path.join(self.servi, "netrc")), arbre(self.site))

    def test_cle_d_hote_inconnue_puis_acceptee(self):
        client = self.nouveau_client("inconnue", cle=True)
        empreinte = serveurs.empreinte_hote()
        autre = "SHA256:" + "A" * 43
        adresse = "sftp://%s@127.0.0.1:%d%s/inconnue/" % (sp.UTILISATEUR, self.port_ssh, self.servi)
        r = client.publier(self.site, adresse, mot_de_passe=serveurs.mot_de_passe)
        self.assertEqual(r.returncode, 1)
        self.assertIn("est inconnue (empreinte %s)" % empreinte, r.stderr)
        self.assertIn("--accepter-cle %s" % empreinte, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.servi, "inconnue")))

        r = client.publier(self.site, adresse, "--accepter-cle", autre,
                           mot_de_passe=serveurs.mot_de_passe)
        self.assertEqual(r.returncode, 1)
        self.assertIn("est inconnue", r.stderr)

        r = client.publier(self.site, adresse, "--accepter-cle", empreinte,
                           mot_de_passe=serveurs.mot_de_passe)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(client.ssh, "known_hosts")) as f:
            ligne = f.read()
        # Recorded hashed, as OpenSSH records it, and OpenSSH's own tool finds it.
        self.assertTrue(ligne.startswith("|1|"), ligne)
        trouve = subprocess.run(["ssh-keygen", "-F", "[127.0.0.1]:%d" % self.port_ssh, "-f",
                                 os.path.join(client.ssh, "known_hosts")],
                                capture_output=True, text=True)
        self.assertEqual(trouve.returncode, 0)
        r = client.publier(self.site, adresse, mot_de_passe=serveurs.mot_de_passe)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("rien à envoyer", r.stderr)

    def test_formes_de_known_hosts(self):
        _, ligne = serveurs.cle_hote()
        nom = "[127.0.0.1]:%d" % self.port_ssh
        for forme in ("clair", "hache"):
            with self.subTest(forme):
                client = self.nouveau_client("forme-" + forme)
                client.connaitre_hote("autre.exemple.fr " + ligne)
                client.connaitre_hote("%s %s" % (nom, ligne))
                if forme == "hache":
                    subprocess.run(["ssh-keygen", "-q", "-H", "-f",
                                    os.path.join(client.ssh, "known_hosts")],
                                   check=True, capture_output=True)
                r = client.publier(self.site, self.adresse_sftp("forme-" + forme),
                                   mot_de_passe=serveurs.mot_de_passe)
                self.assertEqual(r.returncode, 0, r.stderr)

    def test_cle_d_hote_changee(self):
        client = self.nouveau_client("changee")
        autre = os.path.join(self.dossier, "autre_cle")
        subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", autre], check=True)
        with open(autre + ".pub") as f:
            client.connaitre_hote("[127.0.0.1]:%d %s" % (self.port_ssh, f.read().strip()))
        empreinte = serveurs.empreinte_hote()
        for options in ([], ["--accepter-cle", empreinte]):
            with self.subTest(options=options):
                r = client.publier(self.site, self.adresse_sftp("changee"), *options,
                                   mot_de_passe=serveurs.mot_de_passe)
                self.assertEqual(r.returncode, 1)
                self.assertIn("ATTENTION : la clé du serveur", r.stderr)
                self.assertIn("a changé", r.stderr)
                self.assertIn(empreinte, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.servi, "changee")))

    def test_certificat_auto_signe(self):
        client = self.nouveau_client("certificat")
        adresse = "ftps://%s@127.0.0.1:%d/tls/" % (sp.UTILISATEUR, self.port_ftps)
        r = client.publier(self.site, adresse, mot_de_passe=serveurs.mot_de_passe)
        self.assertEqual(r.returncode, 1)
        self.assertIn("le certificat du serveur « 127.0.0.1 »", r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.servi, "tls")))
        r = client.publier(self.site, adresse, "--certificat", serveurs.certificat()[0],
                           mot_de_passe=serveurs.mot_de_passe)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(arbre(os.path.join(self.servi, "tls")), arbre(self.site))

    def test_fichiers_deja_la_sans_registre(self):
        """Another machine published before: files of the site's names are replaced."""
        for protocole in ("sftp", "ftp"):
            with self.subTest(protocole):
                client = self.nouveau_client("deja-" + protocole, cle=True)
                distant = os.path.join(self.servi, "deja-" + protocole)
                os.makedirs(os.path.join(distant, "jpeg"))
                for nom in ("index.html", "jpeg/PHARE.JPG"):
                    with open(os.path.join(distant, nom), "w") as f:
                        f.write("ancien")
                subprocess.run(["chown", "-R", sp.UTILISATEUR, distant], check=True)
                if protocole == "sftp":
                    _, ligne = serveurs.cle_hote()
                    client.connaitre_hote("[127.0.0.1]:%d %s" % (self.port_ssh, ligne))
                    adresse = self.adresse_sftp("deja-sftp")
                else:
                    adresse = "ftp://%s@127.0.0.1:%d/deja-ftp/" % (sp.UTILISATEUR, self.port_ftp)
                r = client.publier(self.site, adresse, mot_de_passe=serveurs.mot_de_passe)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(arbre(distant), arbre(self.site))

    def test_sftp_depuis_le_dossier_personnel(self):
        """sftp://serveur/~/dossier/ starts from the user's home folder (the test's folder)."""
        client = self.nouveau_client("tilde", cle=True)
        _, ligne = serveurs.cle_hote()
        client.connaitre_hote("[127.0.0.1]:%d %s" % (self.port_ssh, ligne))
        adresse = "sftp://%s@127.0.0.1:%d/~/chez moi/album/" % (sp.UTILISATEUR, self.port_ssh)
        r = client.publier(self.site, adresse.replace(" ", "%20"),
                           mot_de_passe=serveurs.mot_de_passe)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(arbre(os.path.join(serveurs.maison, "chez moi", "album")), arbre(self.site))

    def test_options_invalides(self):
        cas = [
            (["--web", self.site, "--publier", "http://exemple.fr/"], "ftp://, ftps:// ou sftp://"),
            (["--web", self.site, "--publier", "sftp://u:secret@exemple.fr/"],
             "ne doit pas contenir le mot de passe"),
            (["--web", self.site, "--publier", "sftp://exemple.fr/", "--connexions", "9"],
             "« --connexions »"),
            (["--web", self.site, "--publier", "sftp://exemple.fr/", "--limite-debit", "x"],
             "« --limite-debit »"),
            (["--web", self.site, "--publier", "ftps://exemple.fr/", "--certificat", "/absent.pem"],
             "le certificat « /absent.pem » est introuvable"),
            (["--web", self.site, "--accepter-cle", "SHA256:x"], "vont avec --publier"),
        ]
        for arguments, attendu in cas:
            with self.subTest(attendu):
                r = subprocess.run([CLI, *arguments], capture_output=True, text=True, timeout=60)
                self.assertEqual(r.returncode, 2)
                self.assertIn(attendu, r.stderr)
                self.assertNotIn("secret", r.stderr)
        aide = subprocess.run([CLI, "--help"], capture_output=True, text=True, timeout=60)
        for option in ("--publier URL", "--accepter-cle EMPREINTE", "--certificat FICHIER",
                       "GALERION_MOT_DE_PASSE"):
            self.assertIn(option, aide.stdout)

    def test_serveur_absent(self):
        client = self.nouveau_client("absent")
        port = sl.port_libre()
        r = client.publier(self.site, "ftps://u@127.0.0.1:%d/x/" % port, mot_de_passe="x")
        self.assertEqual(r.returncode, 1)
        self.assertIn("la connexion au serveur « 127.0.0.1 » (port %d) a été refusée" % port,
                      r.stderr)
        # libcurl's own English words never reach the user.
        self.assertNotIn("connect", r.stderr.lower())


class Coupures(unittest.TestCase):
    """The relay cuts transfers or refuses everything; the publisher tries again."""

    @classmethod
    def setUpClass(cls):
        cls.dossier = dossier_temporaire(cls.addClassCleanup, "coupures-", dans=racine)
        os.chmod(cls.dossier, 0o755)
        cls.site = faire_site(os.path.join(cls.dossier, "site"))
        cls.client = Client(os.path.join(cls.dossier, "client"))
        debut = sl.plage_libre(20, (rc.ADRESSE, rc.ADRESSE_SERVEUR_FTP))
        cls.passifs = (debut, debut + 19)
        _, cls.ligne_hote = serveurs.cle_hote()

    def relayer(self, protocole, mode, port_serveur, port=0):
        if protocole == "sftp":
            relais = rc.Relais("127.0.0.1", port_serveur, mode, port=port)
            self.client.connaitre_hote("[127.0.0.1]:%d %s" % (relais.port, self.ligne_hote))
            return relais
        return rc.Relais(rc.ADRESSE_SERVEUR_FTP, port_serveur, mode, port=port,
                         ports_donnees=range(self.passifs[0], self.passifs[1] + 1))

    def serveur(self, protocole, nom):
        """Starts a server for protocole: (served folder, its port, the CLI's options, password)."""
        servi = serveurs.dossier_servi(nom)
        if protocole == "sftp":
            port, _ = serveurs.demarrer_sshd([self.client.cle_publique])
            return servi, port, [], None
        port, _ = serveurs.demarrer_vsftpd(servi, tls=protocole == "ftps",
                                           adresse=rc.ADRESSE_SERVEUR_FTP,
                                           ports_passifs=self.passifs)
        options = ["--certificat", serveurs.certificat()[0]] if protocole == "ftps" else []
        return servi, port, options, serveurs.mot_de_passe

    @staticmethod
    def adresse(protocole, relais, servi):
        if protocole == "sftp":
            return "sftp://%s@127.0.0.1:%d%s/" % (sp.UTILISATEUR, relais.port, servi)
        return "%s://%s@127.0.0.1:%d/" % (protocole, sp.UTILISATEUR, relais.port)

    def test_transferts_coupes_puis_repris(self):
        for protocole in ("ftp", "ftps", "sftp"):
            with self.subTest(protocole):
                servi, port, options, mdp = self.serveur(protocole, "coupures-" + protocole)
                with self.relayer(protocole, "coupures", port) as relais:
                    debut = time.monotonic()
                    r = self.client.publier(self.site, self.adresse(protocole, relais, servi),
                                            *options, mot_de_passe=mdp)
                    duree = time.monotonic() - debut
                print("\n%s : %d coupures, publication en %.1f s, code %d ; %s"
                      % (protocole, relais.coupures, duree, r.returncode,
                         "".join(re.findall(r"dont \d+ qu'il a fallu renvoyer", r.stderr))))
                self.assertEqual(r.returncode, 0, r.stderr)
                # Every file of the site, and nothing else: no temporary left.
                self.assertEqual(arbre(servi), arbre(self.site))
                # A first publication here looked through the site's folders for temporaries.
                self.assertNotIn("n'ont pas pu être retirés", r.stderr)
                self.assertGreaterEqual(relais.coupures, 1)
                repris = re.search(r"envoyés \([^)]*\), dont (\d+) qu'il a fallu renvoyer", r.stderr)
                renvoyes = set(re.findall(r"^« ([^»]+) » : .* ; nouvel essai dans \d+ s\.$",
                                          r.stderr, re.M))
                if protocole == "sftp" and repris is None:
                    # libcurl itself opens again an SSH connection that breaks under a file
                    # sent on it after others, and sends that file again; a connection may
                    # also be cut as it closes. Every file arrived (above), none was counted.
                    self.assertEqual(renvoyes, set(), r.stderr)
                    continue
                self.assertIsNotNone(repris, r.stderr)
                # The account counts the files tried again, each once. With FTP each cut hit
                # an upload of its own (a real hiccup of the local server may add some).
                self.assertEqual(int(repris.group(1)), len(renvoyes), r.stderr)
                if protocole != "sftp":
                    self.assertGreaterEqual(len(renvoyes), relais.coupures, r.stderr)

    def test_hote_qui_disparait_puis_revient(self):
        for protocole in ("ftp", "sftp"):
            with self.subTest(protocole):
                servi, port, options, mdp = self.serveur(protocole, "disparu-" + protocole)
                with self.relayer(protocole, "refus", port) as relais:
                    adresse = self.adresse(protocole, relais, servi)
                    debut = time.monotonic()
                    r = self.client.publier(self.site, adresse, *options, mot_de_passe=mdp)
                    duree = time.monotonic() - debut
                print("\n%s : abandon après %.1f s" % (protocole, duree))
                self.assertEqual(r.returncode, 1, r.stderr)
                echec = re.search(
                    r"Échec de l'envoi de « ([^»]+) » après 4 essais : la connexion au serveur "
                    r"« 127\.0\.0\.1 » \(port %d\) a été refusée ou a échoué" % relais.port,
                    r.stderr)
                self.assertIsNotNone(echec, r.stderr)
                self.assertIn(echec.group(1), arbre(self.site))
                for pause in (1, 2, 4):
                    self.assertIn("nouvel essai dans %d s." % pause, r.stderr)
                # The pauses (7 s) and immediate refusals: far below a minute.
                self.assertLess(duree, 60)

                # The host is back: the next publication completes and takes away the
                # temporaries of the interrupted ones (one left by an earlier publication of
                # a photo since deleted), never the owner's files.
                poses = {"jpeg/.galerion-envoi-ANCIENNE.JPG": b"provisoire",
                         "jpeg/.htaccess": b"Options -Indexes\n",
                         "notes.galerion-envoi-x": b"a moi\n"}
                for nom, contenu in poses.items():
                    os.makedirs(os.path.dirname(os.path.join(servi, nom)), exist_ok=True)
                    with open(os.path.join(servi, nom), "wb") as f:
                        f.write(contenu)
                subprocess.run(["chown", "-R", sp.UTILISATEUR, servi], check=True)
                with self.relayer(protocole, "libre", port, port=relais.port):
                    r = self.client.publier(self.site, adresse, *options, mot_de_passe=mdp)
                self.assertEqual(r.returncode, 0, r.stderr)
                attendu = arbre(self.site)
                attendu["jpeg/.htaccess"] = poses["jpeg/.htaccess"]
                attendu["notes.galerion-envoi-x"] = poses["notes.galerion-envoi-x"]
                self.assertEqual(arbre(servi), attendu)
                self.assertIn("d'une publication interrompue retiré", r.stderr)


if __name__ == "__main__":
    raison = sp.disponibles()
    if raison:
        print("Publication : tests sautés, " + raison)
        sys.exit(77)
    unittest.main(verbosity=2)
