#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks what it holds and
# declares, unpacks it into a root of its own and starts the installed
# program there offscreen as the user nobody, whose program folder
# (<root>/usr/bin) is read-only: the program must come up and give that user
# ~/Zevra with the shipped defaults.
#   CheckDebianPackage.sh BUILD_DIR CPACK
set -euo pipefail
build=$1
cpack=$2
work=$(mktemp -d /tmp/zevra-deb-XXXXXX) # reachable for nobody, whatever TMPDIR is
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package="$work/out/zevra_${version}_amd64.deb"
[ -f "$package" ] || { ls "$work/out"; fail "no zevra_${version}_amd64.deb"; }

# What it holds.
dpkg-deb -c "$package" | awk '{print $NF}' >"$work/contents"
for path in ./usr/bin/zevra ./usr/share/applications/zevra.desktop \
            ./usr/share/icons/hicolor/16x16/apps/zevra.png ./usr/share/icons/hicolor/32x32/apps/zevra.png \
            ./usr/share/icons/hicolor/48x48/apps/zevra.png ./usr/share/icons/hicolor/256x256/apps/zevra.png \
            ./usr/share/icons/hicolor/scalable/apps/zevra.svg ./usr/share/metainfo/io.github.zevra_edu.zevra.metainfo.xml \
            ./usr/share/man/man1/zevra.1.gz ./usr/share/man/ru/man1/zevra.1.gz \
            ./usr/share/zevra/gcc.ini ./usr/share/zevra/key_ccpp.ini \
            ./usr/share/doc/zevra/copyright ./usr/share/doc/zevra/changelog.gz; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done

# What it declares.
field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = zevra ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
for needed in libqscintilla2-qt6 libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-qpa-plugins \
              qt6-translations-l10n "xterm | x-terminal-emulator" fonts-dejavu-core; do
  case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
for recommended in g++ gdb; do
  case "$(field Recommends)" in *"$recommended"*) ;; *) fail "Recommends lacks $recommended: $(field Recommends)" ;; esac
done
case "$(field Maintainer)" in *'<'*@*.*'>') ;; *) fail "Maintainer without an address: $(field Maintainer)" ;; esac
case "$(field Maintainer)" in *example.*) fail "Maintainer is a placeholder: $(field Maintainer)" ;; esac
case "$(field Homepage)" in https://*) ;; *) fail "Homepage: $(field Homepage)" ;; esac

# Installed into a root of its own.
root="$work/root"
dpkg-deb -x "$package" "$root"
chmod 755 "$work"
desktop="$root/usr/share/applications/zevra.desktop"
grep -qx 'Exec=zevra %f' "$desktop" || fail "desktop entry: Exec"
for type in text/x-csrc text/x-c++src text/x-chdr text/x-c++hdr; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "desktop entry lacks $type"
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
cmp "$root/usr/share/zevra/key_ccpp.ini" "$(dirname "$0")/../../resources/defaults/key_ccpp.ini" ||
  fail "the shipped key_ccpp.ini differs from resources/defaults"

# Started as nobody, offscreen, with its folder read-only to that user.
home="$work/home"
mkdir -m 777 "$home"
setpriv --reuid=65534 --regid=65534 --clear-groups \
  env -u LANG -u LC_ALL HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR= \
  "$root/usr/bin/zevra" >"$work/zevra.log" 2>&1 &
program=$!
# The start-up copies the defaults before the window is shown: wait for
# them (at most a minute) while the program runs.
seeded() {
  cmp -s "$home/Zevra/key_ccpp.ini" "$root/usr/share/zevra/key_ccpp.ini" &&
    cmp -s "$home/Zevra/gcc.ini" "$root/usr/share/zevra/gcc.ini"
}
for _ in $(seq 600); do
  seeded && break
  kill -0 "$program" 2>/dev/null || { cat "$work/zevra.log"; fail "the installed program ended at start-up"; }
  sleep 0.1
done
seeded || fail "~/Zevra did not get the shipped defaults: $(ls -la "$home/Zevra" 2>&1)"
kill -0 "$program" 2>/dev/null || { cat "$work/zevra.log"; fail "the installed program did not keep running"; }
[ "$(ls "$root/usr/bin")" = zevra ] || fail "the program wrote into its folder: $(ls "$root/usr/bin")"
echo "zevra_${version}_amd64.deb: contents, fields and an offscreen start as nobody checked"
