# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages of the project, shared by scripts/demo and scripts/test.
# Sourced, not run.

# What the program needs to build and run.
GALERION_PKGS_BUILD=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libturbojpeg0-dev)
# Colour profiles of the photos, converted by cresizer.
GALERION_PKGS_BUILD+=(liblcms2-dev)
# XMP captions in photos and .xmp sidecar files.
GALERION_PKGS_BUILD+=(libexempi-dev)
# Qt's own dialogs in French (file chooser, message boxes).
GALERION_PKGS_BUILD+=(qt6-translations-l10n)
# Publishing: libcurl (FTP, FTPS, SFTP), OpenSSL's hashes, the desktop keyring.
GALERION_PKGS_BUILD+=(libcurl4-openssl-dev libssl-dev libsecret-1-dev)
# HEIC/HEIF photos, decoded by cresizer (HEVC through libde265), and AVIF (AV1 through
# dav1d). libheif 1.19 or later: the iPhone's HEIC since iOS 18 (gain-map items) and the
# derived images of the HEIF suite; on Debian 12 it comes from bookworm-backports (see
# galerion_install_libheif), Debian 13 has it.
GALERION_PKGS_HEIF=(libheif-dev libheif1 libheif-plugin-libde265 libheif-plugin-dav1d)
# PNG, WebP and GIF pictures, decoded by cresizer.
GALERION_PKGS_BUILD+=(libpng-dev libwebp-dev libgif-dev)
# What the tests need beside it.
GALERION_PKGS_TEST=(libgtest-dev libimage-exiftool-perl php-cli libjpeg-turbo-progs
  clang libclang-rt-14-dev chromium nodejs npm xvfb xauth imagemagick python3)
# The hosts the site is served from in the tests: Apache with PHP.
GALERION_PKGS_TEST+=(apache2 libapache2-mod-php)
# A window manager for scripts/screenshot's dialog scenes (title bars in the pictures).
GALERION_PKGS_TEST+=(openbox)
# The Debian package's checks (dpkg-shlibdeps, lintian, appstreamcli).
GALERION_PKGS_TEST+=(dpkg-dev lintian appstream)
# What remaking the delivered media (data/make/, samples/make_photos) needs.
GALERION_PKGS_TEST+=(sox lame)
# Publishing's servers and tools, started by the tests themselves.
GALERION_PKGS_TEST+=(vsftpd openssh-server openssh-client openssl passwd)
# heif-enc and heif-dec make and decode the HEIC and AVIF photos of the tests (x265 and
# AOM encoders, from the same libheif).
GALERION_PKGS_HEIF_TEST=(libheif-examples libheif-plugin-x265 libheif-plugin-aomenc)
# A French locale, for the tests that read numbers as the window does under it.
GALERION_PKGS_TEST+=(locales)
# cwebp/dwebp and avifdec: the tests' WebP and AVIF pictures and independent decodes of them.
GALERION_PKGS_TEST+=(webp libavif-bin)
# ffmpeg and ffprobe make the videos' web versions and posters (started by cresizer at run
# time); the tests make their videos and read the metadata back with them.
GALERION_PKGS_BUILD+=(ffmpeg)
# What bench/album measures against (not needed by the tests).
GALERION_PKGS_BENCH=(libjpeg-turbo-progs libvips-tools imagemagick time python3 liblcms2-2)
# What bench/publication compares with.
GALERION_PKGS_BENCH+=(lftp vsftpd openssh-server)

# Installs the packages that are missing; apt-get update runs only when something is.
galerion_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    # A Node.js package that ships its own npm provides and conflicts with Debian's npm.
    if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installation des paquets manquants : ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# The libheif packages at 1.19 or later. On Debian 12 they come from bookworm-backports,
# pinned so that apt takes only these packages from there: nothing else of the machine
# changes. Elsewhere (Debian 13 and later) the distribution's own are recent enough.
galerion_install_libheif() {
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  local v
  v=$(dpkg-query -W -f='${Version}' libheif-dev 2>/dev/null || true)
  if [ -n "$v" ] && dpkg --compare-versions "$v" ge 1.19; then
    galerion_install_packages "$@"
    return
  fi
  # shellcheck disable=SC1091
  if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = bookworm ]; then
    local sources=/etc/apt/sources.list.d/galerion-backports.sources
    local epingle=/etc/apt/preferences.d/galerion-libheif
    if [ ! -f "$epingle" ] || [ ! -f "$sources" ]; then
      echo "libheif 1.19 : ajout de bookworm-backports, pour les seuls paquets de libheif"
      printf '%s\n' "Types: deb" "URIs: http://deb.debian.org/debian" \
        "Suites: bookworm-backports" "Components: main" \
        "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
        "${sudo[@]}" tee "$sources" >/dev/null
      printf '%s\n' "Package: *" "Pin: release n=bookworm-backports" "Pin-Priority: 1" "" \
        "Package: libheif-dev libheif1 libheif-examples libheif-plugin-*" \
        "Pin: release n=bookworm-backports" "Pin-Priority: 990" |
        "${sudo[@]}" tee "$epingle" >/dev/null
    fi
  fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "$@"
}
