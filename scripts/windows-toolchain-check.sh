#!/usr/bin/env bash
# The portable Windows folder with a toolchain in MinGW\bin, tried as a pupil
# would under Wine on a virtual X display: the sample first.cpp is compiled
# and run directly, then through compile_run.bat and run.bat, twice each, by
# clicks on the toolbar. The toolchain is the stand-in of the tests, whose
# compiler produces a program that imports a DLL lying only in MinGW\bin, so
# each run of the program shows whether it found the toolchain's runtime.
#   scripts/windows-toolchain-check.sh          (screenshots in /tmp/zevra-toolchain-check)
# ZEVRA_CHECK_DISPLAY chooses the X display number (default 62). Exits
# non-zero when a start is missing or the program did not find its DLL.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "windows-toolchain-check.sh: $tool is missing (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done

cmake --preset windows >/dev/null
cmake --build --preset windows --target zevra_portable zevra_standin_tool zevra_standin_with_runtime >/dev/null

work=/tmp/zevra-toolchain-check
rm -rf "$work"
mkdir -p "$work"
cp -a build-win/Zevra "$work/Zevra"
mkdir -p "$work/Zevra/MinGW/bin"
for tool in g++ gcc strip; do cp build-win/bin/zevra_standin_tool.exe "$work/Zevra/MinGW/bin/$tool.exe"; done
cp build-win/test-runtime/zevra_test_runtime.dll "$work/Zevra/MinGW/bin/"
cp build-win/test-runtime/zevra_standin_with_runtime.exe "$work/produced.exe"
export ZEVRA_STANDIN_LOG="Z:${work//\//\\}\\log.txt"
export ZEVRA_STANDIN_PRODUCT="Z:${work//\//\\}\\produced.exe"

# A prefix of its own whose windows Wine places itself (no window manager
# runs on the virtual display), so that clicks reach them.
export ZEVRA_WINEPREFIX="${ZEVRA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zevra/wine}-gui"
cmake/wine-run.sh --prepare
WINEPREFIX="$ZEVRA_WINEPREFIX" WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
  </dev/null >/dev/null 2>&1
WINEPREFIX="$ZEVRA_WINEPREFIX" wineserver -w

display=":${ZEVRA_CHECK_DISPLAY:-62}"
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  WINEPREFIX="$ZEVRA_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done

cmake/wine-run.sh "$work/Zevra/zevra.exe" >"$work/zevra.log" 2>&1 &
window=""
for _ in $(seq 180); do
  window=$(xdotool search --onlyvisible --class 'zevra' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "windows-toolchain-check.sh: no main window; log: $work/zevra.log" >&2; exit 1; }
sleep 2

records() { if [ -f "$work/log.txt" ]; then grep -c '^end$' "$work/log.txt"; else echo 0; fi; }
# Clicks the toolbar button whose left edge is at x, then waits for the
# expected number of starts in the log.
click() {
  xdotool mousemove $(($2 + 15)) 58
  sleep 0.4
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  for _ in $(seq 40); do [ "$(records)" -ge "$3" ] && break; sleep 0.5; done
  echo "$1: $(records) starts (expected $3)"
  sleep 1
}
click "first.cpp" 0 0
sleep 2
expected=0
for round in 1 2; do
  expected=$((expected + 2)); click "Компилировать $round" 208 $expected # g++, strip
  expected=$((expected + 1)); click "Запустить $round" 280 $expected
done
for round in 1 2; do
  expected=$((expected + 4)); click "compile_run.bat $round" 240 $expected # g++ --version, g++, strip, the program
  xdotool key space # the console waits for a key
  sleep 2
done
for round in 1 2; do
  expected=$((expected + 1)); click "run.bat $round" 312 $expected
  xdotool key space
  sleep 2
done
import -window root "$work/screenshot.png"
echo "screenshot: $work/screenshot.png"

runs=$(grep -c '^program=first.exe$' "$work/log.txt" || true)
found=$(grep -c '^runtime=zevra-test-runtime$' "$work/log.txt" || true)
echo "starts: $(records) of $expected; runs of first.exe: $runs, with the toolchain's DLL found: $found"
[ "$(records)" -eq "$expected" ] && [ "$runs" -eq 6 ] && [ "$found" -eq 6 ]
