#!/usr/bin/env python3
"""Writes corpus_legendes.tsv: for every file of the shared EXIF corpus, each caption source
as exiftool reports it. Run once when the corpus changes (needs Debian's exiftool):

    tests/legendes/donnees/faire_attendus_corpus.py ../shared/exif-corpus/jpeg

One line per value exiftool reports: file name, field, value; backslash, tab, CR and LF in the
value are written as \\\\, \\t, \\r and \\n."""
import json
import os
import subprocess
import sys

CHAMPS = {
    "XMP-dc:Title": "xmp_titre",
    "XMP-dc:Description": "xmp_description",
    "IPTC:ObjectName": "iptc_objectname",
    "IPTC:Headline": "iptc_headline",
    "IPTC:Caption-Abstract": "iptc_caption",
    "IFD0:ImageDescription": "exif_imagedescription",
    "ExifIFD:UserComment": "exif_usercomment",
}


def echappe(texte):
    return (texte.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r")
            .replace("\n", "\\n"))


def main(dossier):
    fichiers = sorted(f for f in os.listdir(dossier) if f.lower().endswith((".jpg", ".jpeg")))
    sortie = subprocess.run(
        ["exiftool", "-j", "-G1", "-q", "-q", "-XMP-dc:Title", "-XMP-dc:Description",
         "-IPTC:ObjectName", "-IPTC:Headline", "-IPTC:Caption-Abstract",
         "-EXIF:ImageDescription", "-EXIF:UserComment", *fichiers],
        cwd=dossier, capture_output=True, text=True, check=False).stdout
    lignes = []
    for entree in json.loads(sortie):
        for cle, champ in CHAMPS.items():
            if cle in entree:
                lignes.append("\t".join((entree["SourceFile"], champ, echappe(str(entree[cle])))))
    ici = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(ici, "corpus_legendes.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("# exiftool " + subprocess.run(["exiftool", "-ver"], capture_output=True,
                                                text=True).stdout.strip() +
                f", {len(fichiers)} fichiers\n")
        for ligne in lignes:
            f.write(ligne + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
