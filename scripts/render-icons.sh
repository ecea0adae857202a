#!/bin/sh
# Renders the icon drawings resources/icons/src/<name>.svg into the PNG files
# resources/icons/<name>-<px>.png that the program bundles, and the program's
# icon into resources/zevra.ico for the Windows build.
#
# A developer tool only: the build uses the committed PNG files. It needs
# rsvg-convert (Debian: librsvg2-bin) and, for the .ico, ImageMagick's convert.
# Run it from anywhere after changing a drawing, then commit the results.
set -eu

root=$(CDPATH='' cd -- "$(dirname -- "$0")/.." && pwd)
src="$root/resources/icons/src"
out="$root/resources/icons"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "render-icons.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
    exit 1
fi

# 25 and 50 px serve the toolbar, 20 and 40 px the menus (the larger ones for
# screens at twice the pixel density), 16 and 32 px the title bar and task bar;
# the program's icon also at 48 and 256 px, for menus and software centres.
sizes="16 20 25 32 40 50"

count=0
for svg in "$src"/*.svg; do
    name=$(basename "$svg" .svg)
    list=$sizes
    [ "$name" = zevra ] && list="$sizes 48 256"
    for px in $list; do
        rsvg-convert --width "$px" --height "$px" --format png \
            --output "$out/$name-$px.png" "$svg"
    done
    count=$((count + 1))
done
echo "render-icons.sh: $count drawings rendered into $out"

# The .ico holds 16, 32, 48 and 256 px.
if command -v convert >/dev/null 2>&1; then
    convert "$out/zevra-16.png" "$out/zevra-32.png" "$out/zevra-48.png" \
        "$out/zevra-256.png" "$root/resources/zevra.ico"
    echo "render-icons.sh: $root/resources/zevra.ico written"
else
    echo "render-icons.sh: ImageMagick's convert is missing, zevra.ico left as it was" >&2
fi
