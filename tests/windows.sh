#!/bin/bash
# The Windows build on trial under Wine: cross-builds textturn.exe with
# MinGW-w64 and packs the zip; runs the end-to-end cases against the .exe out
# of that zip, through the Linux-built e2e_tests and the same case files as
# the Linux run; compares the numbers of both builds; shows the exit status
# -1 as a Windows caller sees it; runs textturn.bat as the host starts it;
# and tries the release: the same bytes from every build, signing and its
# refusals, what a zip says it was built from, and tools/confirm_release.sh,
# which must refuse each way a published zip can differ from the release.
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
# The name the build gives this commit (X.Y.Z only for the commit that set
# X.Y.Z), and its commits past that one, for the version resource.
package=$(basename "$(ls build-windows/textturn-*-windows-x64.zip)" .zip)
built_name=${package#textturn-}
built_name=${built_name%-windows-x64}
past=0
[[ $built_name =~ ^[0-9.]+\+([0-9]+)\.g[0-9a-f]{7}$ ]] && past=${BASH_REMATCH[1]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# unpack ZIP DIR: the files of ZIP in the new folder DIR, as Windows' "Extract
# All" unpacks a zip into a folder named after it.
unpack() { mkdir -p "$2" && (cd "$2" && cmake -E tar xf "$1"); }

echo "== the package $package"
[ -n "$version" ] && [ -f "build-windows/$package.zip" ]
(cd build-windows && sha256sum -c "$package.zip.sha256")
dir=$work/$package
unpack "$top/build-windows/$package.zip" "$dir"
exe=$dir/textturn.exe
held=$(cd "$dir" && ls | tr '\n' ' ')
echo "the zip holds: $held"
[ "$held" = "CHANGELOG.txt COMMIT.txt LICENSE.txt USAGE-ja.txt USAGE.txt textturn.bat textturn.exe trial turn.svg " ]
[ "$(cd "$dir/trial" && ls | tr '\n' ' ')" = "expected.txt selection.txt " ]
cmp "$dir/trial/selection.txt" samples/trial/selection.txt
cmp "$dir/trial/expected.txt" samples/trial/expected.txt
cmp "$dir/turn.svg" docs/turn.svg
# The batch file for the host: its template's bytes, Shift-JIS and CR LF,
# with the version in its first line.
LC_ALL=C sed "s/@VERSION@/$built_name/" cmake/textturn.bat.in | cmp - "$dir/textturn.bat"
python3 tests/batch_test.py "$dir/textturn.bat" "$built_name"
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
# The commit it names, and whether the checkout had changes it left out.
commit=$(git -C "$top" rev-parse HEAD)
changes=$(git -C "$top" status --porcelain)
built_from=$commit${changes:+ with uncommitted changes}
[ "$(tr -d '\r' <"$dir/COMMIT.txt")" = $'\xef\xbb\xbf'"textturn $built_name, built from commit $built_from" ]
grep -q turn.svg "$dir/USAGE.txt" && grep -q turn.svg "$dir/USAGE-ja.txt"

echo "== the version resource and the manifest of textturn.exe"
rc=$(x86_64-w64-mingw32-windres -i "$exe" -O rc)
IFS=. read -r major minor patch <<<"$version"
for want in "FILEVERSION $major, $minor, $patch, $past" "PRODUCTVERSION $major, $minor, $patch, $past" \
    '"FileVersion", "'"$built_name"'"' '"ProductVersion", "'"$built_name"'"' \
    '"ProductName", "textturn"' '"FileDescription", "Turns the texts of a CAD selection"' \
    'RT_MANIFEST' 'requestedExecutionLevel level=""asInvoker""' \
    'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' \
    'longPathAware xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">true<' \
    'name=""textturn"" version=""'"$version.$past"'""' '"Comments", "Built from commit '"$built_from"'"'; do
    grep -qF "$want" <<<"$rc" || { echo "textturn.exe lacks: $want" >&2; exit 1; }
done
echo "version $built_name, run as invoker, Windows 10 and 11, long paths"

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

echo "== the end-to-end cases and the trace levels, the .exe under Wine"
# The host platform's rules: CR LF on the console, case-blind names. Of the
# stale names, a second name of another file: Wine follows a Linux link even
# to remove it, as Windows does not follow its own, and a case-blind system
# holds no stale upper-case name beside the host's file.
TEXTTURN_PROGRAM=$exe TEXTTURN_RUNNER=wine TEXTTURN_TARGET=windows \
    ctest --test-dir build -R '^((Cases|Built)/EndToEnd\.|Table/TraceLevel\.|Links/StaleName\..*/scratch_second_name)' \
    --output-on-failure -j4

echo "== the trial folder, as the usage texts tell a user to try it"
# The text's own lines, typed in the Command Prompt in the folder trial of
# the unpacked zip: the indented lines after it says to open it there.
cp -r "$dir" "$work/trial-run"
awk '/Open the Command Prompt in the folder trial/ { found = 1; next }
    found && /^    / { sub(/^    /, ""); print; typed = 1; next }
    typed { exit }' "$dir/USAGE.txt" | tr -d '\r' >"$work/trial.lines"
echo "the usage text's lines: $(paste -sd '|' "$work/trial.lines")"
grep -q '^fc /b JWC_TEMP.TXT expected.txt$' "$work/trial.lines"
sed 's/$/\r/' "$work/trial.lines" >"$work/trial-run/trial/trial.bat"
(cd "$work/trial-run/trial" && wine cmd /c trial.bat >/dev/null 2>&1)
# Wine's fc is a stub that says nothing and returns 0 for any two files:
# cmp compares what fc would.
cmp "$(find "$work/trial-run/trial" -maxdepth 1 -iname JWC_TEMP.TXT)" "$dir/trial/expected.txt"
echo "the trial's selection came back as trial/expected.txt (compared by cmp beside Wine's fc)"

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
    # The number of a closed handle may come back for another file.
    h != "" && /Call KERNEL32.CloseHandle\(/ && $2 == h { step("close"); h = "" }
    /Call KERNEL32.MoveFileExA\(/ && index($0, "\"JWC_TEMP.$$$\"") { step("replace") }
' "$work/relay.log")
echo "the scratch file: $steps"
[ "$steps" = "create write flush close replace " ]

echo "== the exit status as a Windows caller sees it"
# status_seen DIR COMMAND [ARGS...]: COMMAND, as cmd in DIR reads it, run with
# ARGS and standard input empty; its status as a Windows caller sees it, on
# the last line of DIR.out, after a line end and what COMMAND wrote to
# standard output. (Wine's call gives the caller 1 for any status but 0:
# cmd /c, by which a program starts a batch file, gives it whole.)
status_seen() {
    local dir=$1 command=$2
    shift 2
    printf '@%s %%*\r\n@echo.\r\n@echo %%ERRORLEVEL%%\r\n' "$command" >"$work/seen.bat"
    # cmd ends with the batch's status: only the line it echoes counts. A
    # command that waits for a key past the end of its input is stopped.
    (cd "$dir" && timeout 120 wine cmd /c "$(winepath -w "$work/seen.bat")" "$@" </dev/null \
        2>/dev/null || true) | tr -d '\r' >"$dir.out"
    tail -n 1 "$dir.out"
}
# textturn.exe as cmd reads its name.
exe_name="\"$(winepath -w "$exe")\""
mkdir "$work/empty" "$work/sample"
cp samples/jwc_temp.txt "$work/sample/"
seen=$(status_seen "$work/empty" "$exe_name")
echo "no exchange file: %ERRORLEVEL% is $seen"
[ "$seen" = "-1" ]
seen=$(status_seen "$work/sample" "$exe_name")
echo "the sample: %ERRORLEVEL% is $seen"
[ "$seen" = "0" ]

echo "== textturn.bat, as the host starts it"
# In a folder of the unpacked package whose path holds a space and Japanese,
# which %~dp0 must carry through: with the angle typed, and with nothing
# typed, the file handed back, the output and the status of textturn.exe
# itself run with the same arguments.
host="$work/外部変形 ツール"
mkdir "$host" "$work/direct"
cp "$dir/textturn.bat" "$exe" "$host/"
for args in /p30 ""; do
    for d in "$host" "$work/direct"; do
        find "$d" -maxdepth 1 -iname 'jwc_temp.*' -delete
        cp samples/jwc_temp.txt "$d/"
    done
    through=$(status_seen "$host" "cmd /c textturn.bat" $args)
    direct=$(status_seen "$work/direct" "$exe_name" $args)
    [ "$through" = "$direct" ] ||
        { echo "textturn.bat $args: status $through, textturn.exe's $direct" >&2; exit 1; }
    cmp "$host.out" "$work/direct.out"
    cmp "$(find "$host" -maxdepth 1 -iname JWC_TEMP.TXT)" \
        "$(find "$work/direct" -maxdepth 1 -iname JWC_TEMP.TXT)"
    echo "textturn.bat ${args:-with no argument}: status $through, the file and output of textturn.exe $args"
done
# No exchange file: -1 through the batch file, after the pause, which the end
# of the input ends (its prompt, the only output, ends where the line end
# before the status begins).
host="$work/外部変形 空"
mkdir "$host"
cp "$dir/textturn.bat" "$exe" "$host/"
seen=$(status_seen "$host" "cmd /c textturn.bat")
paused=$(tail -n 2 "$host.out" | head -n 1)
[ "$seen" = "-1" ] && [ -n "$paused" ] ||
    { echo "textturn.bat with no exchange file: status '$seen' after: $(cat "$host.out")" >&2; exit 1; }
echo "textturn.bat with no exchange file: %ERRORLEVEL% is -1, after the pause: $paused"

echo "== another program holding the files for a moment"
hold=$top/build-windows/tests/hold_file.exe
build/bench/textturn_gen "$work/large.txt" # as many lines as the limit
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
# other (removed, and the new one made plain), and the file handed back is
# neither.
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
# package_in DIR ARGS [EPOCH [SOURCE]]: the zip of SOURCE (this checkout
# unless given) configured with ARGS, built in DIR and unpacked in
# DIR/unzipped/$package; the log in DIR.log ends with the zip target's last
# line.
package_in() {
    local source=${4:-$top}
    rm -rf "$1"
    env ${3:+SOURCE_DATE_EPOCH=$3} cmake -S "$source" -B "$1" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake" -DTEXTTURN_BENCH=OFF $2 >"$1.log" 2>&1
    env ${3:+SOURCE_DATE_EPOCH=$3} cmake --build "$1" --target zip >>"$1.log" 2>&1
    for zip in "$1"/textturn-*-windows-x64.zip; do
        unpack "$zip" "$1/unzipped/$(basename "$zip" .zip)"
    done
}
# Build B in another folder on another file system, at least 2 s after A,
# with SOURCE_DATE_EPOCH set to the last commit's time.
a=$work/build-a
b=/dev/shm/textturn-build-b-$$
# The worktrees made below go with their folders.
trap 'rm -rf "$work" "$b" "$b.log"; git -C "$top" worktree prune 2>/dev/null || true' EXIT
package_in "$a" ""
sleep 2
package_in "$b" "" "$(git -C "$top" log -1 --format=%ct)"
for f in "unzipped/$package/textturn.exe" "$package.zip" "$package.zip.sha256"; do
    cmp "$a/$f" "$b/$f"
done
echo "two builds: $(cat "$a/$package.zip.sha256")"
# The zip target's last line says what it made.
tail -n 1 "$a.log" | grep -q ": UNSIGNED, built from commit $built_from" ||
    { echo "the zip target's last line does not say unsigned: $(tail -n 1 "$a.log")" >&2; exit 1; }
# A throwaway certificate, valid for a day, its password in a file saved as
# Notepad may save it, with a byte order mark and CR LF; another signer; and certificates of the past
# and of the future, by a CA of one's own (openssl req takes no dates).
certs=$work/certs
mkdir "$certs"
head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$certs/password.lf"
printf '\xef\xbb\xbf%s\r\n' "$(cat "$certs/password.lf")" >"$certs/password"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=textturn test signer" \
    -keyout "$certs/key.pem" -out "$certs/cert.pem" 2>/dev/null
openssl pkcs12 -export -in "$certs/cert.pem" -inkey "$certs/key.pem" -out "$certs/signer.p12" \
    -passout "file:$certs/password.lf"
fingerprint=$(openssl x509 -in "$certs/cert.pem" -noout -fingerprint -sha256 | sed 's/^.*=//')
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=another signer" \
    -keyout "$certs/another.key" -out "$certs/another.pem" 2>/dev/null
: >"$certs/index.txt"
echo 01 >"$certs/serial"
cat >"$certs/ca.cnf" <<CNF
[ca]
default_ca = dated
[dated]
database = $certs/index.txt
new_certs_dir = $certs
serial = $certs/serial
default_md = sha256
policy = any_name
[any_name]
commonName = supplied
CNF
# dated NAME FROM UNTIL: NAME.p12, valid from FROM until UNTIL (YYYYMMDDhhmmssZ).
dated() {
    openssl req -new -newkey rsa:2048 -nodes -subj "/CN=$1" -keyout "$certs/$1.key" \
        -out "$certs/$1.csr" 2>/dev/null
    openssl ca -batch -config "$certs/ca.cnf" -selfsign -keyfile "$certs/$1.key" -in "$certs/$1.csr" \
        -startdate "$2" -enddate "$3" -out "$certs/$1.pem" >/dev/null 2>&1
    openssl pkcs12 -export -in "$certs/$1.pem" -inkey "$certs/$1.key" -out "$certs/$1.p12" \
        -passout "file:$certs/password.lf"
}
dated expired 20200101000000Z 20200102000000Z
dated future 20990101000000Z 20990102000000Z
# configure_fails NAME WHY ARGS...: a configure with ARGS fails, and says WHY.
configure_fails() {
    local name=$1 why=$2
    shift 2
    if env ${environment-} cmake -S "$top" -B "$work/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
        "$@" >"$work/$name.log" 2>&1 </dev/null; then
        echo "configure took it: $name" >&2
        exit 1
    fi
    # CMake wraps its messages: the words of WHY may stand on two lines.
    tr -s ' \n' ' ' <"$work/$name.log" | grep -q "$why" ||
        { echo "configure did not say '$why': $name" >&2; exit 1; }
}
printf 'not the password\r\n' >"$certs/wrong"
configure_fails build-wrong 'does not open' -DTEXTTURN_SIGN_PKCS12="$certs/signer.p12" \
    -DTEXTTURN_SIGN_PASSWORD_FILE="$certs/wrong"
echo "a wrong password: configure fails and says so"
for dates in expired:'has expired' future:'is not yet valid'; do
    configure_fails "build-${dates%%:*}" "${dates#*:}" -DTEXTTURN_SIGN_PKCS12="$certs/${dates%%:*}.p12" \
        -DTEXTTURN_SIGN_PASSWORD_FILE="$certs/password"
done
echo "an expired certificate, one not yet valid: configure fails and says so"
# No unsigned zip from a signing option the build does not read: misspelt,
# without the project's prefix, in lower case, another TEXTTURN_ name, empty
# (an unset shell variable), or in the environment.
# NAME | ENVIRONMENT | ARGS | what configure says.
while IFS='|' read -r name environment args why; do
    configure_fails "build-option-$name" "$why" $args
    echo "refused at configure, $name: $why"
done <<CASES
p12||-DTEXTTURN_SIGN_P12=$certs/signer.p12|TEXTTURN_SIGN_P12 is no option
no-prefix||-DSIGN_PKCS12=$certs/signer.p12|SIGN_PKCS12 is no option
misspelt-prefix||-DTEXTURN_SIGN_PKCS12=$certs/signer.p12|TEXTURN_SIGN_PKCS12 is no option
lower-case||-Dtextturn_sign_pkcs12=$certs/signer.p12|textturn_sign_pkcs12 is no option
lower-case-part||-DTEXTTURN_sign_password_file=$certs/password|TEXTTURN_sign_password_file is no option
cert||-DTEXTTURN_CERT=$certs/signer.p12 -DTEXTTURN_PASSFILE=$certs/password|TEXTTURN_CERT is no option of this build, which takes
empty-both||-DTEXTTURN_SIGN_PKCS12= -DTEXTTURN_SIGN_PASSWORD_FILE=|TEXTTURN_SIGN_PKCS12 is empty
empty-password-file||-DTEXTTURN_SIGN_PKCS12=$certs/signer.p12 -DTEXTTURN_SIGN_PASSWORD_FILE=|TEXTTURN_SIGN_PASSWORD_FILE is empty
empty-timestamp||-DTEXTTURN_SIGN_TIMESTAMP_URL=|TEXTTURN_SIGN_TIMESTAMP_URL is empty
environment|TEXTTURN_SIGN_PKCS12=$certs/signer.p12||TEXTTURN_SIGN_PKCS12 is set in the environment, where the build does not read it: give it to configure as -DTEXTTURN_SIGN_PKCS12=... and unset
CASES
environment=
# No failure leaves a zip in its folder: not a configure that fails where
# a zip was built, early (the fuzz option, which GCC cannot build) or late
# (a wrong password), nor a signing that fails at packaging, by either target.
zips_in() {
    find "$1" -path "$1/unzipped" -prune -o -type f \( -name '*.zip' -o -name '*.zip.sha256' \) -print
}
c=$work/build-c
cp "$certs/password" "$certs/password.later"
signing_later="-DTEXTTURN_SIGN_PKCS12=$certs/signer.p12 -DTEXTTURN_SIGN_PASSWORD_FILE=$certs/password.later"
for failing in -DTEXTTURN_FUZZ=ON -DTEXTTURN_SIGN_PASSWORD_FILE="$certs/wrong"; do
    cmake -S "$top" -B "$c" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
        -DTEXTTURN_BENCH=OFF -DTEXTTURN_FUZZ=OFF $signing_later >>"$c.log" 2>&1
    cmake --build "$c" --target zip >>"$c.log" 2>&1
    [ -n "$(zips_in "$c")" ]
    if cmake "$c" "$failing" >>"$c.log" 2>&1; then
        echo "configure took $failing" >&2
        exit 1
    fi
    [ -z "$(zips_in "$c")" ] || { echo "a failed configure left: $(zips_in "$c")" >&2; exit 1; }
done
cmake "$c" -DTEXTTURN_FUZZ=OFF $signing_later >>"$c.log" 2>&1
printf 'changed since\r\n' >"$certs/password.later"
for target in zip package; do
    if cmake --build "$c" --target $target >>"$c.log" 2>&1; then
        echo "packaging by $target signed with a wrong password" >&2
        exit 1
    fi
    [ -z "$(zips_in "$c")" ] || { echo "a failed $target left: $(zips_in "$c")" >&2; exit 1; }
done
echo "a failed configure, early or late, or packaging, by zip or package: no zip left"
signing="-DTEXTTURN_SIGN_PKCS12=$certs/signer.p12 -DTEXTTURN_SIGN_PASSWORD_FILE=$certs/password"
s=$work/build-signed
package_in "$s" "$signing"
tail -n 1 "$s.log" | grep -qF \
    ": SIGNED by CN = textturn test signer (SHA-256 $fingerprint), built from commit $built_from" ||
    { echo "the zip target's last line does not name the signer: $(tail -n 1 "$s.log")" >&2; exit 1; }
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

echo "== a zip built from a tree with uncommitted changes"
changed=$work/changed
git -C "$top" worktree add --detach "$changed" HEAD >/dev/null 2>&1
printf 'A change not committed.\n' >>"$changed/CHANGELOG.md"
package_in "$work/build-changed" "" "" "$changed"
said=$(tr -d '\r' <"$work/build-changed/unzipped/$package/COMMIT.txt")
[ "$said" = $'\xef\xbb\xbf'"textturn $built_name, built from commit $commit with uncommitted changes" ] ||
    { echo "COMMIT.txt does not say so: $said" >&2; exit 1; }
x86_64-w64-mingw32-windres -i "$work/build-changed/unzipped/$package/textturn.exe" -O rc |
    grep -qF '"Comments", "Built from commit '"$commit"' with uncommitted changes"' ||
    { echo "the version resource does not say so" >&2; exit 1; }
said=$(tail -n 1 "$work/build-changed.log")
grep -q "^WARNING: .*: UNSIGNED, built from commit $commit with uncommitted changes: no release" \
    <<<"$said" || { echo "the zip target's last line does not warn: $said" >&2; exit 1; }
echo "COMMIT.txt, the version resource and the zip target's last line say so"

echo "== a second person confirms each release from the source"
# The release is built from its commit alone: the packages above where the
# checkout is clean, as in CI, else those of a clean worktree.
if [ -z "$changes" ]; then
    release=$a
    signed_release=$s
else
    git -C "$top" worktree add --detach "$work/clean" HEAD >/dev/null 2>&1
    release=$work/release
    signed_release=$work/release-signed
    package_in "$release" "" "" "$work/clean"
    package_in "$signed_release" "$signing" "" "$work/clean"
fi
# confirmed NAME ARGS...: tools/confirm_release.sh ARGS confirms, its
# lines in $work/confirm-NAME.log; refused NAME WANT ARGS...: it refuses,
# with a line that matches WANT.
confirmed() {
    local name=$1
    shift
    tools/confirm_release.sh "$@" >"$work/confirm-$name.log" 2>&1 ||
        { cat "$work/confirm-$name.log" >&2; echo "confirm_release refused: $name" >&2; exit 1; }
}
refused() {
    local name=$1 want=$2
    shift 2
    if tools/confirm_release.sh "$@" >"$work/confirm-$name.log" 2>&1 </dev/null; then
        cat "$work/confirm-$name.log" >&2
        echo "confirm_release took it: $name" >&2
        exit 1
    fi
    says "$name" "$want"
    echo "refused, $name: $(grep -m 1 -- "$want" "$work/confirm-$name.log")"
}
# says NAME WANT: the confirmation NAME has a line that matches WANT.
says() {
    grep -q -- "$2" "$work/confirm-$1.log" ||
        { cat "$work/confirm-$1.log" >&2; echo "confirm_release did not say '$2': $1" >&2; exit 1; }
}
confirmed unsigned "$release/$package.zip"
says unsigned '^equal, unsigned: .*textturn.exe$'
says unsigned '^equal: the zip, byte for byte$'
says unsigned "^equal: $package.zip.sha256, the zip's SHA-256$"
if [ "$built_name" = "$version" ]; then
    says unsigned "^a release: $version, from the commit that set $version$"
else
    says unsigned "^no release: $built_name, $past commits* past the one that set $version"
fi
confirmed signed --signer "$fingerprint" "$signed_release/$package.zip" "$certs/cert.pem"
says signed "^equal, signed by CN = textturn test signer (SHA-256 $fingerprint), verifies against $certs/cert.pem: .*textturn.exe$"
says signed '^equal: the zip, byte for byte but the signature of its textturn.exe$'
# What is equal, one line a file.
[ "$(grep -c ": textturn.exe$" "$work/confirm-signed.log")" = 1 ] ||
    { cat "$work/confirm-signed.log" >&2; echo "more than one line for the signed textturn.exe" >&2; exit 1; }
# Without the throwaway certificate's CA file: the same bytes, the signer
# named, and a signature that does not verify, with the verifier's reason.
refused no-ca '^signature does NOT verify: textturn.exe' "$signed_release/$package.zip"
says no-ca '^equal in bytes, signed: textturn.exe'
says no-ca "^signed by: CN = textturn test signer (SHA-256 $fingerprint)$"
says no-ca '^    '
# A zip that is not there is refused at once, before any rebuild.
refused missing '^confirm_release: no zip to read at' "$work/no-such.zip"
# From a checkout with changes, the rebuild is of its commit alone.
cp tools/confirm_release.sh "$changed/tools/"
"$changed/tools/confirm_release.sh" "$release/$package.zip" >"$work/confirm-changed.log" 2>&1 ||
    { cat "$work/confirm-changed.log" >&2; echo "refused from a checkout with changes" >&2; exit 1; }
says changed '^the checkout has uncommitted changes; the rebuild leaves them out$'
echo "confirmed: unsigned, signed by the signer named, and from a checkout with changes"
refused changed-zip 'with uncommitted changes: it is no release' "$work/build-changed/$package.zip"

# Each way a published zip can differ from the release, made by changing
# the release's files and zipping them again as the release is zipped.
# tampered NAME ZIP EDIT: $work/NAME/$package.zip, the files of ZIP after
# the shell command EDIT, run in their folder, zipped as the release is.
tampered() {
    rm -rf "$work/tampered-$1" "$work/$1"
    mkdir "$work/$1"
    unpack "$2" "$work/tampered-$1/$package"
    (cd "$work/tampered-$1/$package" && eval "$3") </dev/null
    (cd "$work/tampered-$1" && python3 "$top/tools/release_zip.py" "$package" "$work/$1/$package.zip" \
        "$(git -C "$top" log -1 --format=%ct)")
}
# flip FILE WHERE: one bit of FILE changed at the offset WHERE, or, for
# sig+N and sig-N, N bytes from the start or the end of its signature, or
# for checksum, in the PE header's checksum.
flip() {
    python3 - "$1" "$2" <<'PY'
import struct
import sys

path, where = sys.argv[1], sys.argv[2]
b = bytearray(open(path, "rb").read())
if where.startswith("sig"):
    # The certificate table, entry 4 of a PE32+ header's data directories,
    # holds the signature after 8 bytes of header, as DER with a long length.
    pe = struct.unpack_from("<I", b, 0x3C)[0]
    table = struct.unpack_from("<I", b, pe + 24 + 112 + 4 * 8)[0]
    der = table + 8
    digits = b[der + 1] & 0x7F
    end = der + 2 + digits + int.from_bytes(b[der + 2:der + 2 + digits], "big")
    n = int(where[3:])
    i = der + n if n >= 0 else end + n
elif where == "checksum":
    i = struct.unpack_from("<I", b, 0x3C)[0] + 24 + 64
else:
    i = int(where, 0)
b[i] ^= 1
open(path, "wb").write(b)
PY
}
unsigned_zip=$release/$package.zip
signed_zip=$signed_release/$package.zip
# NAME | the release it changes | EDIT | the line that refuses it | CA file.
# A byte of the signature alone, in its value or in its header where it no
# longer reads, is a broken signature, not another build.
while IFS='|' read -r name zip edit want ca_file; do
    tampered "$name" "$zip" "$edit"
    refused "$name" "$want" "$work/$name/$package.zip" ${ca_file:+"$ca_file"}
done <<CASES
extra-file|$unsigned_zip|echo more >notes.txt|^EXTRA, not in the rebuild: notes.txt\$|
extra-dll|$unsigned_zip|cp textturn.exe version.dll|^EXTRA, not in the rebuild: version.dll\$|
missing-file|$unsigned_zip|rm trial/expected.txt|^MISSING from the published zip: trial/expected.txt\$|
changed-file|$unsigned_zip|printf 'one more line\r\n' >>USAGE.txt|^NOT EQUAL: USAGE.txt\$|
changed-exe|$unsigned_zip|flip textturn.exe 0x1000|^NOT EQUAL: textturn.exe\$|
changed-signed-exe|$signed_zip|flip textturn.exe 0x1000|^NOT EQUAL in bytes, signed: textturn.exe|$certs/cert.pem
signature-value|$signed_zip|flip textturn.exe sig-10|^BROKEN signature: textturn.exe|$certs/cert.pem
signature-header|$signed_zip|flip textturn.exe sig+1|^BROKEN signature: textturn.exe|$certs/cert.pem
CASES
says extra-dll 'Windows loads a .dll beside textturn.exe'
for name in signature-value signature-header; do
    if grep -q '^NOT EQUAL' "$work/confirm-$name.log"; then
        echo "$name: a broken signature said to be another build's" >&2
        exit 1
    fi
done
refused unsigned-exe "^NOT SIGNED: textturn.exe" "$unsigned_zip" "$certs/cert.pem"
# Another signer, whom the CA file trusts as well: refused when the signer
# is named, and confirmed when not.
tampered another-signer "$unsigned_zip" "osslsigncode sign -certs '$certs/another.pem' \
    -key '$certs/another.key' -h sha256 -n textturn -in textturn.exe -out signed.exe >/dev/null &&
    mv signed.exe textturn.exe"
cat "$certs/cert.pem" "$certs/another.pem" >"$certs/both.pem"
refused another-signer "^NOT THE SIGNER named: textturn.exe" \
    --signer "$fingerprint" "$work/another-signer/$package.zip" "$certs/both.pem"
says another-signer '^signed by: CN = another signer (SHA-256 '
says another-signer '^signature verifies: '
confirmed another-signer-unnamed "$work/another-signer/$package.zip" "$certs/both.pem"
# An impostor: a certificate from another authority that the CA file
# trusts, given the signer's own serial number, signs and carries the
# signer's certificate beside its own. The signer is the certificate whose
# key made the signature.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=throwaway authority" \
    -keyout "$certs/authority.key" -out "$certs/authority.pem" 2>/dev/null
openssl req -new -newkey rsa:2048 -nodes -subj "/CN=impostor" -keyout "$certs/impostor.key" \
    -out "$certs/impostor.csr" 2>/dev/null
openssl x509 -req -in "$certs/impostor.csr" -CA "$certs/authority.pem" -CAkey "$certs/authority.key" \
    -set_serial "0x$(openssl x509 -in "$certs/cert.pem" -noout -serial | sed 's/^serial=//')" \
    -days 1 -out "$certs/impostor.pem" 2>/dev/null
cat "$certs/impostor.pem" "$certs/cert.pem" >"$certs/impostor-chain.pem"
cat "$certs/cert.pem" "$certs/authority.pem" >"$certs/with-authority.pem"
tampered impostor "$unsigned_zip" "osslsigncode sign -certs '$certs/impostor-chain.pem' \
    -key '$certs/impostor.key' -h sha256 -n textturn -in textturn.exe -out signed.exe >/dev/null &&
    mv signed.exe textturn.exe"
refused impostor "^NOT THE SIGNER named: .*textturn.exe" \
    --signer "$fingerprint" "$work/impostor/$package.zip" "$certs/with-authority.pem"
says impostor '^signed by: CN = impostor (SHA-256 '
[ "$(grep -c '^signed by' "$work/confirm-impostor.log")" = 1 ]
# A certificate that had expired when it signed: the bytes are whole.
tampered expired-signer "$unsigned_zip" "osslsigncode sign -certs '$certs/expired.pem' \
    -key '$certs/expired.key' -h sha256 -n textturn -in textturn.exe -out signed.exe >/dev/null &&
    mv signed.exe textturn.exe"
refused expired-signer '^EXPIRED when it signed: .*textturn.exe was signed on .*, when its certificate had expired' \
    "$work/expired-signer/$package.zip" "$certs/expired.pem"
# A program byte changed in a signed textturn.exe: who signed it, and that
# the program is not this commit's.
refused changed-signed-named "^NOT EQUAL in bytes, signed: .*textturn.exe (signed by CN = textturn test signer (SHA-256 $fingerprint), but its program is not what this commit builds)$" \
    --signer "$fingerprint" "$work/changed-signed-exe/$package.zip" "$certs/cert.pem"
says changed-signed-named "^signed by: CN = textturn test signer (SHA-256 $fingerprint)$"
if grep -q '^NOT THE SIGNER' "$work/confirm-changed-signed-named.log"; then
    echo "changed-signed-named: the signer said to be another" >&2
    exit 1
fi

# The zip itself: the same files zipped another way, another name, another
# checksum beside it. rezip NAME ZIP HOW: $work/NAME/ZIP's name, ZIP's
# entries written again as the release writes them but for HOW.
rezip() {
    mkdir -p "$work/$1"
    python3 - "$2" "$work/$1/$(basename "$2")" "$3" <<'PY'
import sys
import zipfile

src, out, how = sys.argv[1:]
with zipfile.ZipFile(src) as s, zipfile.ZipFile(out, "w") as z:
    infos = s.infolist()
    for i in reversed(infos) if how == "order" else infos:
        info = zipfile.ZipInfo(i.filename, date_time=(2027, 1, 1, 0, 0, 0) if how == "dated" else i.date_time)
        info.create_system = 3
        info.external_attr = (0o100755 if how == "mode" else 0o100644) << 16
        info.compress_type = zipfile.ZIP_STORED if how == "stored" else zipfile.ZIP_DEFLATED
        z.writestr(info, s.read(i), compresslevel=9)
    if how == "comment":
        z.comment = b"another zip"
PY
}
# NAME | the release it changes | HOW | the line that refuses it | CA file.
while IFS='|' read -r name zip how want ca_file; do
    rezip "$name" "$zip" "$how"
    refused "$name" "$want" "$work/$name/$(basename "$zip")" ${ca_file:+"$ca_file"}
done <<CASES
stored|$unsigned_zip|stored|^    the compression of .*textturn.exe: stored, where the rebuild has deflated\$
dated|$unsigned_zip|dated|^    the date of .*USAGE.txt: 2027-01-01 00:00:00, where the rebuild has
mode|$unsigned_zip|mode|^    the mode of .*COMMIT.txt: 100755, where the rebuild has 100644\$
comment|$unsigned_zip|comment|^    the zip's comment: b'another zip', where the rebuild has b''\$
order|$unsigned_zip|order|^    the order of its entries:
signed-stored|$signed_zip|stored|^    the compression of .*textturn.exe: stored, where the rebuild has deflated\$|$certs/cert.pem
signed-dated|$signed_zip|dated|^    the date of .*textturn.exe: 2027-01-01 00:00:00, where the rebuild has|$certs/cert.pem
signed-mode|$signed_zip|mode|^    the mode of .*textturn.exe: 100755, where the rebuild has 100644\$|$certs/cert.pem
signed-comment|$signed_zip|comment|^    the zip's comment: b'another zip', where the rebuild has b''\$|$certs/cert.pem
CASES
says stored '^NOT EQUAL: the zip, which is not written as the release writes it:$'
# The checksum beside the zip is the zip's.
mkdir "$work/checksum"
cp "$unsigned_zip" "$work/checksum/"
sed 's/^./0/' "$unsigned_zip.sha256" >"$work/checksum/$package.zip.sha256"
[ "$(head -c 1 "$unsigned_zip.sha256")" != 0 ] || sed -i 's/^./1/' "$work/checksum/$package.zip.sha256"
refused checksum "^NOT EQUAL: $package.zip.sha256 says .* for $package.zip, where $package.zip has" \
    "$work/checksum/$package.zip"
# A zip of this commit under a release's name.
mkdir "$work/renamed"
cp "$unsigned_zip" "$work/renamed/textturn-$version-windows-x64.zip"
if [ "$built_name" != "$version" ]; then
    refused renamed "^NOT EQUAL: the zip's name, textturn-$version-windows-x64.zip, where this commit names it $package.zip\$" \
        "$work/renamed/textturn-$version-windows-x64.zip"
fi
# A changed PE checksum of a signed textturn.exe, outside the signature.
tampered pe-checksum "$signed_zip" "flip textturn.exe checksum"
refused pe-checksum "^NOT EQUAL outside the signature: .*textturn.exe; its program is what this commit builds" \
    "$work/pe-checksum/$package.zip" "$certs/cert.pem"
says pe-checksum "^    the PE header's checksum: 0x"

echo "== a zip named X.Y.Z only from the commit that set X.Y.Z"
# A clone of this checkout, its changes committed, then the release of the
# next patch version and a commit past it. Tags made there stay there.
history=$work/history
git clone -q "$top" "$history"
git -C "$top" ls-files -co --exclude-standard -z | (cd "$top" && xargs -0 tar cf - --no-recursion) |
    tar xf - -C "$history"
git -C "$history" add -A
git -C "$history" -c user.name=test -c user.email=test@example.com commit -qm "the checkout's changes" || true
IFS=. read -r major minor patch <<<"$version"
next=$major.$minor.$((patch + 1))
sed -i "s/^project(textturn VERSION $version /project(textturn VERSION $next /" "$history/CMakeLists.txt"
sed -i "0,/^## /s/^## /## $next (2027-01-04)\n\n- A release.\n\n## /" "$history/CHANGELOG.md"
commit_in() {
    git -C "$history" -c user.name=test -c user.email=test@example.com commit -qam "$1"
    git -C "$history" rev-parse HEAD
}
set_by=$(commit_in "Release $next")
package_in "$work/build-set" "" "" "$history"
[ -f "$work/build-set/textturn-$next-windows-x64.zip" ] ||
    { ls "$work/build-set" >&2; echo "the commit that set $next does not name its zip $next" >&2; exit 1; }
(cd "$history" && tools/confirm_release.sh "$work/build-set/textturn-$next-windows-x64.zip") \
    >"$work/confirm-set.log" 2>&1 || { cat "$work/confirm-set.log" >&2; exit 1; }
says set "^a release: $next, from the commit that set $next$"
printf 'After the release.\n' >>"$history/README.md"
later=$(commit_in "A commit past the release")
named=$next+1.g${later:0:7}
package=textturn-$named-windows-x64
package_in "$work/build-later" "" "" "$history"
[ "$(tr -d '\r' <"$work/build-later/unzipped/$package/COMMIT.txt")" = $'\xef\xbb\xbf'"textturn $named, built from commit $later" ]
x86_64-w64-mingw32-windres -i "$work/build-later/unzipped/$package/textturn.exe" -O rc |
    grep -qF '"FileVersion", "'"$named"'"'
(cd "$history" && tools/confirm_release.sh "$work/build-later/$package.zip") \
    >"$work/confirm-later.log" 2>&1 || { cat "$work/confirm-later.log" >&2; exit 1; }
says later "^no release: $named, 1 commit past the one that set $next (${set_by:0:7})$"
echo "the commit that set $next names its zip $next; the next names it $named"
# The tag names the commit that set the version, or CI refuses it.
git -C "$history" tag "v$next" "$later"
if (cd "$history" && .ci/tag.sh) >"$work/tag.log" 2>&1; then
    cat "$work/tag.log" >&2; echo "tag.sh took v$next on a commit past the release" >&2; exit 1
fi
grep -q "^tag: v$next names $later, but the commit that set $next is $set_by" "$work/tag.log"
git -C "$history" tag -f "v$next" "$set_by" >/dev/null
(cd "$history" && .ci/tag.sh) | grep -q "^tag: v$next names the commit that set $next"
echo "tag.sh: v$next on a later commit refused, on the commit that set it taken"
# A tree without git history names no release.
mkdir "$work/no-history"
git -C "$history" archive HEAD | tar xf - -C "$work/no-history"
package_in "$work/build-no-history" "" "" "$work/no-history"
[ -f "$work/build-no-history/textturn-$next+unknown-windows-x64.zip" ] ||
    { ls "$work/build-no-history" >&2; echo "a tree without history names its zip otherwise" >&2; exit 1; }
echo "a tree without git history: textturn-$next+unknown-windows-x64.zip"

wineserver -w
echo "windows: all passed"
