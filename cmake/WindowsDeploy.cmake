# What the Windows programs need beside them, in two places:
#  - the build's own program folder (bin/): the Qt and QScintilla DLLs, the
#    platform and style plugins, the Russian Qt translation and the MinGW
#    runtime, so that zevra.exe and every test binary start there under Wine;
#  - the portable folder (target zevra_portable, built with everything): the
#    same for zevra.exe alone (without the offscreen platform, which only the
#    tests use), with example settings, the keyword list, a README for
#    teachers, the compiler (MinGW\ beside zevra.exe) and the licence of
#    everything else in it (licenses\; the compiler's own are in
#    MinGW\licenses\), and a zip of it; tests check that it holds every DLL
#    its files import and that the README's picture of it is right.
#
# The compiler is the MinGW folder that scripts/mingw-toolchain.sh builds
# from Debian's sources and caches per machine (about 6 minutes the first
# time), or the folder ZEVRA_MINGW_BUNDLE_DIR names. Its runtime DLLs
# (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) are the ones
# put beside zevra.exe and the test binaries too: a pupil's program that is
# built in the portable folder loads the copies beside it first, so they
# must be the very files of the toolchain that built it. Both are GCC
# 12.2.0 from the same source, so zevra.exe runs on them as well.

set(ZEVRA_PORTABLE_DIR "${PROJECT_BINARY_DIR}/Zevra")
set(ZEVRA_PORTABLE_ZIP "${PROJECT_BINARY_DIR}/Zevra-${PROJECT_VERSION}-win64.zip")

function(_zevra_imported_location target out_var)
  foreach(property IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION)
    get_target_property(location ${target} ${property})
    if(location)
      set(${out_var} "${location}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No DLL found for ${target}")
endfunction()

# The MinGW runtime that the compiler links against, found through the
# compiler itself.
function(_zevra_mingw_runtime_dll name out_var)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
    OUTPUT_VARIABLE location OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${location}" OR NOT EXISTS "${location}")
    # libwinpthread lives in the target's own library folder.
    find_file(location_${name} ${name} PATHS /usr/${CMAKE_CXX_COMPILER_TARGET} /usr/x86_64-w64-mingw32
      PATH_SUFFIXES lib bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    set(location "${location_${name}}")
  endif()
  if(NOT EXISTS "${location}")
    message(FATAL_ERROR "The MinGW runtime ${name} was not found (install g++-mingw-w64-x86-64-posix)")
  endif()
  set(${out_var} "${location}" PARENT_SCOPE)
endfunction()

find_program(ZEVRA_MINGW_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)

# Qt's Russian translation comes from the host's Qt (qt6-translations-l10n);
# the texts do not depend on the system.
find_file(ZEVRA_QTBASE_RU_QM qtbase_ru.qm
  PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZEVRA_QTBASE_RU_QM)
  message(FATAL_ERROR "qtbase_ru.qm not found: install qt6-translations-l10n")
endif()

set(_zevra_qt_dlls)
foreach(target Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport QScintilla::QScintilla)
  _zevra_imported_location(${target} location)
  list(APPEND _zevra_qt_dlls "${location}")
endforeach()
_zevra_imported_location(Qt6::QWindowsIntegrationPlugin _zevra_qwindows)
_zevra_imported_location(Qt6::QOffscreenIntegrationPlugin _zevra_qoffscreen)
_zevra_imported_location(Qt6::QWindowsVistaStylePlugin _zevra_qvista)
set(ZEVRA_MINGW_BUNDLE_DIR "" CACHE PATH
  "The MinGW folder shipped beside zevra.exe (empty: the one scripts/mingw-toolchain.sh makes and caches)")
option(ZEVRA_BUNDLE_MINGW "Ship the MinGW compiler in the portable folder" ON)
set(_zevra_mingw_dir "")
if(ZEVRA_BUNDLE_MINGW)
  if(ZEVRA_MINGW_BUNDLE_DIR)
    set(_zevra_mingw_dir "${ZEVRA_MINGW_BUNDLE_DIR}")
  else()
    # Fast when the folder is cached; otherwise it builds it, with its
    # progress on the console.
    execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/mingw-toolchain.sh"
      OUTPUT_VARIABLE _zevra_mingw_output RESULT_VARIABLE _zevra_mingw_result)
    if(NOT _zevra_mingw_result EQUAL 0)
      message(FATAL_ERROR "scripts/mingw-toolchain.sh could not make the MinGW folder (its messages are above). "
        "Run it by hand to see them again, or configure with -DZEVRA_MINGW_BUNDLE_DIR=<a MinGW folder> "
        "or -DZEVRA_BUNDLE_MINGW=OFF.")
    endif()
    # A changed recipe makes another folder: configure again then.
    file(GLOB _zevra_mingw_recipe "${PROJECT_SOURCE_DIR}/scripts/mingw-toolchain/*")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/scripts/mingw-toolchain.sh" ${_zevra_mingw_recipe})
    string(STRIP "${_zevra_mingw_output}" _zevra_mingw_output)
    string(REGEX REPLACE ".*\n" "" _zevra_mingw_dir "${_zevra_mingw_output}")
  endif()
  foreach(file bin/g++.exe bin/gcc.exe bin/strip.exe bin/libstdc++-6.dll)
    if(NOT EXISTS "${_zevra_mingw_dir}/${file}")
      message(FATAL_ERROR "The MinGW folder ${_zevra_mingw_dir} lacks ${file}")
    endif()
  endforeach()
  message(STATUS "The portable folder ships the compiler ${_zevra_mingw_dir}")
endif()
set(ZEVRA_MINGW_DIR "${_zevra_mingw_dir}")  # for the tests; empty without a bundled compiler

set(_zevra_runtime_dlls)
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  if(ZEVRA_MINGW_DIR)
    set(location "${ZEVRA_MINGW_DIR}/bin/${name}")
  else()
    _zevra_mingw_runtime_dll(${name} location)
  endif()
  list(APPEND _zevra_runtime_dlls "${location}")
endforeach()

# Adds the rules that put the DLLs, plugins and translation into folder and
# appends the files made to the list out_var; the DLLs after the options are
# added. OFFSCREEN: also Qt's offscreen platform, which only the window tests
# use (never the program's users).
function(_zevra_runtime_into folder out_var)
  cmake_parse_arguments(PARSE_ARGV 2 arg "OFFSCREEN" "" "")
  set(outputs)
  set(copies)
  foreach(dll IN LISTS _zevra_qt_dlls arg_UNPARSED_ARGUMENTS)
    get_filename_component(name "${dll}" NAME)
    list(APPEND copies "${dll}|${folder}/${name}")
  endforeach()
  list(APPEND copies
    "${_zevra_qwindows}|${folder}/platforms/qwindows.dll"
    "${_zevra_qvista}|${folder}/styles/qwindowsvistastyle.dll"
    "${ZEVRA_QTBASE_RU_QM}|${folder}/translations/qtbase_ru.qm")
  if(arg_OFFSCREEN)
    list(APPEND copies "${_zevra_qoffscreen}|${folder}/platforms/qoffscreen.dll")
  endif()
  foreach(copy IN LISTS copies)
    string(REPLACE "|" ";" copy "${copy}")
    list(GET copy 0 from)
    list(GET copy 1 to)
    get_filename_component(to_dir "${to}" DIRECTORY)
    add_custom_command(OUTPUT "${to}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${to_dir}"
      COMMAND ${CMAKE_COMMAND} -E copy "${from}" "${to}"
      DEPENDS "${from}" VERBATIM)
    list(APPEND outputs "${to}")
  endforeach()
  # libstdc++-6.dll is 24 MB with its symbols, 2 MB without. The bundled
  # compiler's DLLs are stripped already and copied as they are, so that
  # the files beside zevra.exe are the same as those in MinGW\bin.
  foreach(dll IN LISTS _zevra_runtime_dlls)
    get_filename_component(name "${dll}" NAME)
    if(ZEVRA_MINGW_DIR)
      set(command ${CMAKE_COMMAND} -E copy "${dll}" "${folder}/${name}")
    else()
      set(command ${ZEVRA_MINGW_STRIP} --strip-unneeded -o "${folder}/${name}" "${dll}")
    endif()
    add_custom_command(OUTPUT "${folder}/${name}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
      COMMAND ${command}
      DEPENDS "${dll}" VERBATIM)
    list(APPEND outputs "${folder}/${name}")
  endforeach()
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# The build's program folder: built with everything, and before any test
# binary so that a test run always finds its DLLs.
set(_zevra_test_dlls)
if(ZEVRA_BUILD_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  _zevra_imported_location(Qt6::Test _zevra_test_dlls)
endif()
_zevra_runtime_into("${CMAKE_RUNTIME_OUTPUT_DIRECTORY}" _zevra_bin_runtime OFFSCREEN ${_zevra_test_dlls})
add_custom_target(zevra_windows_runtime ALL DEPENDS ${_zevra_bin_runtime})
foreach(target zevra zevra_core_tests zevra_ui_tests)
  if(TARGET ${target})
    add_dependencies(${target} zevra_windows_runtime)
  endif()
endforeach()

# The portable folder.
_zevra_runtime_into("${ZEVRA_PORTABLE_DIR}" _zevra_portable_runtime)
set(_zevra_portable_files ${_zevra_portable_runtime})
add_custom_command(OUTPUT "${ZEVRA_PORTABLE_DIR}/zevra.exe"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ZEVRA_PORTABLE_DIR}"
  COMMAND ${ZEVRA_MINGW_STRIP} --strip-unneeded -o "${ZEVRA_PORTABLE_DIR}/zevra.exe" "$<TARGET_FILE:zevra>"
  DEPENDS zevra VERBATIM)
list(APPEND _zevra_portable_files "${ZEVRA_PORTABLE_DIR}/zevra.exe")

set(_zevra_portable_texts
  "${PROJECT_SOURCE_DIR}/cmake/windows-portable/gcc.ini|gcc.ini"
  "${PROJECT_SOURCE_DIR}/resources/defaults/key_ccpp.ini|key_ccpp.ini"
  "${PROJECT_SOURCE_DIR}/cmake/windows-portable/README.txt|README.txt"
  "${PROJECT_SOURCE_DIR}/LICENSE|licenses/Zevra-LICENSE.txt")
file(GLOB _zevra_licences "${ZEVRA_QT_MINGW_DIR}/licenses/*.txt")
if(NOT _zevra_licences)
  message(WARNING "No licence texts of Qt and QScintilla in ${ZEVRA_QT_MINGW_DIR}/licenses: "
    "the portable folder will lack them")
endif()
# The Qt DLLs hold libraries of their own (zlib, PCRE2, libpng, FreeType,
# HarfBuzz, md4c, double-conversion and more): Debian's copyright file of the
# qt6-base source they were built from (6.4.2+dfsg) names each with its
# licence text.
find_file(ZEVRA_QT_COPYRIGHT copyright PATHS /usr/share/doc/libqt6core6 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(ZEVRA_QT_COPYRIGHT)
  list(APPEND _zevra_portable_texts "${ZEVRA_QT_COPYRIGHT}|licenses/Qt-bundled-libraries-DEBIAN-copyright.txt")
else()
  message(WARNING "/usr/share/doc/libqt6core6/copyright not found (install qt6-base-dev): the portable folder "
    "will lack the licences of the libraries inside the Qt DLLs")
endif()
foreach(licence IN LISTS _zevra_licences)
  get_filename_component(name "${licence}" NAME)
  list(APPEND _zevra_portable_texts "${licence}|licenses/${name}")
endforeach()
# The MinGW runtime DLLs beside zevra.exe (libstdc++, libgcc: GPL 3 with the
# GCC Runtime Library Exception; winpthreads: MIT-style). With the compiler
# in the folder they are its own, covered by licenses\MinGW (below); without
# it they are those of Debian's cross compiler, in the words of the Debian
# packages that hold their sources. licenses\README.txt says what covers which file.
if(NOT ZEVRA_MINGW_DIR)
  foreach(entry "gcc-mingw-w64-base|MinGW-runtime-libgcc-libstdc++-copyright.txt"
                "mingw-w64-common|MinGW-runtime-winpthreads-copyright.txt")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 package)
    list(GET entry 1 name)
    if(NOT EXISTS "/usr/share/doc/${package}/copyright")
      message(FATAL_ERROR "/usr/share/doc/${package}/copyright not found: install g++-mingw-w64-x86-64-posix")
    endif()
    list(APPEND _zevra_portable_texts "/usr/share/doc/${package}/copyright|licenses/${name}")
  endforeach()
endif()
list(APPEND _zevra_portable_texts "${PROJECT_SOURCE_DIR}/cmake/windows-portable/licenses-README.txt|licenses/README.txt")
foreach(text IN LISTS _zevra_portable_texts)
  string(REPLACE "|" ";" text "${text}")
  list(GET text 0 from)
  list(GET text 1 to)
  get_filename_component(to_dir "${ZEVRA_PORTABLE_DIR}/${to}" DIRECTORY)
  add_custom_command(OUTPUT "${ZEVRA_PORTABLE_DIR}/${to}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${to_dir}"
    COMMAND ${CMAKE_COMMAND} -E copy "${from}" "${ZEVRA_PORTABLE_DIR}/${to}" DEPENDS "${from}" VERBATIM)
  list(APPEND _zevra_portable_files "${ZEVRA_PORTABLE_DIR}/${to}")
endforeach()

# The compiler: MinGW\ copied whole (the stamp stands for the folder); the
# portable gcc.ini above chooses it («Встроенный»).
if(ZEVRA_MINGW_DIR)
  set(_zevra_mingw_stamp "${PROJECT_BINARY_DIR}/zevra-portable-mingw.stamp")
  add_custom_command(OUTPUT "${_zevra_mingw_stamp}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${ZEVRA_PORTABLE_DIR}/MinGW"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${ZEVRA_MINGW_DIR}" "${ZEVRA_PORTABLE_DIR}/MinGW"
    # Its licences also in licenses\MinGW: they cover the runtime DLLs beside zevra.exe too.
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${ZEVRA_PORTABLE_DIR}/licenses/MinGW"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${ZEVRA_MINGW_DIR}/licenses" "${ZEVRA_PORTABLE_DIR}/licenses/MinGW"
    COMMAND ${CMAKE_COMMAND} -E touch "${_zevra_mingw_stamp}"
    DEPENDS "${ZEVRA_MINGW_DIR}/bin/g++.exe" "${ZEVRA_MINGW_DIR}/bin/libstdc++-6.dll" VERBATIM)
  list(APPEND _zevra_portable_files "${_zevra_mingw_stamp}")
endif()

# What an older build of the folder may have left there: the offscreen
# platform, and the runtime's licences of a build without the compiler.
set(_zevra_portable_stale "${ZEVRA_PORTABLE_DIR}/platforms/qoffscreen.dll")
if(ZEVRA_MINGW_DIR)
  list(APPEND _zevra_portable_stale "${ZEVRA_PORTABLE_DIR}/licenses/MinGW-runtime-libgcc-libstdc++-copyright.txt"
    "${ZEVRA_PORTABLE_DIR}/licenses/MinGW-runtime-winpthreads-copyright.txt")
endif()
add_custom_command(OUTPUT "${ZEVRA_PORTABLE_ZIP}"
  COMMAND ${CMAKE_COMMAND} -E rm -f "${ZEVRA_PORTABLE_ZIP}" ${_zevra_portable_stale}
  COMMAND ${CMAKE_COMMAND} -E tar cf "${ZEVRA_PORTABLE_ZIP}" --format=zip Zevra
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
  DEPENDS ${_zevra_portable_files} VERBATIM)
add_custom_target(zevra_portable ALL DEPENDS ${_zevra_portable_files} "${ZEVRA_PORTABLE_ZIP}")

if(ZEVRA_BUILD_TESTS)
  find_program(ZEVRA_MINGW_OBJDUMP NAMES x86_64-w64-mingw32-objdump REQUIRED)
  add_test(NAME WindowsPortableFolderIsComplete
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${ZEVRA_PORTABLE_DIR} -DOBJDUMP=${ZEVRA_MINGW_OBJDUMP}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckWindowsImports.cmake)
  # The pictures of the folder in the README and the Windows notes.
  foreach(picture "README.md|## A portable installation|ReadmePictureOfThePortableFolderMatchesTheZip"
                  "docs/windows.md|## Installing at school|WindowsNotesPictureOfThePortableFolderMatchesTheZip")
    string(REPLACE "|" ";" picture "${picture}")
    list(GET picture 0 document)
    list(GET picture 1 heading)
    list(GET picture 2 name)
    add_test(NAME ${name}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/CheckPortableTree.sh ${PROJECT_SOURCE_DIR}/${document}
              "${heading}" ${ZEVRA_PORTABLE_ZIP} ${CMAKE_COMMAND})
  endforeach()
  if(ZEVRA_MINGW_DIR)
    add_test(NAME WindowsPortableCompilerIsComplete
      COMMAND ${CMAKE_COMMAND} -DFOLDER=${ZEVRA_PORTABLE_DIR}
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckWindowsBundledCompiler.cmake)
  endif()
endif()

# The real compiler in the window tests under Wine: the tests that build
# with the chosen toolchain use the MinGW folder where it lies; those of the
# portable folder («Встроенный») get a folder each that stands for the
# unzipped one: MinGW\ as a link to the folder (a copy of 280 MB per test
# would be slow) and the same runtime DLLs beside the program as the zip has.
if(ZEVRA_BUILD_TESTS AND ZEVRA_MINGW_DIR AND TARGET zevra_ui_tests)
  set(_zevra_test_portable "${PROJECT_BINARY_DIR}/test-portable")
  set(_zevra_test_portable_outputs)
  foreach(name Sample Runtime)
    set(dir "${_zevra_test_portable}/${name}")
    add_custom_command(OUTPUT "${dir}/.mingw-link"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
      COMMAND ${CMAKE_COMMAND} -E rm -f "${dir}/MinGW"
      COMMAND ${CMAKE_COMMAND} -E create_symlink "${ZEVRA_MINGW_DIR}" "${dir}/MinGW"
      COMMAND ${CMAKE_COMMAND} -E touch "${dir}/.mingw-link"
      DEPENDS "${ZEVRA_MINGW_DIR}/bin/g++.exe" VERBATIM)
    list(APPEND _zevra_test_portable_outputs "${dir}/.mingw-link")
    foreach(dll IN LISTS _zevra_runtime_dlls)
      get_filename_component(dll_name "${dll}" NAME)
      add_custom_command(OUTPUT "${dir}/${dll_name}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
        COMMAND ${CMAKE_COMMAND} -E copy "${dll}" "${dir}/${dll_name}"
        DEPENDS "${dll}" VERBATIM)
      list(APPEND _zevra_test_portable_outputs "${dir}/${dll_name}")
    endforeach()
  endforeach()
  add_custom_target(zevra_test_portable ALL DEPENDS ${_zevra_test_portable_outputs})
  add_dependencies(zevra_ui_tests zevra_test_portable)
  target_compile_definitions(zevra_ui_tests PRIVATE ZEVRA_REAL_MINGW_DIR="${ZEVRA_MINGW_DIR}"
    ZEVRA_TEST_PORTABLE_ROOT="${_zevra_test_portable}")
endif()
