# Checks that a folder of Windows programs is complete: every DLL that one
# of its .exe or .dll files imports is either in the folder itself or part
# of Windows. Run as a test:
#   cmake -DFOLDER=<folder> -DOBJDUMP=<x86_64-w64-mingw32-objdump> -P CheckWindowsImports.cmake

cmake_minimum_required(VERSION 3.21)

# What Windows itself provides to the files of the portable folder.
set(system_dlls
  advapi32 authz comdlg32 d3d9 d3d11 dwmapi dwrite dxgi gdi32 imm32 kernel32 mpr msvcrt netapi32 ole32 oleaut32
  shcore shell32 shlwapi user32 userenv uxtheme version winmm winspool.drv ws2_32 wtsapi32)

file(GLOB_RECURSE binaries "${FOLDER}/*.exe" "${FOLDER}/*.dll")
if(NOT binaries)
  message(FATAL_ERROR "${FOLDER} holds no programs: build the target zevra_portable")
endif()
file(GLOB present RELATIVE "${FOLDER}" "${FOLDER}/*.dll")
string(TOLOWER "${present}" present)

set(missing)
foreach(binary IN LISTS binaries)
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "DLL Name: " "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" name)
    string(REGEX REPLACE "\\.dll$" "" stem "${name}")
    if(name IN_LIST present OR stem IN_LIST system_dlls OR name IN_LIST system_dlls OR name MATCHES "^api-ms-win-")
      continue()
    endif()
    file(RELATIVE_PATH shown "${FOLDER}" "${binary}")
    list(APPEND missing "${shown} needs ${name}")
  endforeach()
endforeach()

if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "The folder ${FOLDER} lacks DLLs:\n  ${text}")
endif()
list(LENGTH binaries count)
message(STATUS "${count} programs and DLLs in ${FOLDER}, every import found")
