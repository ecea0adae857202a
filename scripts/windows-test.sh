#!/usr/bin/env bash
# The Windows check: installs what is missing, builds the MinGW folder that
# the zip ships when this machine has none, cross-builds the whole program
# and its tests with MinGW-w64 (the Qt for MinGW is unpacked on first use),
# makes the portable folder, and runs the whole test suite under Wine.
# A warning in Zevra's own code stops the build (ZEVRA_WERROR).
# A second run rebuilds only what changed. Exits non-zero on any failure.
#   scripts/windows-test.sh [CTEST ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
scripts/install-deps.sh test windows
# The compiler the zip ships: built from Debian's sources on the first run
# on a machine (about 6 to 10 minutes), then taken from the cache.
toolchain_started=$SECONDS
scripts/mingw-toolchain.sh >/dev/null
echo "windows-test.sh: the MinGW folder took $((SECONDS - toolchain_started)) s"

cmake --preset windows -DZEVRA_WERROR=ON >/dev/null
cmake --build --preset windows -j "$(nproc)" # with the portable folder build-win/Zevra

# The Wine prefix that cmake/wine-run.sh uses, made before the tests start in
# parallel; one persistent server for the whole run, without our output pipes.
export ZEVRA_WINEPREFIX="${ZEVRA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zevra/wine}"
cmake/wine-run.sh --prepare
stop_wineserver() { WINEPREFIX="$ZEVRA_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true; }
trap stop_wineserver EXIT
WINEPREFIX="$ZEVRA_WINEPREFIX" wineserver -p </dev/null >/dev/null 2>&1

# Wine under a full parallel load now and then fails to start a program or
# loses a console's start; the tests that failed run once more, one at a
# time, and must pass then. The first run's failures stay in the log above.
if ! ctest --preset windows -j "$(nproc)" "$@"; then
  echo "windows-test.sh: the failed tests once more, one at a time:"
  ctest --preset windows --rerun-failed -j 1
fi
echo "Windows build and tests under Wine: $((SECONDS - started)) s"
