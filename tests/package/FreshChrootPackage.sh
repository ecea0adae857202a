#!/usr/bin/env bash
# The Debian package on fresh machines: builds the .deb by the README's route
# in one fresh minimal Debian 12 (debootstrap --variant=minbase), installs it
# into a second fresh one the way the README tells a teacher, and starts it
# there, offscreen and on an X server, as the user nobody.
#
# Before the README's route, the build machine has only what
# `scripts/install-deps.sh run` installs, and cpack must refuse to make a
# package there (no dpkg-shlibdeps, no file).
#
# Run by hand, as root (debootstrap, chroot and mount need it), with network
# access to a Debian mirror; it takes some minutes, most of them downloads:
#   tests/package/FreshChrootPackage.sh
# Where lintian is installed, the package is also checked with it (every tag
# fails). Set ZEVRA_CHROOT_DEB_OUT to a folder to keep the package there.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, reaches the build in the chroot.
# Set ZEVRA_DEBIAN_MIRROR for another mirror. The minimal system is made once
# and kept as a tarball in ~/.cache/zevra (XDG_CACHE_HOME), as are the
# downloaded packages (apt checks them as always); each run unpacks two fresh
# copies of it. The source is the working tree, as git sees it (tracked and
# untracked files, without what .gitignore names).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mirror=${ZEVRA_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zevra
base_tarball=$cache/debian-bookworm-minbase.tar
apt_cache=$cache/chroot-apt-archives
started=$SECONDS

fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "== $(date -u +%H:%M:%S) $*"; }
[ "$(id -u)" -eq 0 ] || fail "run as root: debootstrap, chroot and mount need it"
"$source_dir/scripts/install-deps.sh" chroot
for tool in debootstrap chroot mount git; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

work=$(mktemp -d /tmp/zevra-chroot-XXXXXX)
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

if [ ! -f "$base_tarball" ]; then
  step "debootstrap --variant=minbase bookworm (once; kept in $base_tarball)"
  mkdir -p "$cache"
  debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log"; fail "debootstrap"; }
  tar -C "$work/base" -cf "$base_tarball.part" . && mv "$base_tarball.part" "$base_tarball"
  rm -rf --one-file-system "$work/base"
fi

# A fresh system in $1: the minimal base, the host's name resolution, the
# kernel's file systems, the package cache, and apt answering yes as a
# teacher at the keyboard would.
fresh_system() {
  local root=$1
  mkdir -p "$root" "$apt_cache"
  tar -C "$root" -xf "$base_tarball"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"
  echo 'APT::Get::Assume-Yes "true";' >"$root/etc/apt/apt.conf.d/90zevra-test-yes"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount --bind /dev "$root/dev" && mounted+=("$root/dev")
  mount --bind "$apt_cache" "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")
}
in_system() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TERM=dumb DEBIAN_FRONTEND=noninteractive ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} "$@"
}

# The README's commands: the first and second sh blocks of its section
# "A Debian package" (build; install on the pupils' machines).
readme_block() {
  awk -v want="$1" '
    /^## / { section = ($0 == "## A Debian package") }
    section && /^```sh$/ { block++; inside = 1; next }
    inside && /^```$/ { inside = 0; next }
    section && inside && block == want { print }
  ' "$source_dir/README.md"
}
build_route=$(readme_block 1)
install_route=$(readme_block 2)
[ -n "$build_route" ] && [ -n "$install_route" ] || fail "README.md: no sh blocks in \"A Debian package\""
echo "$build_route" | grep -q 'cpack -G DEB' || fail "README.md: the build block does not run cpack"

step "the build machine: a fresh minimal system with the source in /src"
builder=$work/builder
fresh_system "$builder"
mkdir "$builder/src"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard -- . ':!third_party' |
  (cd "$source_dir" && tar --null -T - -cf -) | tar -C "$builder/src" -xf -

step "only what run-editor.sh installs: cpack must refuse to make a package"
in_system "$builder" bash -c 'cd /src && scripts/install-deps.sh run' >"$work/run-deps.log" 2>&1 ||
  { tail -20 "$work/run-deps.log"; fail "scripts/install-deps.sh run"; }
in_system "$builder" bash -c 'cd /src && cmake -S . -B build-refused -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEVRA_BUILD_TESTS=OFF' \
  >"$work/refused.log" 2>&1 || { tail -20 "$work/refused.log"; fail "cmake without dpkg-dev"; }
if in_system "$builder" bash -c 'cd /src/build-refused && cpack -G DEB' >>"$work/refused.log" 2>&1; then
  cat "$work/refused.log"
  fail "cpack made a package without dpkg-shlibdeps"
fi
grep -q 'dpkg-shlibdeps' "$work/refused.log" || { cat "$work/refused.log"; fail "cpack failed, but not for dpkg-shlibdeps"; }
ls "$builder"/src/build-refused/*.deb >/dev/null 2>&1 && fail "a .deb was left in build-refused"
grep -A3 'CMake Error' "$work/refused.log" | sed 's/^/   | /'

step "the README's route:"
echo "$build_route" | sed 's/^/   $ /'
in_system "$builder" bash -euo pipefail -c "cd /src
$build_route" >"$work/route.log" 2>&1 || { tail -40 "$work/route.log"; fail "the README's route"; }
deb=$(cd "$builder/src" && ls build-release/zevra_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { tail -20 "$work/route.log"; fail "the README's route made no .deb in build-release"; }
grep -q 'Generating dependency list' "$work/route.log" || fail "cpack did not compute the dependencies"
cp "$builder/src/$deb" "$work/"
deb=$work/$(basename "$deb")
echo "   $(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
if command -v lintian >/dev/null; then
  lintian --info --display-info --pedantic --fail-on error,warning,info,pedantic "$deb" >"$work/lintian.log" 2>&1 || true
  grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" >"$work/lintian.tags" || true
  [ -s "$work/lintian.tags" ] && { cat "$work/lintian.tags"; fail "lintian reports the tags above"; }
  echo "   lintian --info --display-info --pedantic: no tags"
fi
if [ -n "${ZEVRA_CHROOT_DEB_OUT:-}" ]; then
  mkdir -p "$ZEVRA_CHROOT_DEB_OUT" && cp "$deb" "$ZEVRA_CHROOT_DEB_OUT/"
fi
for i in "${!mounted[@]}"; do
  case "${mounted[i]}" in "$builder"/*) umount -l "${mounted[i]}"; unset 'mounted[i]' ;; esac
done
mounted=("${mounted[@]}")
rm -rf --one-file-system "$builder"

step "the pupils' machine: a second fresh minimal system"
pupil=$work/pupil
fresh_system "$pupil"
mkdir -p "$pupil/root/packages"
cp "$deb" "$pupil/root/packages/"
echo "$install_route" | sed 's/^/   $ /'
in_system "$pupil" bash -euo pipefail -c "apt-get update -qq && cd /root/packages && $install_route" \
  >"$work/install.log" 2>&1 || { tail -30 "$work/install.log"; fail "installing the package"; }
in_system "$pupil" dpkg-query -W -f='${Status}\n' zevra | grep -q 'install ok installed' || fail "zevra is not installed"
missing=$(in_system "$pupil" ldd /usr/bin/zevra | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"

# Started as nobody; it must come up, stay up and give that user ~/Zevra
# with the shipped defaults. $1: what runs it (offscreen, or xvfb-run). It
# runs in a process group of its own (setsid), which is ended afterwards.
start_as_pupil() {
  local how=$1 home=/tmp/pupil-$1
  in_system "$pupil" bash -c "rm -rf $home && mkdir -m 777 $home"
  in_system "$pupil" bash -c "
    cd $home
    as_pupil='setsid setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=$home'
    if [ $how = offscreen ]; then
      \$as_pupil QT_QPA_PLATFORM=offscreen zevra >$home/zevra.log 2>&1 &
    else
      \$as_pupil xvfb-run -a -s '-screen 0 1280x1024x24' zevra >$home/zevra.log 2>&1 &
    fi
    program=\$!
    for _ in \$(seq 600); do
      cmp -s $home/Zevra/key_ccpp.ini /usr/share/zevra/key_ccpp.ini && cmp -s $home/Zevra/gcc.ini /usr/share/zevra/gcc.ini && break
      kill -0 \$program 2>/dev/null || { cat $home/zevra.log; echo 'zevra ended at start-up'; exit 1; }
      sleep 0.1
    done
    sleep 2
    kill -0 \$program 2>/dev/null || { cat $home/zevra.log; echo 'zevra did not keep running'; exit 1; }
    [ -f $home/Zevra/key_ccpp.ini ] || { echo 'no ~/Zevra/key_ccpp.ini'; exit 1; }
    kill -- -\$program 2>/dev/null; wait \$program 2>/dev/null
    exit 0" || fail "zevra did not start ($how)"
  echo "   started ($how) as nobody: running, ~/Zevra holds the shipped defaults"
}
step "zevra started offscreen, with nothing else installed"
start_as_pupil offscreen
step "zevra started on an X server (xvfb installed for the test)"
in_system "$pupil" apt-get install -qq --no-install-recommends xvfb xauth >"$work/xvfb.log" 2>&1 ||
  { tail -20 "$work/xvfb.log"; fail "installing xvfb"; }
start_as_pupil xvfb

step "passed in $((SECONDS - started)) s: built by the README's route, installed into a fresh system, started"
