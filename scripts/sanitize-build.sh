#!/usr/bin/env bash
# Configures and builds build-sanitize: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, the whole program, its tests and the fuzz
# targets. Used by scripts/sanitize-tests.sh and scripts/fuzz.sh.
#   scripts/sanitize-build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test fuzz
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-O1 \
  -DZEVRA_SANITIZE=ON -DZEVRA_BUILD_FUZZERS=ON >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build-sanitize -j "$(nproc)" "${targets[@]}"
