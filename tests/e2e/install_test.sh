#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into an empty prefix and makes a one-photo album with the installed
# command: the launcher on bin/ must find the program folder, its resizer and its templates.
set -eu
build="$1"
photos="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
test -f "$tmp/prefix/share/applications/galerion.desktop"
grep -q '^Comment\[fr\]=' "$tmp/prefix/share/applications/galerion.desktop"
test -f "$tmp/prefix/share/icons/hicolor/scalable/apps/galerion.svg"
"$tmp/prefix/bin/galerion-cli" --help | grep -q "Utilisation"
mkdir "$tmp/photos"
cp "$photos/dunes.jpg" "$tmp/photos/"
cd /
"$tmp/prefix/bin/galerion-cli" --photos "$tmp/photos" --web "$tmp/site" --format les-deux --diaporama >/dev/null 2>&1
test -f "$tmp/site/jpeg/DUNES.JPG"
test -f "$tmp/site/index.html"
test -f "$tmp/site/back.gif"
echo "installation : correcte"
