#!/bin/bash
# CI: the portable twins of every compiler- and CPU-specific path
# (TEXTTURN_PORTABLE: no SSE2, no GCC builtins, the 128-bit integer in two
# halves), built on this machine, through the whole test suite, and giving
# the same bits as the native build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake -S . -B build-portable -G Ninja -DTEXTTURN_PORTABLE=ON -DTEXTTURN_BENCH=OFF >/dev/null
cmake --build build-portable
ctest --test-dir build-portable --output-on-failure -j"$(nproc)"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target same_bits
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$top/build/tools/same_bits" 1000000 >native)
(cd "$work" && "$top/build-portable/tools/same_bits" 1000000 >portable)
diff "$work/native" "$work/portable"
echo "portable: the same bits as the native build"
