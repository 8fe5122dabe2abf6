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
cmake --build build --target e2e_tests left_as same_bits textturn textturn_gen

# The Windows side, and the zip a user installs.
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake >/dev/null
cmake --build build-windows
rm -f build-windows/textturn-*.zip build-windows/textturn-*.zip.sha256
cmake --build build-windows --target zip >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
package=textturn-$version-windows-x64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== the package $package"
[ -n "$version" ] && [ -f "build-windows/$package.zip" ]
(cd build-windows && sha256sum -c "$package.zip.sha256")
(cd "$work" && cmake -E tar xf "$top/build-windows/$package.zip")
dir=$work/$package
exe=$dir/textturn.exe
held=$(cd "$dir" && ls | tr '\n' ' ')
echo "the zip holds: $held"
[ "$held" = "CHANGELOG.txt COMMIT.txt LICENSE.txt USAGE-ja.txt USAGE.txt textturn.exe trial turn.svg " ]
[ "$(cd "$dir/trial" && ls | tr '\n' ' ')" = "expected.txt selection.txt " ]
cmp "$dir/trial/selection.txt" samples/trial/selection.txt
cmp "$dir/trial/expected.txt" samples/trial/expected.txt
cmp "$dir/turn.svg" docs/turn.svg
# Notepad's own: UTF-8 with a BOM, every line ended by CR LF.
for t in CHANGELOG.txt COMMIT.txt LICENSE.txt USAGE-ja.txt USAGE.txt; do
    [ "$(head -c 3 "$dir/$t" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
        { echo "$t: no UTF-8 BOM" >&2; exit 1; }
    iconv -f UTF-8 -t UTF-8 "$dir/$t" >/dev/null || { echo "$t: not UTF-8" >&2; exit 1; }
    if tr -d '\r' <"$dir/$t" | cmp -s - "$dir/$t" ||
        [ "$(grep -c $'[^\r]$' "$dir/$t" || true)" != 0 ] ||
        [ "$(grep -c $'^$' "$dir/$t" || true)" != 0 ]; then
        echo "$t: a line not ended by CR LF" >&2; exit 1
    fi
    grep -q "$version" "$dir/$t" || [ "$t" = LICENSE.txt ] ||
        { echo "$t: does not name version $version" >&2; exit 1; }
done
grep -q CHANGELOG.txt "$dir/USAGE.txt" && grep -q CHANGELOG.txt "$dir/USAGE-ja.txt"
commit=$(git -C "$top" rev-parse HEAD)
grep -q "built from commit $commit" "$dir/COMMIT.txt"
grep -q turn.svg "$dir/USAGE.txt" && grep -q turn.svg "$dir/USAGE-ja.txt"

echo "== the version resource and the manifest of textturn.exe"
rc=$(x86_64-w64-mingw32-windres -i "$exe" -O rc)
IFS=. read -r major minor patch <<<"$version"
for want in "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
    '"FileVersion", "'"$version"'"' '"ProductVersion", "'"$version"'"' \
    '"ProductName", "textturn"' '"FileDescription", "Turns the texts of a CAD selection"' \
    'RT_MANIFEST' 'requestedExecutionLevel level=""asInvoker""' \
    'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' \
    'longPathAware xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">true<' \
    'name=""textturn"" version=""'"$version"'.0""' '"Comments", "Built from commit '"$commit"'"'; do
    grep -qF "$want" <<<"$rc" || { echo "textturn.exe lacks: $want" >&2; exit 1; }
done
echo "version $version, run as invoker, Windows 10 and 11, long paths"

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
    ctest --test-dir build -R '^(Cases|Built)/EndToEnd\.' --output-on-failure -j4

echo "== the trial folder, as the usage texts tell a user to try it"
mkdir "$work/trial"
cp -r "$dir/trial/." "$work/trial/"
(cd "$work/trial" && cp selection.txt jwc_temp.txt && wine "$exe")
cmp "$(find "$work/trial" -maxdepth 1 -iname JWC_TEMP.TXT)" "$dir/trial/expected.txt"
echo "the trial's selection came back as trial/expected.txt"

echo "== the numbers of both builds: trigonometry and whole turns"
mkdir "$work/linux" "$work/windows"
(cd "$work/linux" && "$top/build/tools/same_bits" 1000000) >"$work/same_bits.linux"
(cd "$work/windows" && wine "$top/build-windows/tools/same_bits.exe" 1000000) |
    tr -d '\r' >"$work/same_bits.windows"
cat "$work/same_bits.linux"
diff "$work/same_bits.linux" "$work/same_bits.windows"
echo "the same on both"

echo "== the output on the disk before it replaces the exchange file"
# Wine's relay trace shows every call the program makes to the system: the
# scratch file's steps in the program's own thread, by its handle.
mkdir "$work/synced"
cp samples/jwc_temp.txt "$work/synced/"
(cd "$work/synced" && WINEDEBUG=-all,+relay wine "$exe" 2>"$work/relay.log")
thread=$(grep -m 1 'Call KERNEL32.MoveFileExA(' "$work/relay.log" | cut -d: -f1)
steps=$(awk -F'[(),]' -v t="$thread:" '
    index($0, t) != 1 { next }
    function step(s) { if (s != last) printf "%s ", s; last = s }
    /Call KERNEL32.CreateFileA\(/ && index($0, "\"JWC_TEMP.$$$\"") { opening = 1; next }
    opening && /Ret  KERNEL32.CreateFileA\(\)/ { sub(/.*retval=/, ""); h = substr($0, 1, 8); opening = 0; step("create"); next }
    h != "" && /Call KERNEL32.WriteFile\(/ && $2 == h { step("write") }
    h != "" && /Call KERNEL32.FlushFileBuffers\(/ && $2 == h { step("flush") }
    h != "" && /Call KERNEL32.CloseHandle\(/ && $2 == h { step("close") }
    /Call KERNEL32.MoveFileExA\(/ && index($0, "\"JWC_TEMP.$$$\"") { step("replace") }
' "$work/relay.log")
echo "the scratch file: $steps"
[ "$steps" = "create write flush close replace " ]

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

echo "== another program holding the files for a moment"
hold=$top/build-windows/tests/hold_file.exe
build/bench/textturn_gen 150000 "$work/large.txt"
# What the Linux build hands back for an input: the bytes both builds give.
expected() {
    mkdir "$work/expect-$1"
    cp "$2" "$work/expect-$1/jwc_temp.txt"
    (cd "$work/expect-$1" && "$top/build/textturn")
    echo "$work/expect-$1/JWC_TEMP.TXT"
}
# lock_case NAME INPUT STALE FILE MS SHARE WHEN: runs the .exe in a fresh
# folder holding INPUT (and a stale scratch file if STALE is 1) while
# hold_file holds FILE; leaves the folder in $case and the holder's report
# in $case.report.
lock_case() {
    case=$work/lock-$1
    mkdir "$case"
    cp "$2" "$case/jwc_temp.txt"
    [ "$3" = 1 ] && printf 'left by an earlier run\r\n' >"$case/JWC_TEMP.\$\$\$"
    (cd "$case" && wine "$hold" "$4" "$5" "$6" "$7" "$exe" >"$case.report" 2>"$case.stderr" || true)
    echo "$1: $(grep '^hold:' "$case.report" | tr '\n' ' ')"
}
# left_as KIND DIR ROLE=FILE...: DIR holds what a run of KIND leaves, by
# the one reader of tests/run_files.txt, names compared as Windows does.
left_as() { "$top/build/tests/left_as" "$@"; }
# The run went through: the expected output handed back, from the host's
# file HOST.
handed_back() {
    grep -q '^hold: held' "$case.report"
    grep -q '^hold: status 0 ' "$case.report"
    [ ! -s "$case.stderr" ]
    left_as handed_back "$case" output="$1" host="$2"
}
small=$(expected small samples/jwc_temp.txt)
large=$(expected large "$work/large.txt")
for share in read none; do
    lock_case "exchange-$share-300ms" samples/jwc_temp.txt 0 JWC_TEMP.TXT 300 $share before
    handed_back "$small" samples/jwc_temp.txt
done
# The holder races the filter's rename for the moment between its close
# and the replacement; a run it loses shows nothing, so it tries again.
for try in 1 2 3 4 5 6 7 8 9 10; do
    lock_case "scratch-after-close-$try" "$work/large.txt" 0 'JWC_TEMP.$$$' 300 read after-close
    grep -q '^hold: held' "$case.report" && break
    grep -q '^hold: status 0 ' "$case.report"
done
handed_back "$large" "$work/large.txt"
lock_case stale-scratch samples/jwc_temp.txt 1 'JWC_TEMP.$$$' 300 read before
handed_back "$small" samples/jwc_temp.txt
# A stale scratch file that is hidden and a system file is replaced like any
# other, and the file handed back is neither. (Wine does not refuse such a
# file to CREATE_ALWAYS as Windows does; what it shows is the attributes.)
case=$work/hidden-scratch
mkdir "$case"
cp samples/jwc_temp.txt "$case/"
printf 'left by an earlier run\r\n' >"$case/JWC_TEMP.\$\$\$"
# The attributes' letters stand in the first columns of attrib's lines.
flags() { (cd "$case" && wine cmd /c attrib "$1" 2>/dev/null) | tr -d '\r' | cut -c1-12 | tr -d ' '; }
(cd "$case" && wine cmd /c attrib +h +s 'JWC_TEMP.$$$' >/dev/null 2>&1)
grep -q H <<<"$(flags 'JWC_TEMP.$$$')" && grep -q S <<<"$(flags 'JWC_TEMP.$$$')"
(cd "$case" && wine "$exe")
left_as handed_back "$case" output="$small" host=samples/jwc_temp.txt
attributes=$(flags "$(cd "$case" && ls | grep -i '^jwc_temp\.txt$')")
echo "hidden-scratch: replaced, the file handed back has the attributes ${attributes:-none}"
if grep -q '[HS]' <<<"$attributes"; then
    echo "the handed-back file is hidden or a system file" >&2
    exit 1
fi

# Held past the wait: the failure, the host's file as it was. Read sharing
# lets the run go through to the hand-back, which keeps the output in the
# scratch file; no sharing stops the run at the open.
for share in read none; do
    lock_case "exchange-$share-whole-run" samples/jwc_temp.txt 0 JWC_TEMP.TXT 60000 $share before
    grep -q '^hold: status -1 ' "$case.report"
    [ "$(tr -d '\r' <"$case.stderr")" = "Cannot open file: JWC_TEMP.TXT " ]
    # The steps share one wait: about two seconds, as the usage texts say.
    took=$(sed -n 's/^hold: status -1 after \([0-9]*\) ms.*/\1/p' "$case.report")
    if [ "$took" -lt 1500 ] || [ "$took" -gt 3500 ]; then
        echo "held for good, the run took $took ms, not about two seconds" >&2
        exit 1
    fi
    if [ $share = read ]; then
        left_as untaken "$case" host=samples/jwc_temp.txt part="$small"
    else
        left_as untaken "$case" host=samples/jwc_temp.txt part=-
    fi
done

echo "== the same bytes from every clean build, and a signed .exe"
# Build B in another folder on another file system, at least 2 s after A,
# with SOURCE_DATE_EPOCH set to the last commit's time.
package_in() {
    rm -rf "$1"
    env ${3:+SOURCE_DATE_EPOCH=$3} cmake -S "$top" -B "$1" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DTEXTTURN_BENCH=OFF $2 >"$1.log" 2>&1
    env ${3:+SOURCE_DATE_EPOCH=$3} cmake --build "$1" --target zip >>"$1.log" 2>&1
    mkdir "$1/unzipped"
    (cd "$1/unzipped" && cmake -E tar xf "../$package.zip")
}
a=$work/build-a
b=/dev/shm/textturn-build-b-$$
trap 'rm -rf "$work" "$b" "$b.log"' EXIT
package_in "$a" ""
sleep 2
package_in "$b" "" "$(git -C "$top" log -1 --format=%ct)"
for f in "unzipped/$package/textturn.exe" "$package.zip" "$package.zip.sha256"; do
    cmp "$a/$f" "$b/$f"
done
echo "two builds: $(cat "$a/$package.zip.sha256")"
# A throwaway certificate, valid for a day, its password in a file saved as
# Notepad saves it, with CR LF.
certs=$work/certs
mkdir "$certs"
head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$certs/password.lf"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=textturn test signer" \
    -keyout "$certs/key.pem" -out "$certs/cert.pem" 2>/dev/null
openssl pkcs12 -export -in "$certs/cert.pem" -inkey "$certs/key.pem" -out "$certs/signer.p12" \
    -passout "file:$certs/password.lf"
printf '%s\r\n' "$(cat "$certs/password.lf")" >"$certs/password"
# configure_fails NAME WHY ARGS...: a configure with ARGS fails, and says WHY.
configure_fails() {
    local name=$1 why=$2
    shift 2
    if cmake -S "$top" -B "$work/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
        "$@" >"$work/$name.log" 2>&1; then
        echo "configure took it: $name" >&2
        exit 1
    fi
    grep -q "$why" "$work/$name.log"
}
printf 'not the password\r\n' >"$certs/wrong"
configure_fails build-wrong 'does not open' -DTEXTTURN_SIGN_PKCS12="$certs/signer.p12" \
    -DTEXTTURN_SIGN_PASSWORD_FILE="$certs/wrong"
echo "a wrong password: configure fails and says so"
configure_fails build-misspelt 'TEXTTURN_SIGN_P12 is no option' \
    -DTEXTTURN_SIGN_P12="$certs/signer.p12"
echo "a misspelt signing option: configure fails and says so"
# No failure leaves a zip in its folder: not a configure that fails where
# a zip was built, nor a signing that fails at packaging, by either target.
zips_in() {
    find "$1" -path "$1/unzipped" -prune -o -type f \( -name '*.zip' -o -name '*.zip.sha256' \) -print
}
c=$work/build-c
cp "$certs/password" "$certs/password.later"
package_in "$c" ""
[ -n "$(zips_in "$c")" ]
if cmake "$c" -DTEXTTURN_SIGN_PKCS12="$certs/signer.p12" -DTEXTTURN_SIGN_PASSWORD_FILE="$certs/wrong" \
    >>"$c.log" 2>&1; then
    echo "configure took a wrong password" >&2
    exit 1
fi
[ -z "$(zips_in "$c")" ] || { echo "a failed configure left: $(zips_in "$c")" >&2; exit 1; }
cmake "$c" -DTEXTTURN_SIGN_PASSWORD_FILE="$certs/password.later" >>"$c.log" 2>&1
printf 'changed since\r\n' >"$certs/password.later"
for target in zip package; do
    if cmake --build "$c" --target $target >>"$c.log" 2>&1; then
        echo "packaging by $target signed with a wrong password" >&2
        exit 1
    fi
    [ -z "$(zips_in "$c")" ] || { echo "a failed $target left: $(zips_in "$c")" >&2; exit 1; }
done
echo "a failed configure or packaging, by zip or package: no zip left"
s=$work/build-signed
package_in "$s" "-DTEXTTURN_SIGN_PKCS12=$certs/signer.p12 -DTEXTTURN_SIGN_PASSWORD_FILE=$certs/password"
signed=$s/unzipped/$package/textturn.exe
osslsigncode verify -CAfile "$certs/cert.pem" -in "$signed" >"$work/verify.log" 2>&1
grep -q '^Succeeded' "$work/verify.log"
osslsigncode remove-signature -in "$signed" -out "$work/signature-removed.exe" >/dev/null
cmp "$work/signature-removed.exe" "$a/unzipped/$package/textturn.exe"
mkdir "$work/run-signed" "$work/run-unsigned"
cp samples/jwc_temp.txt "$work/run-signed/"
cp samples/jwc_temp.txt "$work/run-unsigned/"
(cd "$work/run-signed" && wine "$signed" /p30 >../signed.stdout)
(cd "$work/run-unsigned" && wine "$a/unzipped/$package/textturn.exe" /p30 >../unsigned.stdout)
# Wine may keep the host's spelling of the name: the output, whatever its case.
unsigned_output=$(find "$work/run-unsigned" -maxdepth 1 -iname JWC_TEMP.TXT)
left_as handed_back "$work/run-unsigned" output="$unsigned_output" host=samples/jwc_temp.txt
left_as handed_back "$work/run-signed" output="$unsigned_output" host=samples/jwc_temp.txt
cmp "$work/signed.stdout" "$work/unsigned.stdout"
if grep -rqF "$(cat "$certs/password.lf")" "$s" "$s.log"; then
    echo "the password is in the build tree or its log" >&2
    exit 1
fi
echo "signed: verifies, runs alike, and without its signature is the unsigned build"

echo "== a second person confirms each release from the source"
# From a clean checkout, as CI has one: an unsigned and a signed release
# confirmed, a signed textturn.exe with one byte changed refused.
if [ -z "$(git -C "$top" status --porcelain)" ]; then
    tools/confirm_release.sh "$a/$package.zip" >"$work/confirm-unsigned.log"
    tools/confirm_release.sh "$s/$package.zip" "$certs/cert.pem" >"$work/confirm-signed.log"
    grep -q '^equal in bytes, signed: .*textturn.exe' "$work/confirm-signed.log"
    grep -q '^signature verifies: .*textturn.exe' "$work/confirm-signed.log"
    # Without the throwaway certificate's CA file: the same bytes, and a
    # signature that does not verify, with the verifier's reason.
    if tools/confirm_release.sh "$s/$package.zip" >"$work/confirm-no-ca.log"; then
        echo "confirm_release took a signature it could not verify" >&2
        exit 1
    fi
    grep -q '^equal in bytes, signed: .*textturn.exe' "$work/confirm-no-ca.log"
    grep -q '^signature does NOT verify: .*textturn.exe' "$work/confirm-no-ca.log"
    grep -q '^    ' "$work/confirm-no-ca.log"
    # A zip that is not there is refused at once, before any rebuild.
    if tools/confirm_release.sh "$work/no-such.zip" 2>"$work/confirm-missing.log"; then
        echo "confirm_release took a missing zip" >&2
        exit 1
    fi
    grep -q '^confirm_release: no zip to read at' "$work/confirm-missing.log"
    mkdir "$work/tampered"
    cp -r "$s/unzipped/$package" "$work/tampered/"
    python3 - "$work/tampered/$package/textturn.exe" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read())
b[0x1000] ^= 1
open(sys.argv[1], "wb").write(b)
PY
    (cd "$work/tampered" && python3 "$top/tools/release_zip.py" "$package" "$work/tampered.zip" 0)
    if tools/confirm_release.sh "$work/tampered.zip" "$certs/cert.pem" >"$work/confirm-tampered.log"; then
        echo "confirm_release took a changed textturn.exe" >&2
        exit 1
    fi
    grep -q '^NOT EQUAL in bytes, signed: .*textturn.exe' "$work/confirm-tampered.log"
    echo "confirmed: unsigned and signed; told apart: a signature without its CA; refused: a"
    echo "changed textturn.exe and a missing zip"
else
    echo "skipped: the checkout has changes, and a release is confirmed from a clean one"
fi

wineserver -w
echo "windows: all passed"
