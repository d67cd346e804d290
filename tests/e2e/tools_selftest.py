#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Essaie link_check.py et browser_check.mjs sur un petit site fait à la main.

Le site imite un site généré : pages en UTF-8 qui le déclarent, noms de fichiers accentués
écrits tels quels ou en entités, blancs autour des adresses, cadres, liens voulus hors du
site (../index.html, ftp:, mailto:), blocs PHP. Une version saine doit passer les deux
vérifications ; des défauts semés exprès doivent être signalés, chacun à sa place.

Usage : tools_selftest.py [--sans-navigateur]
Le contrôle dans le navigateur demande php-cli, chromium et `npm ci` dans tests/e2e
(scripts/npm-setup).
"""

import os
import shutil
import subprocess
import sys

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ICI)
from dossiers_temporaires import dossier_passager  # noqa: E402
from serveurs_locaux import php_integre, serveur  # noqa: E402

LINK_CHECK = os.path.join(ICI, "link_check.py")
BROWSER_CHECK = os.path.join(ICI, "browser_check.mjs")

echecs = []


def verifie(condition, message):
    if not condition:
        echecs.append(message)
        print("ÉCHEC : " + message)


def ecrit(racine, chemin, texte, encodage="utf-8"):
    if chemin.endswith(".html") and "<head>" in texte:
        texte = texte.replace("<head>", '<head><meta charset="utf-8">', 1)
    p = os.path.join(racine, chemin)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "wb") as f:
        f.write(texte.encode(encodage) + b"\r\n")


def image(racine, chemin, largeur=64, couleur="#4080c0"):
    p = os.path.join(racine, chemin)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    fmt = "gif:" if p.lower().endswith(".gif") else "jpg:"
    subprocess.run(["convert", "-size", "%dx%d" % (largeur, largeur * 2 // 3),
                    "xc:" + couleur, fmt + p], check=True)


def fait_site(racine):
    """Un site sain, qui passe les deux vérifications."""
    image(racine, "back.gif", 32, "#f0e8d8")
    image(racine, "jpeg/ÉTÉ À LA MER.JPG", 640)
    image(racine, "jpeg/FÊTE €100.JPG", 640, "#c04040")
    image(racine, "minia/MÉTÉ À LA MER.JPG", 120)
    image(racine, "minia/MFÊTE €100.JPG", 120, "#c04040")
    ecrit(racine, "index.html",
          '<html><head><title>Album</title></head><frameset rows="100,*">'
          '<frame name="bandeau" src="frame1.html"><frame name="framep" src="framep.html">'
          '<noframes><body><a href="framep.html">photos</a></body></noframes></frameset></html>')
    ecrit(racine, "frame1.html",
          '<html><head><title>frame1</title></head><body background="back.gif"  bgcolor="#C0C0C0">'
          '<a href="../index.html"target="_top">retour page Index</a>'
          '<b><font size=" 7">Album d\'été</font></b></body></html>')
    # Le nom de la première page tel quel, celui de la seconde en entités.
    ecrit(racine, "framep.html",
          '<html><head><title>Page photo</title><frameset cols="192,*">'
          '<frame name="choix" src="framec00.html">'
          '<frame name= "frame2" src="jpeg/ÉTÉ À LA MER.html" >'
          '</frameset></head><body></body></html>')
    ecrit(racine, "framec00.html",
          '<html><head><title>choix</title><base target="present"></head><body  bgcolor="#C0C0C0">'
          '<table>\r\n    <tr><td><a target="frame2"  href="jpeg/ÉTÉ À LA MER.html">'
          '        <img border="2" src="minia/MÉTÉ À LA MER.JPG" ></a></td></tr>\r\n'
          '    <tr><td><a target="frame2"  href="jpeg/F&#202;TE &#8364;100.html">'
          '        <img border="2" src="minia/MF&Ecirc;TE &euro;100.JPG" ></a></td></tr>\r\n'
          '    </table></body></html>')
    for nom, titre in (("ÉTÉ À LA MER", "Plage de l'Été"), ("FÊTE €100", "Fête &#8364;100")):
        ecrit(racine, "jpeg/%s.html" % nom,
              '<html><head><title>%s.JPG</title></head><body background="../back.gif"  '
              'bgcolor="#C0C0C0"><center><font color="#404040"><b>%s</b></font>'
              '<p><img SRC=" %s.JPG "  ><br>'
              '<a href="ftp://exemple.invalid/originaux/%s.JPG">original</a> '
              '<a href="mailto:auteur@exemple.invalid">email</a> '
              '<a href="http://exemple.invalid/index.html">site</a> '
              '<a href="#haut">haut</a> '
              '<p><a href="../index.html">retour page index</a></center></body></html>'
              % (nom, titre, nom, nom))
    ecrit(racine, "page00.html",
          '<html><head><title>Album</title></head><body background="back.gif"><center>'
          '<a href=" jpeg/F&#202;TE &#8364;100.html ">page</a> '
          '<a href="page00.html?x=1#y">ici</a>'
          '</center></body></html>')
    ecrit(racine, "tour.html",
          '<html><head><title>tour</title></head><body  bgcolor= "#C0C0C0"></body></html>')
    ecrit(racine, "diaporama.html",
          '<html><head><title>Diaporama</title></head><frameset cols="*,700,*">'
          '<frame src="tour.html"><frame src="diaporama.php"><frame src="tour.html">'
          '</frameset></html>')
    ecrit(racine, "liste.dat", "ÉTÉ À LA MER.JPG\r\nFÊTE €100.JPG", "utf-8")
    ecrit(racine, "diaporama.php",
          '<?php $img=file("liste.dat"); $id=0; $img=trim($img[$id]); ?>'
          '<head><meta http-equiv="refresh" content="4;URL=<?php echo "diaporama.php?id=1" ?>" />'
          '<title>diaporama</title></head><body background="back.gif"><?php  echo \'<a href="\''
          '.basename($_SERVER["PHP_SELF"]).\'?id=1"><img src="jpeg/\'.$img.\'" /></a>\'; ?>'
          '\r\n</body></html>')


def semer_defauts(racine):
    """Défauts qu'un générateur fautif pourrait écrire ; renvoie ce qui doit être signalé."""
    ecrit(racine, "casse.html",
          '<html><head><title>casse</title></head><body background="fond-absent.gif">\r\n'
          '<img src="jpeg/ETE A LA MER.JPG">\r\n'             # accents perdus
          '<img src="jpeg/été à la mer.jpg">\r\n'             # mauvaise casse
          '<a href="jpeg/F&#202;TE &#8364;101.html">x</a>\r\n'  # entité vers un nom absent
          '<a href="../../ailleurs.html">y</a>\r\n'            # sort du site
          '</body></html>')
    ecrit(racine, "cadres-casses.html",
          '<html><head><title>cadres</title></head><frameset cols="50%,*">'
          '<frame name="choix" src="framec99.html">'
          '<frame name="frame2" src="jpeg/ÉTÉ À LA MER.html">'
          '</frameset></html>')
    return [
        ("cadres-casses.html", "framec99.html"),
        ("casse.html", "fond-absent.gif"),
        ("casse.html", "jpeg/ETE A LA MER.JPG"),
        ("casse.html", "jpeg/été à la mer.jpg"),
        ("casse.html", "jpeg/FÊTE €101.html"),  # signalé décodé
        ("casse.html", "../../ailleurs.html"),
    ]


def lance_link_check(racine):
    r = subprocess.run([sys.executable, LINK_CHECK, racine], capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


def essai_link_check(racine):
    code, sortie, err = lance_link_check(racine)
    verifie(code == 0, "link_check sur le site sain : code %d\n%s%s" % (code, sortie, err))
    attendus = semer_defauts(racine)
    code, sortie, err = lance_link_check(racine)
    verifie(code == 1, "link_check sur le site semé de défauts : code %d" % code)
    lignes = sortie.splitlines()
    verifie(len(lignes) == len(attendus),
            "link_check : %d lien(s) signalé(s) au lieu de %d\n%s"
            % (len(lignes), len(attendus), sortie))
    for page, valeur in attendus:
        verifie(any(l.startswith(page + ":") and ('="%s"' % valeur) in l for l in lignes),
                "link_check n'a pas signalé %s dans %s\n%s" % (valeur, page, sortie))
    for page in ("casse.html", "cadres-casses.html"):
        os.remove(os.path.join(racine, page))


def essai_navigateur(racine, captures):
    with serveur(php_integre(racine)) as base:
        pages = ["index.html", "framep.html", "jpeg/FÊTE €100.html", "diaporama.html",
                 "page00.html"]
        r = subprocess.run(["node", BROWSER_CHECK, base, captures] + pages,
                           capture_output=True, text=True, timeout=300)
        verifie(r.returncode == 0, "browser_check sur le site sain : code %d\n%s%s"
                % (r.returncode, r.stdout, r.stderr))
        for p in ("index.html.png", "jpeg_FÊTE_100.html.png", "diaporama.html.png"):
            verifie(os.path.isfile(os.path.join(captures, p)), "capture absente : " + p)

        semer_defauts(racine)
        r = subprocess.run(["node", BROWSER_CHECK, base, captures, "casse.html",
                            "cadres-casses.html"], capture_output=True, text=True, timeout=300)
        verifie(r.returncode == 1, "browser_check sur les pages cassées : code %d\n%s"
                % (r.returncode, r.stderr))
        for attendu in ("casse.html: HTTP 404 pour %sfond-absent.gif" % base,
                        'image non affichée src="jpeg/ETE A LA MER.JPG"',
                        'image non affichée src="jpeg/été à la mer.jpg"',
                        "cadres-casses.html: HTTP 404 pour %sframec99.html" % base):
            verifie(attendu in r.stderr, "browser_check n'a pas signalé : %s\n%s"
                    % (attendu, r.stderr))


def main(argv):
    avec_navigateur = "--sans-navigateur" not in argv
    with dossier_passager("galerion-site-") as tmp:
        racine = os.path.join(tmp, "site")
        fait_site(racine)
        essai_link_check(racine)
        if avec_navigateur:
            for outil in ("php", "node"):
                if not shutil.which(outil):
                    sys.exit("outil manquant : " + outil)
            essai_navigateur(racine, os.path.join(tmp, "captures"))
    if echecs:
        print("%d échec(s)" % len(echecs))
        return 1
    print("outils de vérification : tout est bon")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
