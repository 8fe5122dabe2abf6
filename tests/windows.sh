#!/bin/bash
# The Windows build on trial under Wine: cross-builds textturn.exe with
# MinGW-w64 and packs the zip; runs the end-to-end cases against the .exe out
# of that zip, through the Linux-built e2e_tests and the same case files as
# the Linux run; compares the numbers of both builds; and shows the exit
# status -1 as a Windows caller sees it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# The Linux side: the e2e runner and the numbers to compare with.
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target e2e_tests same_bits

# The Windows side, and the zip a user installs.
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
cmake --build build-windows
(cd build-windows && cpack -G ZIP >/dev/null)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$top/build-windows/textturn-windows-x64.zip")
exe=$work/textturn-windows-x64/textturn.exe
echo "== the zip holds: $(cd "$work/textturn-windows-x64" && ls | tr '\n' ' ')"
[ -f "$exe" ] && [ -f "$work/textturn-windows-x64/USAGE.txt" ]

# A Wine prefix of our own, made once (about 20 seconds), without the .NET
# and browser runtimes that a new prefix would offer to fetch.
export WINEDEBUG=-all
export WINEPREFIX=$top/build-windows/wine
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== making the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi

echo "== the end-to-end cases, the .exe under Wine"
# The host platform's rules: CR LF on the console, case-blind names.
TEXTTURN_PROGRAM=$exe TEXTTURN_RUNNER=wine TEXTTURN_TARGET=windows \
    ctest --test-dir build -R '^Cases/EndToEnd\.' --output-on-failure -j4

echo "== the numbers of both builds: trigonometry and whole turns"
mkdir "$work/linux" "$work/windows"
(cd "$work/linux" && "$top/build/tests/same_bits" 1000000) >"$work/same_bits.linux"
(cd "$work/windows" && wine "$top/build-windows/tests/same_bits.exe" 1000000) |
    tr -d '\r' >"$work/same_bits.windows"
cat "$work/same_bits.linux"
diff "$work/same_bits.linux" "$work/same_bits.windows"
echo "the same on both"

echo "== the exit status as a Windows caller sees it"
status_seen() {
    printf '@"%s"\r\n@echo %%ERRORLEVEL%%\r\n' "$(winepath -w "$exe")" >"$1/run.bat"
    # cmd ends with the batch's status: only the line it echoes counts.
    (cd "$1" && wine cmd /c run.bat 2>/dev/null || true) | tr -d '\r' | tail -n 1
}
mkdir "$work/empty" "$work/sample"
cp samples/jwc_temp.txt "$work/sample/"
seen=$(status_seen "$work/empty")
echo "no exchange file: %ERRORLEVEL% is $seen"
[ "$seen" = "-1" ]
seen=$(status_seen "$work/sample")
echo "the sample: %ERRORLEVEL% is $seen"
[ "$seen" = "0" ]

wineserver -w
echo "windows: all passed"
