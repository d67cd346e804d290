# SPDX-License-Identifier: GPL-3.0-or-later
# Installed layout: the whole program folder under lib/galerion, launchers on bin, and a
# desktop entry with its icon so the program shows in the desktop's menu.
set(galerion_libdir "${CMAKE_INSTALL_LIBDIR}/galerion")

install(DIRECTORY "${GALERION_PROGRAM_DIR}/" DESTINATION "${galerion_libdir}"
  USE_SOURCE_PERMISSIONS)

# The programs arrive with the program folder, not as targets: strip them here when the
# install strips (cmake --install --strip, CPack with CPACK_STRIP_FILES).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(prog galerion galerion-cli cresizer)
      set(f \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${galerion_libdir}/\${prog}\")
      if(EXISTS \"\${f}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                                --remove-section=.note \"\${f}\" COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()
")

foreach(prog galerion galerion-cli)
  if(prog STREQUAL "galerion" AND NOT GALERION_BUILD_GUI)
    continue()
  endif()
  # A relative link keeps the installed tree movable; the program finds its folder through
  # /proc/self/exe, which resolves the link.
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"../${galerion_libdir}/${prog}\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${prog}\" SYMBOLIC)
  ")
endforeach()

install(FILES "${CMAKE_SOURCE_DIR}/packaging/galerion.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/galerion.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# What a Debian desktop program carries beside its files: AppStream metadata, French manual
# pages and the package's documentation, compressed as Debian wants them.
install(FILES "${CMAKE_SOURCE_DIR}/packaging/fr.galerion.Galerion.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
find_program(GALERION_GZIP gzip REQUIRED)
set(galerion_gz)
foreach(source IN ITEMS man/galerion.1 man/galerion-cli.1 man/cresizer.1 changelog)
  get_filename_component(nom "${source}" NAME)
  set(sortie "${CMAKE_BINARY_DIR}/packaging/${nom}.gz")
  add_custom_command(OUTPUT "${sortie}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND ${GALERION_GZIP} -9nc "${CMAKE_SOURCE_DIR}/packaging/${source}" > "${sortie}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${source}")
  list(APPEND galerion_gz "${sortie}")
endforeach()
add_custom_target(galerion_paquet_docs ALL DEPENDS ${galerion_gz})
install(FILES "${CMAKE_BINARY_DIR}/packaging/galerion.1.gz"
  "${CMAKE_BINARY_DIR}/packaging/galerion-cli.1.gz" "${CMAKE_BINARY_DIR}/packaging/cresizer.1.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/fr/man1")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/galerion")
install(FILES "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/galerion")
