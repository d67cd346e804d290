#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder, checks what it holds and declares, has
# lintian and appstreamcli check it, then unpacks it, makes its program folder read-only as
# an installed one is, and makes an album with the unpacked galerion-cli as a normal user.
#   paquet_debian_test.sh BUILD_DIR PHOTOS_DIR
set -eu
build="$1"
photos="$2"
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"

echec() { echo "ÉCHEC : $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/paquet" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; echec "cpack n'a pas construit le paquet"; }
deb=$(ls "$tmp"/paquet/galerion_*.deb)

# What the package holds.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/contenu"
for f in /usr/bin/galerion /usr/bin/galerion-cli /usr/lib/galerion/galerion \
  /usr/lib/galerion/galerion-cli /usr/lib/galerion/cresizer /usr/lib/galerion/wav.don \
  /usr/lib/galerion/aide.htm /usr/lib/galerion/back/modele.gif \
  /usr/share/applications/galerion.desktop /usr/share/icons/hicolor/scalable/apps/galerion.svg \
  /usr/share/metainfo/fr.galerion.Galerion.metainfo.xml \
  /usr/share/man/fr/man1/galerion-cli.1.gz /usr/share/man/fr/man1/cresizer.1.gz \
  /usr/share/doc/galerion/copyright /usr/share/doc/galerion/changelog.gz; do
  grep -qx "$f" "$tmp/contenu" || echec "$f absent du paquet"
done
! grep -q 'data.ini' "$tmp/contenu" || echec "le paquet ne doit pas livrer de data.ini"

# Dependencies found from the binaries, and the two no binary names.
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libturbojpeg0 libheif1 libc6 qt6-qpa-plugins qt6-translations-l10n; do
  echo "$depends" | grep -q "$d" || echec "dépendance $d absente : $depends"
done

# Today's iPhone photos need libheif 1.19; the package runs with an older one all the same.
dpkg-deb -f "$deb" Recommends | grep -q 'libheif1 (>= 1.19)' ||
  echec "le paquet ne recommande pas libheif1 (>= 1.19)"

mkdir "$tmp/racine"
dpkg-deb -x "$deb" "$tmp/racine"
appstreamcli validate --no-net "$tmp/racine/usr/share/metainfo/fr.galerion.Galerion.metainfo.xml" ||
  echec "appstreamcli refuse les métadonnées"
# The licence, stated where a distribution reads it.
grep -q '^License: GPL-3+$' "$tmp/racine/usr/share/doc/galerion/copyright" ||
  echec "copyright ne donne pas la licence GPL-3+"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$tmp/racine/usr/share/metainfo/fr.galerion.Galerion.metainfo.xml" ||
  echec "les métadonnées AppStream ne donnent pas la licence"
grep -q 'GPL-3.0-or-later' "$tmp/racine/usr/lib/galerion/aide.htm" ||
  echec "la page d'aide ne donne pas la licence"
if command -v lintian >/dev/null 2>&1; then
  lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || true
  if grep -q '^E:' "$tmp/lintian.log"; then
    cat "$tmp/lintian.log" >&2
    echec "lintian signale des erreurs"
  fi
  if grep -E -i '^[EW]: .*(copyright|licen[cs]e)' "$tmp/lintian.log"; then
    echec "lintian signale un problème de copyright ou de licence"
  fi
fi

# The unpacked program, read-only, run as a normal user from elsewhere.
chmod -R a-w "$tmp/racine/usr"
mkdir "$tmp/photos" "$tmp/maison"
cp "$photos/dunes.jpg" "$photos/phare.jpg" "$tmp/photos/"
chmod -R a+rwX "$tmp/photos" "$tmp/maison"
utilisateur=""
if [ "$(id -u)" -eq 0 ]; then
  utilisateur="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
cd /
HOME="$tmp/maison" $utilisateur "$tmp/racine/usr/bin/galerion-cli" --help | grep -q "Utilisation" ||
  echec "galerion-cli --help"
HOME="$tmp/maison" $utilisateur "$tmp/racine/usr/bin/galerion-cli" --photos "$tmp/photos" \
  --web "$tmp/maison/site" --format les-deux --diaporama --son mp3 >"$tmp/cli.log" 2>&1 ||
  { cat "$tmp/cli.log" >&2; echec "galerion-cli a échoué"; }
for f in index.html page00.html jpeg/DUNES.JPG jpeg/PHARE.html minia/PHARE.JPG back.gif son.mp3 \
  diaporama.php; do
  test -f "$tmp/maison/site/$f" || echec "$f absent du site"
done
[ "$(stat -c %u "$tmp/maison/site/index.html")" = "$(HOME=/ $utilisateur id -u)" ] ||
  echec "le site n'appartient pas à l'utilisateur qui l'a fait"
echo "paquet Debian : correct ($(basename "$deb"))"
