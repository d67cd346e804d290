# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack --config build/release/CPackConfig.cmake` (README). The program
# folder lands in /usr/lib/galerion, read-only like any installed program; the libraries it
# needs are found by dpkg-shlibdeps from the binaries themselves. Qt's platform plugin and
# its French texts are plugins and data, which no binary names, so they are listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME galerion)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Galerion")
set(CPACK_PACKAGE_CONTACT "Galerion <galerion@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ffmpeg makes the videos' web versions and posters; photos need nothing more. libheif
# 1.19 or later reads the iPhone's HEIC since iOS 18 (Debian 12: bookworm-backports; Debian
# 13 has it); with an older one those photos are left out with a message that says so.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libheif1 (>= 1.19), xdg-utils, ffmpeg")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "php-cli")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo album web site generator")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Galerion writes a complete static web site from a folder of photos (JPEG,
HEIC, AVIF, PNG, WebP, GIF) and videos (MP4, MOV, 3GP):
reduced copies with one page per photo, thumbnail pages or a frame layout,
an optional PHP slideshow and a background sound. Captions come from the
photos' EXIF data. The program speaks French; galerion-cli makes the same
site from the command line.")
include(CPack)
