#!/usr/bin/env bash
# Smoke run of the portable Windows folder: zevra.exe from build-win/Zevra
# under Wine with the real windows platform plugin on a virtual X display,
# given a CP866 document in a folder with a Cyrillic name. Waits until the
# main window shows the document's path as its caption, takes a screenshot
# and closes the program again.
#   scripts/windows-smoke.sh [SCREENSHOT.png]     (default /tmp/zevra-windows-smoke/screenshot.png)
# ZEVRA_SMOKE_DISPLAY chooses the X display number (default 27), ZEVRA_PORTABLE_DIR
# another portable folder.
set -euo pipefail
cd "$(dirname "$0")/.."

work=/tmp/zevra-windows-smoke
shot="${1:-$work/screenshot.png}"
display=":${ZEVRA_SMOKE_DISPLAY:-27}"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "windows-smoke.sh: $tool is missing (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done

portable="${ZEVRA_PORTABLE_DIR:-build-win/Zevra}"
[ -n "${ZEVRA_PORTABLE_DIR:-}" ] || { cmake --preset windows >/dev/null && cmake --build --preset windows-portable; }

# The document: CP866 text with CR LF, Cyrillic in a comment and a string.
folder="$work/Проверка Zevra"
document="$folder/привет мир.cpp"
mkdir -p "$folder"
printf '%s\r\n' '#include <iostream>' 'using namespace std;' '' '// Первая программа' 'int main()' '{' \
  '    cout << "Привет, мир!" << endl;' '    return 0;' '}' | iconv -f UTF-8 -t CP866 >"$document"
windows_document="Z:${document//\//\\}"

export ZEVRA_WINEPREFIX="${ZEVRA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zevra/wine}"
cmake/wine-run.sh --prepare
WINEPREFIX="$ZEVRA_WINEPREFIX" wineserver -w # a headless server still running would hang the X run

started_xvfb=""
if ! xdotool getdisplaygeometry --display "$display" >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
  started_xvfb=$!
fi
cleanup() {
  WINEPREFIX="$ZEVRA_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  [ -z "$started_xvfb" ] || kill "$started_xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done

start=$SECONDS
cmake/wine-run.sh "$portable/zevra.exe" "$windows_document" >"$work/zevra.log" 2>&1 &
window=""
while [ $((SECONDS - start)) -lt 90 ]; do
  window=$(xdotool search --onlyvisible --name 'привет мир\.cpp' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.5
done
if [ -z "$window" ]; then
  echo "windows-smoke.sh: no window with the document's caption after 90 s; log: $work/zevra.log" >&2
  exit 1
fi
echo "main window after $((SECONDS - start)) s: $(xdotool getwindowname "$window")"
sleep 3 # let it paint the text
mkdir -p "$(dirname "$shot")"
import -display "$display" -window root "$shot"
echo "screenshot: $shot"
