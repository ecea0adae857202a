#!/bin/sh
# Runs a Windows program under Wine as an ordinary user (nobody): the
# emulator of the Windows tests of what access lists must stop. Wine keeps a
# file's access list in its Unix permissions, which root passes anyway.
#   cmake/wine-run-as-user.sh PROGRAM.exe [ARGUMENTS...]
# The user's Wine prefix and cache lie in a folder of their own under /tmp,
# one for each prefix of cmake/wine-run.sh (ZEVRA_WINEPREFIX), made on first
# use. The program's folder and wine-run.sh are copied there too (only what
# changed), since the checkout may lie where that user cannot go, such as
# root's home or a private temporary folder. Run by an ordinary user, the
# program simply runs under wine-run.sh.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" != 0 ]; then
  exec "$here/wine-run.sh" "$@"
fi
owner="${ZEVRA_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zevra/wine}"
home="${TMPDIR:-/tmp}/zevra-wine-user-$(printf '%s' "$owner" | md5sum | cut -c1-12)"
mkdir -p "$home"
chown 65534:65534 "$home"
chmod 700 "$home"
program=$1
shift
stage="$home/stage"
(
  flock 9 # tests start in parallel
  mkdir -p "$stage/bin"
  cp -u "$here/wine-run.sh" "$stage/"
  cp -a -u "$(dirname "$program")/." "$stage/bin/"
  chmod -R a+rX "$stage"
) 9>"$home/stage.lock"
exec setpriv --reuid=65534 --regid=65534 --clear-groups \
  env HOME="$home" XDG_CACHE_HOME="$home/cache" ZEVRA_WINEPREFIX="$home/wine" TMPDIR="$home" \
  "$stage/wine-run.sh" "$stage/bin/$(basename "$program")" "$@"
