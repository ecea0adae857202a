# Cross-build for Windows x64 with Debian's MinGW-w64 (GCC, posix threads)
# and the MinGW build of Qt 6 and QScintilla that the project keeps as an
# archive. The archive is unpacked into a cache folder on first use; after
# that this file hands over to Qt's own toolchain file, which loads the
# MinGW compilers and finds the host tools (moc, rcc, uic) under /usr.
# Test binaries run under Wine through cmake/wine-run.sh.
#
# ZEVRA_QT_MINGW_ARCHIVE  the archive (default: third_party/qt-mingw in the checkout)
# ZEVRA_QT_MINGW_DIR      where it is unpacked (default: ~/.cache/zevra/<archive name>)
# Both may be given as cache or environment variables.

set(_zevra_archive_name qt6.4.2-mingw64-qsci2.13.3)
set(_zevra_archive_sha256 7861740a7fee95baef9e179eae629bc829c76303ca6b67d6a9d30c225dc392e8)

# This file is read again by every try_compile project: hand the two
# settings on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZEVRA_QT_MINGW_ARCHIVE ZEVRA_QT_MINGW_DIR)

if(NOT ZEVRA_QT_MINGW_ARCHIVE)
  if(DEFINED ENV{ZEVRA_QT_MINGW_ARCHIVE})
    set(ZEVRA_QT_MINGW_ARCHIVE "$ENV{ZEVRA_QT_MINGW_ARCHIVE}")
  else()
    get_filename_component(ZEVRA_QT_MINGW_ARCHIVE
      "${CMAKE_CURRENT_LIST_DIR}/../third_party/qt-mingw/${_zevra_archive_name}.tar.xz" ABSOLUTE)
  endif()
endif()
if(NOT ZEVRA_QT_MINGW_DIR)
  if(DEFINED ENV{ZEVRA_QT_MINGW_DIR})
    set(ZEVRA_QT_MINGW_DIR "$ENV{ZEVRA_QT_MINGW_DIR}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(ZEVRA_QT_MINGW_DIR "$ENV{XDG_CACHE_HOME}/zevra/${_zevra_archive_name}")
  else()
    set(ZEVRA_QT_MINGW_DIR "$ENV{HOME}/.cache/zevra/${_zevra_archive_name}")
  endif()
endif()
set(ZEVRA_QT_MINGW_ARCHIVE "${ZEVRA_QT_MINGW_ARCHIVE}" CACHE FILEPATH "Archive of Qt and QScintilla built for MinGW-w64")
set(ZEVRA_QT_MINGW_DIR "${ZEVRA_QT_MINGW_DIR}" CACHE PATH "Folder the Qt archive for MinGW-w64 is unpacked into")

set(_zevra_stamp "${ZEVRA_QT_MINGW_DIR}/.zevra-unpacked")
if(NOT EXISTS "${_zevra_stamp}")
  if(NOT EXISTS "${ZEVRA_QT_MINGW_ARCHIVE}")
    message(FATAL_ERROR "Qt for MinGW-w64 not found: neither the folder ${ZEVRA_QT_MINGW_DIR} "
      "nor the archive ${ZEVRA_QT_MINGW_ARCHIVE} exists. Set ZEVRA_QT_MINGW_ARCHIVE to the archive "
      "${_zevra_archive_name}.tar.xz.")
  endif()
  file(SHA256 "${ZEVRA_QT_MINGW_ARCHIVE}" _zevra_actual_sha256)
  if(NOT _zevra_actual_sha256 STREQUAL _zevra_archive_sha256)
    message(FATAL_ERROR "${ZEVRA_QT_MINGW_ARCHIVE} is damaged or another version: "
      "its SHA-256 is ${_zevra_actual_sha256}, expected ${_zevra_archive_sha256}.")
  endif()
  message(STATUS "Unpacking ${ZEVRA_QT_MINGW_ARCHIVE} into ${ZEVRA_QT_MINGW_DIR}")
  # Unpack beside the target and rename, so that a second configure running
  # at the same time never sees half a folder.
  string(RANDOM LENGTH 8 _zevra_suffix)
  set(_zevra_partial "${ZEVRA_QT_MINGW_DIR}.partial-${_zevra_suffix}")
  file(MAKE_DIRECTORY "${_zevra_partial}")
  file(ARCHIVE_EXTRACT INPUT "${ZEVRA_QT_MINGW_ARCHIVE}" DESTINATION "${_zevra_partial}")
  file(WRITE "${_zevra_partial}/.zevra-unpacked" "${_zevra_archive_sha256}\n")
  file(RENAME "${_zevra_partial}" "${ZEVRA_QT_MINGW_DIR}" RESULT _zevra_rename_result)
  if(NOT _zevra_rename_result STREQUAL "0")
    file(REMOVE_RECURSE "${_zevra_partial}")  # another configure was first
  endif()
  if(NOT EXISTS "${_zevra_stamp}")
    message(FATAL_ERROR "Could not unpack ${ZEVRA_QT_MINGW_ARCHIVE} into ${ZEVRA_QT_MINGW_DIR}: ${_zevra_rename_result}")
  endif()
endif()

# The licence texts of Qt and QScintilla lie beside the archive; they go
# into the portable folder.
get_filename_component(_zevra_archive_dir "${ZEVRA_QT_MINGW_ARCHIVE}" DIRECTORY)
if(EXISTS "${_zevra_archive_dir}/licenses" AND NOT EXISTS "${ZEVRA_QT_MINGW_DIR}/licenses")
  file(COPY "${_zevra_archive_dir}/licenses" DESTINATION "${ZEVRA_QT_MINGW_DIR}")
endif()

include("${ZEVRA_QT_MINGW_DIR}/lib/cmake/Qt6/qt.toolchain.cmake")

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")
