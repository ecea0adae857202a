#!/bin/bash
# Makes the shipped MinGW folder from the tree that compile.sh installed:
# the runtime DLLs beside the tools, what a pupil's program never needs
# removed, a manifest beside each tool, and licences\ with every text.
#
#   layout.sh TREE OUT
#
# TREE  compile.sh's result (TREE/zevra-mingw, TREE/sources)
# OUT   the MinGW folder to make (must not exist yet)
# SLIM=0 keeps everything the install put there.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
TREE=$1
OUT=$2
T=x86_64-w64-mingw32
export LC_ALL=C

mkdir -p "$(dirname "$OUT")"
cp -a "$TREE/zevra-mingw" "$OUT"
cd "$OUT"

# The runtime DLLs beside the tools: a program that g++ builds needs them
# unless it is linked with -static, and Zevra puts MinGW\bin first in PATH.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libssp-0.dll libatomic-1.dll libquadmath-0.dll; do
  f=$(find . -name "$dll" -not -path './bin/*' | head -1)
  if [ -n "$f" ]; then mv "$f" bin/; fi
done
cp "$T/lib/libwinpthread-1.dll" bin/
rm -f "$T/lib/libwinpthread-1.dll"

find . -name '*.la' -delete
find . -name '*-gdb.py' -delete
rm -rf share include/ansidecl.h

if [ "${SLIM:-1}" = 1 ]; then
  # binutils' own development files, build-time helpers, and exact copies
  # of other programs (bin\x86_64-w64-mingw32-gcc.exe is gcc.exe).
  rm -f include/bfd*.h include/ctf*.h include/diagnostics.h include/dis-asm.h \
        include/plugin-api.h include/sframe*.h include/symcat.h \
        lib/libbfd.a lib/libctf*.a lib/libopcodes.a lib/libsframe.a
  rmdir include 2>/dev/null || true
  rm -rf lib/gcc/$T/*/install-tools libexec/gcc/$T/*/install-tools
  rm -f bin/$T-*.exe bin/ld.bfd.exe $T/bin/ld.bfd.exe
  # Tools a school editor never starts: profiling, ELF readers, message
  # compilers, the wrappers for link-time optimisation (not built), the
  # coverage tools beside gcov.
  rm -f bin/gprof.exe bin/elfedit.exe bin/dllwrap.exe bin/readelf.exe bin/windmc.exe \
        bin/gcc-ar.exe bin/gcc-nm.exe bin/gcc-ranlib.exe bin/gcov-dump.exe bin/gcov-tool.exe
  # gcc.exe starts as.exe and ld.exe from x86_64-w64-mingw32\bin; the other
  # programs there are copies of those in bin.
  for exe in "$T"/bin/*.exe; do
    case "$(basename "$exe")" in as.exe|ld.exe) ;; *) rm -f "$exe" ;; esac
  done
  # Import libraries of the other C runtimes (the Visual C++ ones and the
  # UCRT): gcc links msvcrt.dll, as every Windows has it.
  rm -f "$T"/lib/libmsvcr[0-9]*.a "$T"/lib/libmsvcp[0-9]*.a "$T"/lib/libucrt*.a "$T"/lib/libvcruntime*.a
fi

# UTF8_MANIFEST=1 puts utf8.manifest beside every program of the toolchain:
# it sets the program's ANSI code page to UTF-8 where Windows knows that
# setting (Windows 10 1903 and later), so that file names outside the
# system's ANSI code page would reach the compiler. Off by default: Wine 8
# honours it only halfway (GetACP() and the command line become UTF-8, but
# the file functions still convert names with the system's code page), so
# that there every Cyrillic name breaks, which works without it.
if [ "${UTF8_MANIFEST:-0}" = 1 ]; then
  while IFS= read -r -d '' exe; do
    cp "$HERE/utf8.manifest" "$exe.manifest"
  done < <(find . -name '*.exe' -print0)
fi

# The licences of everything in the folder.
mkdir -p licenses
cp "$TREE"/sources/*.txt licenses/
rm -f licenses/versions.txt
cp "$HERE/iconv.c" licenses/ICONV-SHIM-SOURCE.c
{
  cat "$HERE/LICENSES-README.txt"
  echo
  echo "Versions of the Debian 12 packages this folder was built from:"
  sed 's/^/  /' "$TREE/sources/versions.txt"
} > licenses/README.txt
# Windows editors expect CR LF in the texts a teacher opens.
find licenses -name '*.txt' -exec sed -i 's/\r\?$/\r/' {} +
