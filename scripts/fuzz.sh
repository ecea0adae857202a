#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang, libFuzzer, ASan, UBSan) and
# runs each, all at once, for a fixed time on its stored corpus. A failing
# input is kept in build-sanitize/fuzz/<target>/; reproduce it with
#   build-sanitize/tests/fuzz/<target> <that file>
# and, once mended, add it to tests/fuzz/corpus/<target>/ as a regression case.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    (default: 20 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
shift || true
started=$SECONDS
if [ $# -eq 0 ]; then
  set -- $(cd tests/fuzz && ls -- *Fuzz.cpp | sed 's/\.cpp$//')
fi
scripts/sanitize-build.sh "$@"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
pids=()
for target in "$@"; do
  work="build-sanitize/fuzz/$target"
  mkdir -p "$work/corpus"
  # New inputs go to the work corpus; the stored inputs are only read.
  build-sanitize/tests/fuzz/"$target" "$work/corpus" "tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/" >"$work/log.txt" 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  target="${@:$((i + 1)):1}"
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -Eo 'Done [0-9]+ runs' "build-sanitize/fuzz/$target/log.txt" || echo done)"
  else
    failed+=("$target")
    echo "$target FAILED:" >&2
    tail -n 40 "build-sanitize/fuzz/$target/log.txt" >&2
  fi
done
echo "Fuzzing ($seconds s a target): $((SECONDS - started)) s"
[ ${#failed[@]} -eq 0 ]
