#!/usr/bin/env bash
# The whole Linux suite once more, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer: the first memory fault, leak or undefined
# behaviour fails its test.
#   scripts/sanitize-tests.sh [CTEST ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
scripts/sanitize-build.sh
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" "$@"
echo "Linux suite under ASan and UBSan: $((SECONDS - started)) s"
