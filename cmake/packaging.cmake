# Installs like a Linux game: the binary in bin/, its content in share/skylorn (found from the
# binary at run time), a desktop entry, icons and AppStream metadata; `make package` builds a
# .deb whose library dependencies dpkg-shlibdeps works out.
include(GNUInstallDirs)

install(TARGETS skylorn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skylorn
  PATTERN "icons" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/skylorn.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/io.github.skylorn.Skylorn.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/skylorn.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/skylorn_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME skylorn.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skylorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Skylorn developers <skylorn@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arena survival game: lead the robots into each other's fire")
set(CPACK_PACKAGE_DESCRIPTION "Robots of five kinds drop from the sky in waves and shoot at your
character, who has no weapon: robots fall only to each other's shots, so you survive by leading
them into each other's fire and collecting the energy cores they leave behind.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font is found through fontconfig and GL loaded by libepoxy at run time, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
