#!/usr/bin/env bash
# Builds the Debian package from a build folder and runs Debian's own
# validators over it: lintian with every tag shown (pedantic and info
# included: any tag fails), appstreamcli on the installed tree, and
# desktop-file-validate on the menu entry. Also checks that the changelog,
# the AppStream release and the package name one version.
# In a Debug build nothing is optimised, so glibc's fortified functions
# cannot be used there: that one lintian tag is let through for Debug only
# (the packaged Release build has no such exception).
#   ValidateDebianPackage.sh BUILD_DIR CPACK BUILD_TYPE
set -euo pipefail
build=$1
cpack=$2
build_type=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/zevra-validate-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

for tool in lintian appstreamcli desktop-file-validate dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh test"
done

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package="$work/out/zevra_${version}_amd64.deb"
[ -f "$package" ] || fail "no zevra_${version}_amd64.deb"

# One version everywhere.
changelog_version=$(dpkg-parsechangelog -l "$source_dir/resources/linux/changelog" -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "resources/linux/changelog starts with $changelog_version, the package is $version: add an entry"
metainfo=$(ls "$source_dir"/resources/linux/*.metainfo.xml)
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$release" = "$version" ] || fail "the newest release in $metainfo is $release, the package is $version"

# lintian: nothing at all may be reported.
suppress=()
[ "$build_type" = Debug ] && suppress=(--suppress-tags hardening-no-fortify-functions)
lintian --info --display-info --pedantic --fail-on error,warning,info,pedantic "${suppress[@]}" \
  "$package" >"$work/lintian.log" 2>&1 || true
grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" >"$work/lintian.tags" || true
if [ -s "$work/lintian.tags" ]; then
  cat "$work/lintian.tags"
  fail "lintian reports the tags above"
fi

# AppStream and the desktop entry, on the installed tree.
dpkg-deb -x "$package" "$work/root"
appstreamcli validate-tree --pedantic --no-net "$work/root" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate-tree"; }
desktop=$work/root/usr/share/applications/zevra.desktop
hints=$(desktop-file-validate "$desktop" 2>&1) || { echo "$hints"; fail "desktop-file-validate"; }
[ -z "$hints" ] || { echo "$hints"; fail "desktop-file-validate has remarks"; }
echo "zevra_${version}_amd64.deb: lintian (pedantic, info), appstreamcli (pedantic) and desktop-file-validate report nothing"
