#!/bin/bash
# CI: builds the benchmark's tools and makes a small file with the generator,
# as a smoke check. Timing is never part of CI; bench/run.sh measures.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target textturn textturn_gen textturn_floor textturn_peak
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/bench/textturn_gen 1000 "$out/realistic.txt"
build/bench/textturn_gen --texts 1000 "$out/texts.txt"
for f in realistic texts; do
    lines=$(wc -l <"$out/$f.txt")
    [ "$lines" -eq 1000 ] || { echo "bench: $f.txt has $lines lines, not 1000" >&2; exit 1; }
done
# The peak-memory reader gives a figure from a real run.
cp "$out/texts.txt" "$out/jwc_temp.txt"
top=$PWD
(cd "$out" && TEXTTURN_PEAK="$out/peak" LD_PRELOAD="$top/build/bench/libtextturn_peak.so" \
    "$top/build/textturn" >/dev/null)
grep -qE '^[1-9][0-9]*$' "$out/peak" || { echo "bench: no peak memory figure" >&2; exit 1; }
echo "bench: tools built, generator and peak reader ok"
