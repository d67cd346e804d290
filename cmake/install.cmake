# Installed layout: the whole program folder under lib/galerion, launchers on bin, and a
# desktop entry with its icon so the program shows in the desktop's menu.
set(galerion_libdir "${CMAKE_INSTALL_LIBDIR}/galerion")

install(DIRECTORY "${GALERION_PROGRAM_DIR}/" DESTINATION "${galerion_libdir}"
  USE_SOURCE_PERMISSIONS)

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
