# Installing the game like any game on Linux: `cmake --install build` (prefix /usr/local by default)
# or the Debian package from `cpack -G DEB` in the build folder (prefix /usr).
include(GNUInstallDirs)
set(GAME_ID "example.littlequests.LittleQuests") # the reverse-DNS id of the desktop entry and metadata

# The icons are drawn by the game itself (the same code as its in-game pictures), at build time.
set(ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${ICON_DIR}/48.png ${ICON_DIR}/128.png ${ICON_DIR}/256.png
  COMMAND game --write-icons ${ICON_DIR} --quiet
  DEPENDS game VERBATIM)
add_custom_target(icons ALL DEPENDS ${ICON_DIR}/48.png ${ICON_DIR}/128.png ${ICON_DIR}/256.png)

set(DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/little-quests)
install(PROGRAMS $<TARGET_FILE:game> DESTINATION games RENAME little-quests)
# The installed game carries no debug information (as Debian's own packages strip theirs).
install(CODE "execute_process(COMMAND strip --strip-unneeded --remove-section=.comment --remove-section=.note
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/little-quests\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES packaging/little-quests.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME ${GAME_ID}.desktop)
install(FILES packaging/little-quests.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  RENAME ${GAME_ID}.metainfo.xml)
foreach(size 48 128 256)
  install(FILES ${ICON_DIR}/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME little-quests.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/little-quests.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Debian's own files: the copyright note, a changelog and a manual page, all compressed as policy asks.
configure_file(packaging/copyright ${CMAKE_BINARY_DIR}/copyright COPYONLY)
foreach(doc changelog little-quests.6)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${doc}.gz
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/${doc} > ${CMAKE_BINARY_DIR}/${doc}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${doc} VERBATIM)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/little-quests.6.gz)

set(CPACK_PACKAGE_NAME little-quests)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Little Quests studio <studio@littlequests.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "math quiz, shape runner and story house for children")
set(CPACK_PACKAGE_DESCRIPTION "Three kinds of play behind one menu, ten levels each, unlocked one by one:
a timed arithmetic quiz with four answer buttons, a one-tap runner in which a
jelly ball switches shape to pass hurdles, and a first-person story level in a
house. Made for children and their families.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://littlequests.example/")
# The runtime libraries, found from the binary (dpkg-shlibdeps), plus the fonts the game draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
