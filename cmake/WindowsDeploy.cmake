# What the Windows programs need beside them, in two places:
#  - the build's own program folder (bin/): the Qt and QScintilla DLLs, the
#    platform and style plugins, the Russian Qt translation and the MinGW
#    runtime, so that zevra.exe and every test binary start there under Wine;
#  - the portable folder (target zevra_portable, built with everything): the
#    same for zevra.exe alone (without the offscreen platform, which only the
#    tests use), with example settings, the keyword list, a README for
#    teachers and the licence of everything in it (licenses\), and a zip of
#    it; tests check that it holds every DLL its files import and that the
#    README's picture of it is right.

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
set(_zevra_runtime_dlls)
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  _zevra_mingw_runtime_dll(${name} location)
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
  # libstdc++-6.dll is 24 MB with its symbols, 2 MB without.
  foreach(dll IN LISTS _zevra_runtime_dlls)
    get_filename_component(name "${dll}" NAME)
    add_custom_command(OUTPUT "${folder}/${name}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
      COMMAND ${ZEVRA_MINGW_STRIP} --strip-unneeded -o "${folder}/${name}" "${dll}"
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
foreach(licence IN LISTS _zevra_licences)
  get_filename_component(name "${licence}" NAME)
  list(APPEND _zevra_portable_texts "${licence}|licenses/${name}")
endforeach()
# The MinGW runtime DLLs beside zevra.exe (libstdc++, libgcc: GPL 3 with the
# GCC Runtime Library Exception; winpthreads: MIT-style), in the words of
# Debian's packages that hold their sources, and what covers which file.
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

# (An older build put the offscreen platform into the folder as well.)
add_custom_command(OUTPUT "${ZEVRA_PORTABLE_ZIP}"
  COMMAND ${CMAKE_COMMAND} -E rm -f "${ZEVRA_PORTABLE_ZIP}" "${ZEVRA_PORTABLE_DIR}/platforms/qoffscreen.dll"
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
endif()
