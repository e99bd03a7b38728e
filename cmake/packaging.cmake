# Installs as Debian lays out a game: the binary in games/, its content in share/games/skylorn
# (found from the binary at run time), a desktop entry, icons, AppStream metadata, a manual
# page, the copyright and the changelog; `make package` builds a .deb whose library
# dependencies dpkg-shlibdeps works out.
include(GNUInstallDirs)

set(SKYLORN_PACKAGE_MAINTAINER "Skylorn developers <skylorn-dev@lists.skylorn.games>" CACHE STRING
  "Who answers for the package: its Maintainer field and the copyright's contact")
set(SKYLORN_SCREENSHOT_BASE_URL "https://skylorn.games/screenshots" CACHE STRING
  "The https address where packaging/screenshots/ is published; the AppStream metadata names its pictures under it")

# The reverse-DNS name that the desktop entry, the icon and the AppStream metadata share.
set(SKYLORN_APP_ID games.skylorn.skylorn)
# The content's place and the desktop module's are fixed relative to the binary's, which is
# how the game finds them.
set(SKYLORN_INSTALL_GAMESDIR games)
set(SKYLORN_INSTALL_CONTENTDIR share/games/skylorn)
set(SKYLORN_INSTALL_MODULEDIR lib/games/skylorn)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS skylorn RUNTIME DESTINATION ${SKYLORN_INSTALL_GAMESDIR})
install(TARGETS skylorn_desktop LIBRARY DESTINATION ${SKYLORN_INSTALL_MODULEDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SKYLORN_INSTALL_CONTENTDIR}
  PATTERN "icons" EXCLUDE)

# The desktop entry is written at install time, when the prefix is known.
install(CODE "
  set(SKYLORN_DESKTOP_TEMPLATE [[${CMAKE_SOURCE_DIR}/packaging/${SKYLORN_APP_ID}.desktop.in]])
  set(SKYLORN_DESKTOP_STAGING [[${packaging_out}/installed]])
  set(SKYLORN_DESKTOP_BINARY [[${SKYLORN_INSTALL_GAMESDIR}/skylorn]])
  set(SKYLORN_DESKTOP_DESTINATION [[${CMAKE_INSTALL_DATADIR}/applications]])
  include([[${CMAKE_SOURCE_DIR}/cmake/install_desktop_entry.cmake]])")

configure_file(${CMAKE_SOURCE_DIR}/packaging/${SKYLORN_APP_ID}.metainfo.xml.in
  ${packaging_out}/${SKYLORN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_out}/${SKYLORN_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/skylorn.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${SKYLORN_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/skylorn_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${SKYLORN_APP_ID}.png)
endforeach()

# The copyright file carries the content licence's whole text, which Debian's common licences
# lack, as one of its continuation fields: every line indented, an empty one written " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE-CC-BY-SA-4.0.txt SKYLORN_CC_BY_SA_TEXT)
string(STRIP "${SKYLORN_CC_BY_SA_TEXT}" SKYLORN_CC_BY_SA_TEXT)
string(REPLACE "\n" "\n " SKYLORN_CC_BY_SA_TEXT " ${SKYLORN_CC_BY_SA_TEXT}")
string(REGEX REPLACE "\n \n" "\n .\n" SKYLORN_CC_BY_SA_TEXT "${SKYLORN_CC_BY_SA_TEXT}")
string(REGEX REPLACE "\n \n" "\n .\n" SKYLORN_CC_BY_SA_TEXT "${SKYLORN_CC_BY_SA_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${packaging_out}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/skylorn.6.in ${packaging_out}/skylorn.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${packaging_out}/changelog COPYONLY)

# Debian wants the manual page and the changelog compressed at most, without a time stamp, so
# that the same sources give the same package.
foreach(document skylorn.6 changelog)
  add_custom_command(OUTPUT ${packaging_out}/${document}.gz
    COMMAND gzip -9n --keep --force ${packaging_out}/${document}
    DEPENDS ${packaging_out}/${document} VERBATIM)
endforeach()
add_custom_target(skylorn_documents ALL
  DEPENDS ${packaging_out}/skylorn.6.gz ${packaging_out}/changelog.gz)
install(FILES ${packaging_out}/skylorn.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skylorn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SKYLORN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arena survival game: lead the robots into each other's fire")
# Each line of the long description stays within the 80 columns Debian's tools show.
set(CPACK_PACKAGE_DESCRIPTION "Robots of five kinds drop from the sky in waves and shoot at your character,
who has no weapon: robots fall only to each other's shots, so you survive by
leading them into each other's fire and collecting the energy cores they leave
behind.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font is found through fontconfig and GL loaded by libepoxy at run time, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
