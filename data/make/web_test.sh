#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fabrique les deux images fixes du site de prévisualisation des couleurs (data/web-test/) à
# partir d'une photo de l'album d'exemple : la photo en 640 pixels et sa miniature en 120.
# Les trois pages HTML de ce site sont écrites par le programme au moment de la
# prévisualisation ; seule index.html est livrée. Paquets : imagemagick, libjpeg-turbo-progs.
set -euo pipefail
racine="$(cd "$(dirname "$0")/../.." && pwd)"
source_photo="$racine/samples/photos/Été à la mer.jpg"
web_test="$racine/data/web-test"
mkdir -p "$web_test/JPEG" "$web_test/minia"
convert "$source_photo" -auto-orient -resize 640x -strip ppm:- \
  | cjpeg -quality 85 -optimize -outfile "$web_test/JPEG/IMGP0070.JPG"
convert "$source_photo" -auto-orient -resize 120x -strip ppm:- \
  | cjpeg -quality 85 -optimize -outfile "$web_test/minia/MMGP0070.JPG"
identify "$web_test/JPEG/IMGP0070.JPG" "$web_test/minia/MMGP0070.JPG"
