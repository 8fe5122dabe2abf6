#!/bin/bash
# Confirms a published Windows release from the source: run from a clean
# checkout of the release's commit, it builds the package unsigned in a
# fresh folder of its own and compares every file of the published zip with
# the rebuild. Where the published textturn.exe is signed, it attaches that
# signature to the rebuilt textturn.exe, compares those bytes, and verifies
# the signature (against CA_FILE where given, else the system's authorities).
# One line per file, equal or not; the exit status is 0 only when all are.
#   tools/confirm_release.sh ZIP [CA_FILE]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: tools/confirm_release.sh ZIP [CA_FILE]" >&2; exit 2; }
zip=$(realpath "$1")
ca=${2:+$(realpath "$2")}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -n "$(git -C "$top" status --porcelain 2>/dev/null)" ]; then
    echo "confirm_release: $top has changes; confirm from a clean checkout" >&2
    exit 2
fi
echo "rebuilding $(git -C "$top" describe --always --tags 2>/dev/null || echo "the tree") unsigned in $work/build"
cmake -S "$top" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DTEXTTURN_BENCH=OFF >"$work/build.log" 2>&1 &&
    cmake --build "$work/build" --target textturn >>"$work/build.log" 2>&1 &&
    (cd "$work/build" && cpack -G ZIP) >>"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; echo "confirm_release: the rebuild failed" >&2; exit 1; }
rebuilt=$(ls "$work/build"/textturn-*-windows-x64.zip)

mkdir "$work/published" "$work/rebuilt"
(cd "$work/published" && cmake -E tar xf "$zip")
(cd "$work/rebuilt" && cmake -E tar xf "$rebuilt")
unequal=0
while IFS= read -r name; do
    a=$work/published/$name
    b=$work/rebuilt/$name
    if [ ! -f "$b" ]; then
        echo "not in the rebuild: $name"
        unequal=1
    elif [ "$(basename "$name")" = textturn.exe ] &&
        osslsigncode extract-signature -in "$a" -out "$work/signature" >/dev/null 2>&1; then
        # The signature as published, on the rebuilt program.
        osslsigncode attach-signature -sigin "$work/signature" -in "$b" -out "$work/attached.exe" \
            >/dev/null 2>&1 || true
        if cmp -s "$a" "$work/attached.exe" &&
            osslsigncode verify ${ca:+-CAfile "$ca"} -in "$a" >"$work/verify.log" 2>&1; then
            echo "equal, signed: $name (the published signature on the rebuild; it verifies)"
        else
            echo "NOT EQUAL, signed: $name"
            unequal=1
        fi
    elif cmp -s "$a" "$b"; then
        echo "equal: $name"
    else
        echo "NOT EQUAL: $name"
        unequal=1
    fi
done < <(cd "$work/published" && find . -type f -printf '%P\n' | sort)
while IFS= read -r name; do
    [ -f "$work/published/$name" ] || { echo "not in the published zip: $name"; unequal=1; }
done < <(cd "$work/rebuilt" && find . -type f -printf '%P\n' | sort)
if [ $unequal -ne 0 ]; then
    echo "the published zip is NOT what this commit builds"
    exit 1
fi
echo "confirmed: the published zip is what this commit builds"
