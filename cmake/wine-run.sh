#!/bin/sh
# Runs a Windows program under Wine: the emulator CTest uses for every test
# of the Windows build, and the way the scripts start zevra.exe.
#   cmake/wine-run.sh PROGRAM.exe [ARGUMENTS...]
#   cmake/wine-run.sh --prepare      only make the prefix and the locale
#
# Wine runs in a private prefix (ZEVRA_WINEPREFIX, by default
# ~/.cache/zevra/wine), made on first use. Wine hands no QT_* variable of
# Linux to the program, so the two Qt needs in every run live in the prefix's
# user environment: the font folder of the offscreen platform (Liberation,
# whose Mono stands in for Courier New with the same metrics, as on Linux)
# and Qt's messages on stderr; Courier New is replaced by Liberation Mono for
# the real windows platform too. The window tests choose the offscreen platform
# themselves; zevra.exe gets the real windows platform.
#
# Wine plays a Russian Windows (OEM code page 866 for cmd.exe and the batch
# files, 1251 for ANSI), which it takes from the Linux locale ru_RU.UTF-8;
# where the system lacks that locale, it is compiled once into the cache.
set -eu

cache="${XDG_CACHE_HOME:-$HOME/.cache}/zevra"
: "${ZEVRA_WINEPREFIX:=$cache/wine}"
export WINEPREFIX="$ZEVRA_WINEPREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
export LC_ALL=ru_RU.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  export LOCPATH="$cache/locale"
fi

# The stamp names the version of the prefix's settings below.
settings=3
stamp="$WINEPREFIX/.zevra-ready"
ready() {
  [ "$(cat "$stamp" 2>/dev/null)" = "$settings" ] && { [ -z "${LOCPATH:-}" ] || [ -e "$LOCPATH/ru_RU.UTF-8/LC_CTYPE" ]; }
}

if ! ready; then
  mkdir -p "$cache" "$(dirname "$WINEPREFIX")"
  # Tests start in parallel: one of them prepares, the others wait for it.
  (
    flock 9
    if [ -n "${LOCPATH:-}" ] && [ ! -e "$LOCPATH/ru_RU.UTF-8/LC_CTYPE" ]; then
      mkdir -p "$LOCPATH"
      if ! localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8.partial" >/dev/null 2>&1; then
        echo "wine-run.sh: cannot make the locale ru_RU.UTF-8 (install the package locales)" >&2
        exit 1
      fi
      mv "$LOCPATH/ru_RU.UTF-8.partial" "$LOCPATH/ru_RU.UTF-8"
    fi
    if [ "$(cat "$stamp" 2>/dev/null)" != "$settings" ]; then
      if [ ! -e "$WINEPREFIX/system.reg" ]; then
        echo "wine-run.sh: preparing the Wine prefix $WINEPREFIX (once, about half a minute)" >&2
        wineboot --init </dev/null >/dev/null 2>&1
      fi
      wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ \
        /d 'Z:\usr\share\fonts\truetype\liberation' /f </dev/null >/dev/null 2>&1
      wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /t REG_SZ /d 1 /f </dev/null >/dev/null 2>&1
      # Windows' own editor font, for the real windows platform (GDI).
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ /d 'Liberation Mono' /f \
        </dev/null >/dev/null 2>&1
      wineserver -w
      echo "$settings" >"$stamp"
    fi
  ) 9>"$cache/wine-run.lock"
fi

[ "${1:-}" = --prepare ] && exit 0

# Wine starts its server and its services (services.exe, winedevice.exe and
# more) on demand, and they inherit the output of the program that caused
# it; CTest would then wait for its pipes until they end, long after the
# test. So the program writes into files that are passed on when it ends.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
wine "$@" </dev/null >"$out" 2>"$err" || status=$?
# Under load Wine now and then fails to start a program at all: it ends at
# once with an error and without a word from the program or from Wine. A
# program that ran says something (every test does), so only that silent
# failure is tried once more.
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  status=0
  wine "$@" </dev/null >"$out" 2>"$err" || status=$?
fi
cat "$err" >&2
cat "$out"
exit "$status"
