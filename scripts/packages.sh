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
# HEIC/HEIF photos, decoded by cresizer (HEVC through libde265).
GALERION_PKGS_BUILD+=(libheif-dev)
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
# heif-enc and heif-convert make and decode the HEIC photos of the tests (x265 encoder).
GALERION_PKGS_TEST+=(libheif-examples)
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
