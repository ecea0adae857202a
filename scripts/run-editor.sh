#!/usr/bin/env bash
# Builds Zevra (installing the Debian packages it needs when missing) and
# starts the editor. Arguments are passed to the editor: a document to open.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEVRA_BUILD_TESTS=OFF >/dev/null
cmake --build build-release -j "$(nproc)"
exec build-release/app/zevra "$@"
