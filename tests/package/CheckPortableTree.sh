#!/usr/bin/env bash
# The picture of the portable folder in a document against the Windows zip:
# every file and folder at the top of the zip is named in the picture, and
# every name there is in the zip unless its description begins with
# "optional" or "add" or says it is "created on first use".
# The picture is the first ``` block after the heading; its entries are the
# rows indented by two blanks: the names (comma-separated; a trailing "\"
# marks a folder, "*.dll" stands for every DLL), then, after two or more
# blanks, the description. Rows indented further continue a description.
#   CheckPortableTree.sh DOCUMENT HEADING ZIP CMAKE
set -euo pipefail
document=$1
heading=$2
zip=$3
cmake=$4
fail() { echo "FAILED: $*" >&2; exit 1; }

picture=$(awk -v heading="$heading" '
  $0 == heading { found = 1; next }
  found && /^```/ { if (inside) exit; inside = 1; next }
  inside { print }
' "$document")
[ -n "$picture" ] || fail "$document: no picture after \"$heading\""

# The zip's top level: Zevra/<name> for files, Zevra/<name>/ for folders.
top=$("$cmake" -E tar tf "$zip" | sed -n 's|^Zevra/\([^/]*\)\(/.*\)\{0,1\}$|\1|p' | sort -u | grep -v '^$')
folders=$("$cmake" -E tar tf "$zip" | sed -n 's|^Zevra/\([^/]*\)/.*$|\1|p' | sort -u)

named=()
required=()
while IFS= read -r row; do
  [[ $row =~ ^\ \ [^\ ] ]] || continue
  rest=${row:2}
  if [[ $rest =~ ^([^\ ]+(\ [^\ ]+)*)\ \ +(.*)$ ]]; then
    names=${BASH_REMATCH[1]}
    description=${BASH_REMATCH[3]}
  else
    names=$rest
    description=
  fi
  optional=false
  case "$description" in optional* | add* | *"created on first use"*) optional=true ;; esac
  IFS=',' read -ra parts <<<"$names"
  for part in "${parts[@]}"; do
    part=$(sed -E 's/^ +//; s/ +$//' <<<"$part")
    [ -n "$part" ] || continue
    [[ $part == Zevra\\ ]] && continue
    name=${part%%\\*} # MinGW\bin\ is the folder MinGW
    named+=("$name")
    $optional || required+=("$part")
  done
done <<<"$picture"

for entry in $top; do
  found=false
  for name in "${named[@]}"; do
    # shellcheck disable=SC2053 # "*.dll" is a pattern
    if [[ $entry == $name ]]; then found=true; break; fi
  done
  $found || fail "$zip holds $entry, which the picture in $document (\"$heading\") does not name"
done
for part in "${required[@]}"; do
  name=${part%%\\*}
  if [[ $name == *'*'* ]]; then
    matches=false
    for entry in $top; do
      # shellcheck disable=SC2053
      [[ $entry == $name ]] && matches=true
    done
    $matches || fail "the picture names $part, which $zip lacks"
  elif [[ $part == *\\ ]]; then
    grep -qxF "$name" <<<"$folders" || fail "the picture names the folder $part, which $zip lacks"
  else
    grep -qxF "$name" <<<"$top" || fail "the picture names $part, which $zip lacks"
  fi
done
echo "$(basename "$zip"): its top level matches the picture in $document (\"$heading\")"
