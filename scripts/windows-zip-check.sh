#!/usr/bin/env bash
# The Windows zip tried as a teacher and a pupil would, under Wine on a
# virtual X display: the zip is unzipped into C:\Школа, its own zevra.exe
# starts with a pupil's broken program in C:\Школа\Мои задачи («Встроенный»,
# the compiler in Zevra\MinGW, PATH untouched), Compile is clicked, the
# error row double-clicked, then the sample first.cpp is compiled and run by
# toolbar clicks. Exits non-zero when the broken program left a program,
# the sample was not built or strip did not run; the screenshots show the
# rows, the caret after the jump and the sample's console.
#   scripts/windows-zip-check.sh        (screenshots in /tmp/zevra-zip-check)
# ZEVRA_CHECK_DISPLAY chooses the X display number (default 63).
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in Xvfb xdotool import unzip; do
  command -v "$tool" >/dev/null || { echo "windows-zip-check.sh: $tool is missing (xvfb, xdotool, imagemagick, unzip)" >&2; exit 1; }
done

cmake --preset windows >/dev/null
cmake --build --preset windows-portable >/dev/null
zip=$(ls build-win/Zevra-*-win64.zip)
work=/tmp/zevra-zip-check
rm -rf "$work"
mkdir -p "$work"

# A prefix of its own whose windows Wine places itself (no window manager
# runs on the virtual display), so that clicks reach them.
export ZEVRA_WINEPREFIX="${ZEVRA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zevra/wine}-gui"
cmake/wine-run.sh --prepare
WINEPREFIX="$ZEVRA_WINEPREFIX" WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
  </dev/null >/dev/null 2>&1
WINEPREFIX="$ZEVRA_WINEPREFIX" wineserver -w

school="$ZEVRA_WINEPREFIX/drive_c/Школа"
rm -rf "$school"
mkdir -p "$school/Мои задачи"
unzip -q "$zip" -d "$school"
printf '%s\r\n' '#include <iostream>' 'using namespace std;' 'int main()' '{' '    int a = 5' '    cout << a << b;' '}' \
  | iconv -f UTF-8 -t CP866 >"$school/Мои задачи/задача 1.cpp"

display=":${ZEVRA_CHECK_DISPLAY:-63}"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  WINEPREFIX="$ZEVRA_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done

cmake/wine-run.sh 'C:\Школа\Zevra\zevra.exe' 'C:\Школа\Мои задачи\задача 1.cpp' >"$work/zevra.log" 2>&1 &
window=""
for _ in $(seq 180); do
  window=$(xdotool search --onlyvisible --class 'zevra' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "windows-zip-check.sh: no main window; log: $work/zevra.log" >&2; exit 1; }
sleep 3

# Clicks the toolbar button whose left edge is at x.
click() {
  xdotool mousemove $(($1 + 15)) 58
  sleep 0.4
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
}
wait_for() { for _ in $(seq 60); do [ -e "$1" ] && return 0; sleep 0.5; done; return 1; }

failed=0
click 208 # Компилировать: the broken program
sleep 10
import -window root "$work/1-broken.png"
if [ -e "$school/Мои задачи/задача 1.exe" ]; then echo "the broken program left задача 1.exe"; failed=1; fi
# The first message row lies below the summary row at the panel's top.
xdotool mousemove 300 905
sleep 0.3
xdotool click --repeat 2 --delay 80 1
sleep 1
import -window root "$work/2-jump.png"

click 0 # the sample first.cpp beside zevra.exe
sleep 3
import -window root "$work/3-sample.png"
click 208
if wait_for "$school/Zevra/first.exe"; then
  sleep 5 # strip follows the compiler
  size=$(stat -c %s "$school/Zevra/first.exe")
  echo "first.exe: $size bytes"
  [ "$size" -lt 60000 ] || { echo "first.exe was not stripped"; failed=1; }
else
  echo "the sample was not built"
  failed=1
fi
sleep 2
click 280 # Запустить
sleep 5
import -window root "$work/4-sample-run.png"
xdotool key Return
sleep 1
xdotool key Return
echo "screenshots: $work/1-broken.png, 2-jump.png, 3-sample.png, 4-sample-run.png"
exit "$failed"
