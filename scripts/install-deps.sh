#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zevra need,
# only those that are missing, through sudo when not run as root (without
# sudo it says how to install them as root with su).
# Usage: scripts/install-deps.sh [run|package|test|windows|toolchain|fuzz|chroot|bench]...
set -euo pipefail

run_packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libfontconfig-dev
              qt6-translations-l10n qt6-qpa-plugins fonts-liberation fonts-dejavu-core xterm)
package_packages=(dpkg-dev file) # cpack computes the package's dependencies with dpkg-shlibdeps and file
# gdb: the crash-line tests; gcc-12-locales: the compiler's Russian messages, which a test reads as a pupil's
# environment may show them
test_packages=(libgtest-dev libgmock-dev googletest "${package_packages[@]}" lintian appstream desktop-file-utils
               gdb gcc-12-locales)
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth xz-utils locales)
# What scripts/mingw-toolchain.sh needs to build the zip's MinGW folder from
# Debian's sources (the sources themselves come through apt-get source).
toolchain_packages=(build-essential g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
                    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev mingw-w64-common gcc-12-source
                    binutils-source dpkg-dev m4 texinfo flex bison xz-utils patch file util-linux)
fuzz_packages=(clang libclang-rt-14-dev) # libFuzzer and the sanitizers' runtimes
chroot_packages=(debootstrap) # tests/package/FreshChrootPackage.sh: fresh minimal systems
# bench/compare: Google Benchmark, Xlib and its Damage extension for the probe, a private display,
# and the programs shown beside Zevra
bench_packages=(libbenchmark-dev libx11-dev libxdamage-dev xvfb xauth geany highlight)

wanted=()
for group in "${@:-run}"; do
  case "$group" in
    run) wanted+=("${run_packages[@]}") ;;
    package) wanted+=("${run_packages[@]}" "${package_packages[@]}") ;;
    test) wanted+=("${run_packages[@]}" "${test_packages[@]}") ;;
    windows) wanted+=("${windows_packages[@]}") ;;
    toolchain) wanted+=("${toolchain_packages[@]}") ;;
    fuzz) wanted+=("${fuzz_packages[@]}") ;;
    chroot) wanted+=("${chroot_packages[@]}") ;;
    bench) wanted+=("${run_packages[@]}" "${bench_packages[@]}") ;;
    *) echo "unknown package group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "sudo is not installed: install the missing packages as root with  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'  and run this command again." >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
