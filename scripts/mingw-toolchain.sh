#!/bin/bash
# Makes the MinGW folder that the Windows zip ships beside zevra.exe (GCC
# 12.2.0 and binutils 2.40 for Windows x64, built from Debian 12 source
# packages by scripts/mingw-toolchain/compile.sh and trimmed by layout.sh) when
# this machine has none yet, and prints its path as the last line.
#
#   scripts/mingw-toolchain.sh            build when missing, print the folder
#   scripts/mingw-toolchain.sh --print    only print where the folder is or would be
#
# The result is cached per machine under ${XDG_CACHE_HOME:-~/.cache}/zevra/ in
# a folder named after a hash of the recipe, so a changed recipe builds anew
# (and the folders of the earlier one are removed) and an unchanged one never
# does; a second run waits for the first (flock). Only the trimming
# (layout.sh) changed: the compiled tree is kept and only laid out again.
# The compile takes about 6 minutes with 8 jobs, the Debian packages not counted.
# JOBS (default: every processor, nproc) sets the parallel jobs, ZEVRA_MINGW_CACHE the cache folder,
# ZEVRA_MINGW_KEEP_WORK=1 keeps the build folders (several GB) for a rerun of
# single stages. Every message goes to stderr.
set -euo pipefail
here=$(cd "$(dirname "$0")/mingw-toolchain" && pwd)
cache=${ZEVRA_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zevra}

compile_key=$(cat "$here/compile.sh" "$here/iconv.c" "$here/iconv.h" | sha256sum | cut -c1-12)
layout_key=$( { echo "$compile_key"; cat "$here/layout.sh" "$here/LICENSES-README.txt" "$here/utf8.manifest"; } \
  | sha256sum | cut -c1-12)
tree=$cache/mingw-gcc12.2-tree-$compile_key   # the installed tree, before layout.sh
folder=$cache/mingw-gcc12.2-$layout_key       # folder/MinGW is what ships

if [ "${1:-}" = --print ]; then
  echo "$folder/MinGW"
  exit 0
fi
if [ -f "$folder/.zevra-built" ]; then
  echo "$folder/MinGW"
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

mkdir -p "$cache"
exec 9>"$cache/mingw-toolchain.lock"
if ! flock -n 9; then
  echo "mingw-toolchain.sh: another run is building the toolchain; waiting for it" >&2
  flock 9
fi
if [ -f "$folder/.zevra-built" ]; then
  echo "$folder/MinGW"
  exit 0
fi

started=$SECONDS
if [ ! -f "$tree/.zevra-built" ]; then
  echo "mingw-toolchain.sh: building the MinGW toolchain for the Windows zip (about 6 minutes with 8 jobs, here ${JOBS:-$(nproc)})" >&2
  # apt-get source needs deb-src lines: a copy of Debian 12's deb822 sources
  # with Types: deb-src, written only when no deb-src line exists.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    if [ ! -f /etc/apt/sources.list.d/debian.sources ]; then
      echo "mingw-toolchain.sh: apt has no deb-src lines and no /etc/apt/sources.list.d/debian.sources to copy them from; add deb-src lines for Debian 12 and run again" >&2
      exit 1
    fi
    if [ ${#as_root[@]} -gt 0 ] && ! command -v sudo >/dev/null 2>&1; then
      echo "mingw-toolchain.sh: apt has no deb-src lines, and sudo is not installed: add them as root with  su -c \"sed 's/^Types: deb\$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > /etc/apt/sources.list.d/debian-src.sources && apt-get update\"  and run this command again." >&2
      exit 1
    fi
    echo "mingw-toolchain.sh: adding /etc/apt/sources.list.d/debian-src.sources (deb-src lines)" >&2
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | "${as_root[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    "${as_root[@]}" apt-get update -qq >&2
  fi
  "$(dirname "$0")/install-deps.sh" toolchain >&2
  # apt-get source needs the source lists, which an update made before the
  # deb-src lines did not fetch.
  if ! apt-get source --print-uris gmp >/dev/null 2>&1; then
    "${as_root[@]}" apt-get update -qq >&2
  fi

  work=$tree.work
  rm -rf "$tree.partial"
  JOBS=${JOBS:-$(nproc)} "$here/compile.sh" "$work" "$tree.partial" >&2
  cp "$work/logs/times.txt" "$tree.partial/times.txt"
  touch "$tree.partial/.zevra-built"
  rm -rf "$tree"
  mv "$tree.partial" "$tree"
  [ "${ZEVRA_MINGW_KEEP_WORK:-0}" = 1 ] || rm -rf "$work"
fi

rm -rf "$folder.partial"
mkdir -p "$folder.partial"
"$here/layout.sh" "$tree" "$folder.partial/MinGW" >&2
touch "$folder.partial/.zevra-built"
rm -rf "$folder"
mv "$folder.partial" "$folder"
# Folders of earlier recipes are of no more use (a build folder configured
# with one configures again, since the recipe is among its inputs).
for old in "$cache"/mingw-gcc12.2-*; do
  case "$old" in
    "$folder" | "$tree" | "$tree.work" | *.lock) ;;
    *) rm -rf "$old" ;;
  esac
done
echo "mingw-toolchain.sh: the MinGW folder is ready after $((SECONDS - started)) s: $folder/MinGW" >&2
echo "$folder/MinGW"
