# The Linux installation and its Debian package, made by CPack from the
# normal build: in the build folder, `cpack -G DEB` gives
# zevra_<version>_amd64.deb.
#   /usr/bin/zevra                         the program
#   /usr/share/applications/zevra.desktop  the menu entry, opening C, C++ and header sources
#   /usr/share/icons/hicolor/…/zevra.*     the program's icon
#   /usr/share/zevra/                      the shipped defaults, copied into ~/Zevra on first use
#   /usr/share/doc/zevra/copyright         the licence
include(GNUInstallDirs)

install(TARGETS zevra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/zevra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zevra-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zevra.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/src/zevra.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/defaults/gcc.ini ${PROJECT_SOURCE_DIR}/resources/defaults/key_ccpp.ini
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zevra)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zevra RENAME copyright)

set(CPACK_PACKAGE_NAME zevra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zevra")
set(CPACK_PACKAGE_CONTACT "Zevra maintainers <zevra@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "school editor for writing, compiling and running C and C++ programs")
set(CPACK_PACKAGE_DESCRIPTION "Zevra is a small Russian-language editor in which pupils write their \
first C and C++ programs, compile them with gcc or g++ and run them in a console window of their own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Qt 6 and QScintilla from the program's real shared libraries; what it
# loads or starts besides: Qt's window-system plugins and Russian texts, a
# terminal for the console, the fonts of the editor and of xterm.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-translations-l10n, xterm | x-terminal-emulator, fonts-dejavu-core, fonts-liberation")
# gdb: «Найти строку» runs a crashed program's debug copy under it; without
# it the crash row still explains the crash.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "g++, gcc, gdb")
set(CPACK_GENERATOR DEB)
include(CPack)
