# Checks the compiler that the portable folder ships: MinGW\ with the
# programs a build starts, the runtime DLLs beside zevra.exe being the very
# files of MinGW\bin (a pupil's program built beside zevra.exe loads those
# first), gcc.ini choosing the built-in compiler, and the licence texts of
# the compiler and of the libraries inside the Qt DLLs. Run as a test:
#   cmake -DFOLDER=<portable folder> -P CheckWindowsBundledCompiler.cmake

cmake_minimum_required(VERSION 3.21)

set(problems)
foreach(file
    MinGW/bin/gcc.exe MinGW/bin/g++.exe MinGW/bin/strip.exe MinGW/bin/as.exe MinGW/bin/ld.exe
    MinGW/x86_64-w64-mingw32/bin/as.exe MinGW/x86_64-w64-mingw32/bin/ld.exe
    MinGW/libexec/gcc/x86_64-w64-mingw32/12.2.0/cc1.exe MinGW/libexec/gcc/x86_64-w64-mingw32/12.2.0/cc1plus.exe
    MinGW/libexec/gcc/x86_64-w64-mingw32/12.2.0/collect2.exe
    MinGW/include/c++/12.2.0/iostream MinGW/x86_64-w64-mingw32/include/windows.h
    MinGW/x86_64-w64-mingw32/lib/crt2.o MinGW/x86_64-w64-mingw32/lib/libmsvcrt.a
    licenses/MinGW/README.txt licenses/MinGW/GCC-COPYING3.txt licenses/MinGW/GCC-RUNTIME-EXCEPTION.txt
    licenses/MinGW/GCC-COPYING3.LIB.txt licenses/MinGW/BINUTILS-COPYING3.txt licenses/MinGW/MINGW-W64-COPYING.txt
    licenses/MinGW/WINPTHREADS-COPYING.txt licenses/MinGW/GMP-COPYING.LESSERv3.txt
    licenses/MinGW/MPFR-COPYING.LESSER.txt licenses/MinGW/MPC-COPYING.LESSER.txt licenses/MinGW/ISL-LICENSE.txt
    licenses/Qt-bundled-libraries-DEBIAN-copyright.txt)
  if(NOT EXISTS "${FOLDER}/${file}")
    list(APPEND problems "${file} is missing")
  endif()
endforeach()

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  if(NOT EXISTS "${FOLDER}/${dll}" OR NOT EXISTS "${FOLDER}/MinGW/bin/${dll}")
    list(APPEND problems "${dll} is not both beside zevra.exe and in MinGW\\bin")
    continue()
  endif()
  file(SHA256 "${FOLDER}/${dll}" beside)
  file(SHA256 "${FOLDER}/MinGW/bin/${dll}" toolchain)
  if(NOT beside STREQUAL toolchain)
    list(APPEND problems "${dll} beside zevra.exe differs from MinGW\\bin\\${dll}")
  endif()
endforeach()

file(STRINGS "${FOLDER}/gcc.ini" mode REGEX "^activ_compil=")
if(NOT mode MATCHES "^activ_compil=2")
  list(APPEND problems "gcc.ini does not choose the built-in compiler (activ_compil=2)")
endif()
file(READ "${FOLDER}/licenses/MinGW/README.txt" readme)
foreach(package gcc-12-source binutils-source gmp mpfr4 mpclib3 isl mingw-w64)
  if(NOT readme MATCHES "${package} [0-9]")
    list(APPEND problems "licenses\\MinGW\\README.txt names no version of ${package}")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The compiler in ${FOLDER}:\n  ${text}")
endif()
message(STATUS "The compiler in ${FOLDER} is complete, with one runtime and its licences")
