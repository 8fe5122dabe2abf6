#!/bin/bash
# Confirms a published Windows release from the source: run from a clean
# checkout of the commit the release names (COMMIT.txt in its zip), it builds
# the package unsigned in a fresh folder of its own and compares every file
# of the published zip with the rebuild. Where the published textturn.exe is
# signed, it attaches that signature to the rebuilt textturn.exe and compares
# those bytes, and then, as a question of its own, verifies the signature
# (against CA_FILE where given, else the system's authorities), with the
# verifier's reason where it fails. One line per file; the exit status is 0
# only when every file is equal and every signature verifies.
#   tools/confirm_release.sh ZIP [CA_FILE]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: tools/confirm_release.sh ZIP [CA_FILE]" >&2; exit 2; }
if [ ! -f "$1" ] || [ ! -r "$1" ]; then
    echo "confirm_release: no zip to read at $1" >&2
    exit 2
fi
if [ $# -ge 2 ] && { [ ! -f "$2" ] || [ ! -r "$2" ]; }; then
    echo "confirm_release: no CA file to read at $2" >&2
    exit 2
fi
zip=$(realpath "$1")
ca=${2:+$(realpath "$2")}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/published" "$work/rebuilt"
(cd "$work/published" && cmake -E tar xf "$zip" 2>/dev/null) ||
    { echo "confirm_release: $1 is not a zip" >&2; exit 2; }
if [ -n "$(git -C "$top" status --porcelain 2>/dev/null)" ]; then
    echo "confirm_release: $top has changes; confirm from a clean checkout" >&2
    exit 2
fi
head=$(git -C "$top" rev-parse HEAD 2>/dev/null || echo unknown)
built_from=$(find "$work/published" -name COMMIT.txt -exec cat {} \; | tr -d '\r' |
    sed -n 's/.*built from commit \([0-9a-f]*\).*/\1/p')
if [ -z "$built_from" ]; then
    echo "confirm_release: the zip names no commit (no COMMIT.txt); it is from before 1.3.0" \
        "or not a textturn release"
elif [ "$built_from" != "$head" ]; then
    echo "confirm_release: the zip was built from commit $built_from, but this checkout is" \
        "$head; check out $built_from and confirm again" >&2
    exit 1
fi

echo "rebuilding $(git -C "$top" describe --always --tags 2>/dev/null || echo "the tree") unsigned in $work/build"
cmake -S "$top" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DTEXTTURN_BENCH=OFF >"$work/build.log" 2>&1 &&
    cmake --build "$work/build" --target zip >>"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; echo "confirm_release: the rebuild failed" >&2; exit 1; }
rebuilt=$(ls "$work/build"/textturn-*-windows-x64.zip)
(cd "$work/rebuilt" && cmake -E tar xf "$rebuilt")

unequal=0
unverified=0
against=${ca:-"the system's certificate authorities"}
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
        if cmp -s "$a" "$work/attached.exe"; then
            echo "equal in bytes, signed: $name (the published signature on the rebuild)"
        else
            echo "NOT EQUAL in bytes, signed: $name"
            unequal=1
        fi
        if osslsigncode verify ${ca:+-CAfile "$ca"} -in "$a" >"$work/verify.log" 2>&1; then
            echo "signature verifies: $name (against $against)"
        else
            echo "signature does NOT verify: $name (against $against); osslsigncode says:"
            grep -v '^$' "$work/verify.log" | sed 's/^/    /'
            unverified=1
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
if [ $unverified -ne 0 ]; then
    echo "the published zip is what this commit builds, but its signature does not verify"
    exit 1
fi
echo "confirmed: the published zip is what this commit builds"
