#!/usr/bin/env bash
# Builds Zevra with its tests (installing the Debian packages it needs when
# missing) and runs the whole suite headless: the Linux build first, then
# the Windows build under Wine. A warning in Zevra's own code stops either
# build (ZEVRA_WERROR).
set -euo pipefail
cd "$(dirname "$0")/.."

# The Windows packages too, unless that part is skipped: the Linux suite's
# compiler-message cases include the MinGW-w64 g++.
if [ "${ZEVRA_SKIP_WINDOWS:-0}" != 1 ]; then
  scripts/install-deps.sh test windows
else
  scripts/install-deps.sh test
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEVRA_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"

# The same suite under ASan and UBSan, then every fuzz target for a short time.
if [ "${ZEVRA_SKIP_SANITIZERS:-0}" != 1 ]; then
  scripts/sanitize-tests.sh
  scripts/fuzz.sh "${ZEVRA_FUZZ_SECONDS:-20}"
fi

if [ -x scripts/windows-test.sh ] && [ "${ZEVRA_SKIP_WINDOWS:-0}" != 1 ]; then
  scripts/windows-test.sh
fi
