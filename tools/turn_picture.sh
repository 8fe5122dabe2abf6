#!/bin/sh
# Remakes the picture of three turns, one text turned by 30 degrees with the
# pick near its start, its middle and its end, from the samples and the
# built filter.
#   tools/turn_picture.sh FILTER PICTURE.svg
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
filter=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
picture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
set --
for anchor in start middle end; do
    mkdir "$work/$anchor"
    cp "$top/samples/turn-$anchor.txt" "$work/$anchor/jwc_temp.txt"
    (cd "$work/$anchor" && "$filter" /p30)
    cp "$top/samples/turn-$anchor.txt" "$work/turn-$anchor.txt"
    set -- "$@" "$work/turn-$anchor.txt" "$work/$anchor/JWC_TEMP.TXT"
done
python3 "$top/tools/picture.py" -o "$picture" "$@"
