#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Vérifie les liens d'un site généré : chaque href ou src interne doit mener à un fichier.

Usage : link_check.py DOSSIER_DU_SITE

Lit toutes les pages .html, .htm et .php du dossier (sous-dossiers compris) et vérifie les
attributs qui chargent ou désignent un fichier : href, src (cadres, images, sons, scripts),
background, et la cible d'un <meta http-equiv="refresh">. Sont ignorés : les adresses
absolues (http:, ftp:, mailto:, ...), les ancres seules, le lien « ../index.html » qui sort
volontairement du site vers une page parente, et tout ce qui est écrit dans les blocs
<?php ?>, dont les adresses ne sont connues qu'à l'exécution.

Les pages sont en Windows-1252 (UTF-8 si elles le déclarent) ; les noms de fichiers peuvent y
être écrits avec des entités (&amp; &#233; &#8364;) : ils sont décodés puis comparés, casse
comprise comme sur un serveur web, aux noms UTF-8 du disque. Code de sortie 1 et la liste des
liens cassés s'il y en a, 0 sinon.
"""

import codecs
import html.parser
import os
import re
import sys
import urllib.parse

PAGES = (".html", ".htm", ".php")
ATTRS = {"href", "src", "background"}
SORTIE_VOULUE = "../index.html"  # lien « retour page index » vers le site parent
PHP = re.compile(r"<\?php.*?(?:\?>|\Z)", re.S | re.I)
CHARSET_UTF8 = re.compile(rb"<meta[^>]+charset\s*=\s*[\"']?\s*utf-?8", re.I)
SCHEMA = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def _cp1252_tolerant(err):
    # Les cinq octets que Windows-1252 ne définit pas passent tels quels, comme en Latin-1.
    octets = err.object[err.start : err.end]
    return "".join(chr(b) for b in octets), err.end


codecs.register_error("cp1252_tolerant", _cp1252_tolerant)


def decode_page(data):
    if CHARSET_UTF8.search(data[:2048]):
        return data.decode("utf-8", errors="replace")
    return data.decode("cp1252", errors="cp1252_tolerant")


class Liens(html.parser.HTMLParser):
    """Relève (ligne, balise, attribut, valeur) des attributs qui désignent un fichier."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.liens = []
        self.base = None

    def handle_starttag(self, tag, attrs):
        attrs = [(k, v) for k, v in attrs if v is not None]
        if tag == "base":
            for k, v in attrs:
                if k == "href" and self.base is None:
                    self.base = v.strip()
            return
        if tag == "meta":
            d = dict(attrs)
            if d.get("http-equiv", "").lower() == "refresh":
                m = re.search(r"url\s*=\s*['\"]?([^'\"]*)", d.get("content", ""), re.I)
                if m and m.group(1).strip():
                    self.liens.append((self.getpos()[0], tag, "content", m.group(1)))
            return
        for k, v in attrs:
            if k in ATTRS:
                self.liens.append((self.getpos()[0], tag, k, v))

    handle_startendtag = handle_starttag


def cible(racine, page, base, valeur):
    """Chemin disque visé par valeur, ou None quand le lien n'est pas à vérifier."""
    # Comme un navigateur : blancs de tête et de queue retirés, mais pas ceux du milieu.
    v = valeur.strip(" \t\n\r\f")
    if not v or v.startswith("#") or v == SORTIE_VOULUE:
        return None
    if SCHEMA.match(v) or v.startswith("//"):
        return None
    v = re.split(r"[?#]", v, maxsplit=1)[0]
    if not v:
        return None
    chemin = urllib.parse.unquote(v, encoding="utf-8", errors="surrogateescape")
    dossier = os.path.dirname(page)
    if base and not SCHEMA.match(base):
        dossier = os.path.normpath(os.path.join(dossier, base if base.endswith("/") else
                                                os.path.dirname(base)))
    if chemin.startswith("/"):
        return os.path.normpath(os.path.join(racine, chemin.lstrip("/")))
    return os.path.normpath(os.path.join(dossier, chemin))


def existe(chemin):
    if os.path.isfile(chemin):
        return True
    return os.path.isdir(chemin) and any(
        os.path.isfile(os.path.join(chemin, n)) for n in ("index.html", "index.htm", "index.php"))


def verifier(racine):
    racine = os.path.abspath(racine)
    casses, nb_pages, nb_liens = [], 0, 0
    for dossier, sous, fichiers in os.walk(racine):
        sous.sort()
        for nom in sorted(fichiers):
            if not nom.lower().endswith(PAGES):
                continue
            page = os.path.join(dossier, nom)
            with open(page, "rb") as f:
                texte = decode_page(f.read())
            if nom.lower().endswith(".php"):
                # Les lignes sont gardées pour que les numéros restent justes.
                texte = PHP.sub(lambda m: "\n" * m.group(0).count("\n"), texte)
            p = Liens()
            p.feed(texte)
            p.close()
            nb_pages += 1
            relative = os.path.relpath(page, racine)
            for ligne, balise, attr, valeur in p.liens:
                chemin = cible(racine, page, p.base, valeur)
                if chemin is None:
                    continue
                nb_liens += 1
                if os.path.commonpath([racine, chemin]) != racine:
                    casses.append((relative, ligne, balise, attr, valeur, "hors du site"))
                elif not existe(chemin):
                    casses.append((relative, ligne, balise, attr, valeur,
                                   "absent : " + os.path.relpath(chemin, racine)))
    return casses, nb_pages, nb_liens


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("Usage : link_check.py DOSSIER_DU_SITE", file=sys.stderr)
        return 2
    # Un nom de fichier mal encodé dans une page ne doit pas faire tomber le rapport.
    sys.stdout.reconfigure(errors="backslashreplace")
    casses, nb_pages, nb_liens = verifier(argv[1])
    for relative, ligne, balise, attr, valeur, raison in casses:
        print("%s:%d: <%s %s=\"%s\"> %s" % (relative, ligne, balise, attr, valeur, raison))
    print("%d page(s), %d lien(s) internes vérifiés, %d cassé(s)"
          % (nb_pages, nb_liens, len(casses)), file=sys.stderr)
    if nb_pages == 0:
        print("aucune page trouvée", file=sys.stderr)
        return 1
    return 1 if casses else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
