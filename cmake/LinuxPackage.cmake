# The Linux installation and its Debian package, made by CPack from the
# normal build: in the build folder, `cpack -G DEB` gives
# zevra_<version>_amd64.deb.
#   /usr/bin/zevra                         the program (stripped, without its .comment section)
#   /usr/share/applications/zevra.desktop  the menu entry, opening C, C++ and header sources
#   /usr/share/metainfo/…metainfo.xml      what software centres show (AppStream)
#   /usr/share/icons/hicolor/…/zevra.*     the program's icon at 16, 32, 48 and 256 px and as SVG
#   /usr/share/man/man1/zevra.1.gz         the manual page, and in Russian under man/ru/man1
#   /usr/share/zevra/                      the shipped defaults, copied into ~/Zevra on first use
#   /usr/share/doc/zevra/copyright         the licence (machine-readable), changelog.gz
# The package is refused when its library dependencies cannot be computed
# (cmake/DebianPackageCheck.cmake).
include(GNUInstallDirs)

set(ZEVRA_LINUX_DIR ${PROJECT_SOURCE_DIR}/resources/linux)
set(ZEVRA_APPSTREAM_ID io.github.zevra_edu.zevra)
set(ZEVRA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zevra) # the package's name, not the project's

install(TARGETS zevra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped installation (cpack, `cmake --install --strip`) also loses the
# compilers' version notes, as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zevra\" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR \"objcopy could not remove the .comment section of zevra\")
    endif()
  endif()")
install(FILES ${PROJECT_SOURCE_DIR}/resources/zevra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZEVRA_LINUX_DIR}/${ZEVRA_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zevra-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zevra.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/src/zevra.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/defaults/gcc.ini ${PROJECT_SOURCE_DIR}/resources/defaults/key_ccpp.ini
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zevra)
install(FILES ${ZEVRA_LINUX_DIR}/copyright DESTINATION ${ZEVRA_DOC_DIR})

# The manual pages (English and Russian) and the changelog, compressed as
# Debian wants them: gzip -9 without a name or time stamp.
find_program(ZEVRA_GZIP gzip REQUIRED)
set(_zevra_compressed)
foreach(page "zevra.1|man1" "zevra.ru.1|ru/man1")
  string(REPLACE "|" ";" page "${page}")
  list(GET page 0 source)
  list(GET page 1 folder)
  configure_file(${ZEVRA_LINUX_DIR}/${source}.in ${PROJECT_BINARY_DIR}/man/${folder}/zevra.1 @ONLY)
  list(APPEND _zevra_compressed "${PROJECT_BINARY_DIR}/man/${folder}/zevra.1|${CMAKE_INSTALL_MANDIR}/${folder}")
endforeach()
list(APPEND _zevra_compressed "${ZEVRA_LINUX_DIR}/changelog|${ZEVRA_DOC_DIR}")
set(_zevra_compressed_outputs)
foreach(entry IN LISTS _zevra_compressed)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 source)
  list(GET entry 1 destination)
  get_filename_component(name "${source}" NAME)
  set(output "${PROJECT_BINARY_DIR}/compressed/${destination}/${name}.gz")
  get_filename_component(output_dir "${output}" DIRECTORY)
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${output_dir}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output_dir}/${name}"
    COMMAND ${ZEVRA_GZIP} -9nf "${output_dir}/${name}"
    DEPENDS "${source}" VERBATIM)
  list(APPEND _zevra_compressed_outputs "${output}")
  install(FILES "${output}" DESTINATION ${destination})
endforeach()
add_custom_target(zevra_linux_package_texts ALL DEPENDS ${_zevra_compressed_outputs})

set(CPACK_PACKAGE_NAME zevra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zevra project team")
set(CPACK_PACKAGE_CONTACT "${ZEVRA_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "school editor for writing, compiling and running C and C++ programs")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${ZEVRA_LINUX_DIR}/description.txt)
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
# Installed directories get the usual modes whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/DebianPackageCheck.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
