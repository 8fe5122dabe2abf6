#!/bin/sh
# The Windows package's trial folder: its selection, run through the filter,
# comes back as its expected file, byte for byte (tests/windows.sh runs the
# .exe from the zip the same way).
#   tests/trial_test.sh PROGRAM
set -e
trial=$(cd "$(dirname "$0")/../samples/trial" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/textturn-trial-XXXXXX")
cp "$trial/selection.txt" "$work/jwc_temp.txt"
(cd "$work" && "$1")
if cmp "$work/JWC_TEMP.TXT" "$trial/expected.txt"; then
    rm -rf "$work"
else
    echo "kept in $work" >&2
    exit 1
fi
