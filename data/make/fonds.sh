#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fabrique les fonds d'écran de data/back/ : textures claires, raccordables en mosaïque
# (bruit flouté avec -virtual-pixel tile), où un texte sombre (#404040) reste lisible.
# Paquet Debian : imagemagick. Le résultat est versionné ; à relancer seulement pour le changer.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/back"
mkdir -p "$out"

bruit=(xc: +noise Random -channel G -separate +channel -virtual-pixel tile)
couleur=(-colorspace sRGB -type TrueColor)
# Sans -treedepth 8, la réduction de couleurs écrase une plage si étroite en deux teintes.
palette=(-treedepth 8 -colors 64)

# Papier : grain fin sur de larges nuages, le fond par défaut.
convert -size 160x160 -seed 11 "${bruit[@]}" -blur 0x1 -auto-level \
  \( +clone -blur 0x12 -auto-level \) -compose blend -define compose:args=60 -composite \
  -auto-level "${couleur[@]}" +level-colors '#e6dcc8','#fbf8f0' "${palette[@]}" "$out/modele.gif"
convert -size 128x128 -seed 12 "${bruit[@]}" -blur 0x0.6 -auto-level \
  "${couleur[@]}" +level-colors '#eddcb6','#fcf4e2' "${palette[@]}" "$out/sable.gif"
convert -size 240x240 -seed 13 "${bruit[@]}" -blur 0x18 -auto-level -sigmoidal-contrast 4x55% \
  "${couleur[@]}" +level-colors '#c9e0f4','#fbfdff' "${palette[@]}" "$out/ciel.gif"
# Lin : fils horizontaux et verticaux, flous dans un seul sens chacun.
convert -size 128x128 -seed 14 "${bruit[@]}" \
  \( +clone -morphology Convolve 'Blur:0x5' \) \( -clone 0 -morphology Convolve 'Blur:0x5,90' \) \
  -delete 0 -compose blend -define compose:args=50 -composite -auto-level \
  "${couleur[@]}" +level-colors '#e2d8c4','#f8f3e8' "${palette[@]}" "$out/lin.gif"
# Marbre : veines le long d'un sinus déformé par le bruit ; fréquences entières, donc raccordable.
convert -size 256x256 -seed 15 "${bruit[@]}" -blur 0x24 -auto-level \
  -fx "pow(abs(sin(3.14159265*(2*i/w + j/h + 2.5*u))),0.35)" \
  "${couleur[@]}" +level-colors '#cdcdd5','#fbfbfb' "${palette[@]}" "$out/marbre.gif"
ls -l "$out"
