#!/bin/bash
# Confirms a published Windows release from the source: run from a checkout
# of the commit the release names (COMMIT.txt in its zip), it builds the
# package unsigned from a clean worktree of that commit, so that changes in
# the checkout are left out, and compares the published zip with the
# rebuild entry by entry: an entry that only one of them holds, or whose
# bytes differ, is refused. Where the published textturn.exe is signed, its
# program without the signature must be the rebuild's, its signer is the
# certificate whose key made the signature (tools/signature.py), which must
# have been valid when it signed, and the signature must be whole; attached
# to the rebuild, it must give the published bytes, else what differs
# outside it is said. The signature is then verified (against CA_FILE where
# given, else the system's authorities), with the verifier's reason where
# it fails. Given a CA file or --signer, it expects a signed textturn.exe;
# given --signer, it refuses any signer whose certificate has another
# SHA-256 fingerprint, however trusted. Then the zip itself, byte for byte:
# the rebuild, with the published signature on its textturn.exe where there
# is one, written as the release writes it (tools/release_zip.py), so that
# the entries' order, names, dates and modes and the zip's comment are the
# release's; the .sha256 beside the zip, where there is one; and the zip's
# name, which says whether it is a release (tools/release_name.sh). One line
# a file for what is equal; the exit status is 0 only when all is equal,
# and a signature, where there is one, is whole, verifies and is the named
# signer's.
#   tools/confirm_release.sh [--signer SHA256_FINGERPRINT] ZIP [CA_FILE]
set -euo pipefail
# One order for sort and comm, whatever the locale.
export LC_ALL=C
usage="usage: tools/confirm_release.sh [--signer SHA256_FINGERPRINT] ZIP [CA_FILE]"
signer=
if [ "${1-}" = --signer ]; then
    [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
    # As openssl and the zip target print it, or without colons, any case.
    signer=$(tr -d ': ' <<<"$2" | tr a-f A-F)
    if ! [[ $signer =~ ^[0-9A-F]{64}$ ]]; then
        echo "confirm_release: --signer takes a SHA-256 fingerprint (64 hex digits): $2" >&2
        exit 2
    fi
    shift 2
fi
{ [ $# -ge 1 ] && [ $# -le 2 ]; } || { echo "$usage" >&2; exit 2; }
if [ ! -f "$1" ] || [ ! -r "$1" ]; then
    echo "confirm_release: no zip to read at $1" >&2
    exit 2
fi
if [ $# -ge 2 ] && { [ ! -f "$2" ] || [ ! -r "$2" ]; }; then
    echo "confirm_release: no CA file to read at $2" >&2
    exit 2
fi
command -v osslsigncode >/dev/null ||
    { echo "confirm_release: needs osslsigncode, to tell a signed textturn.exe" >&2; exit 2; }
zip=$(realpath "$1")
ca=${2:+$(realpath "$2")}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
source=
cleanup() {
    if [ -n "$source" ] && ! git -C "$top" worktree remove --force "$source" >/dev/null 2>&1; then
        rm -rf "$source"
        git -C "$top" worktree prune >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# unzip_to ZIP DIR: the names of ZIP's entries, one a line, and its files
# in DIR. A name that would land outside DIR fails.
unzip_to() {
    python3 - "$1" "$2" <<'PY'
import sys
import zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in z.namelist():
        if (name.startswith("/") or "\\" in name or ".." in name.split("/")
                or any(ord(c) < 32 for c in name)):
            sys.exit("an entry that would land outside its folder: %r" % name)
        print(name)
    z.extractall(sys.argv[2])
PY
}
mkdir "$work/published" "$work/rebuilt"
unzip_to "$zip" "$work/published" 2>"$work/unzip.log" | sort >"$work/published.list" ||
    { echo "confirm_release: $1 is not a zip to confirm: $(tail -n 1 "$work/unzip.log")" >&2; exit 2; }

head=$(git -C "$top" rev-parse HEAD 2>/dev/null || echo unknown)
commit_file=$(grep -m 1 -xF COMMIT.txt "$work/published.list" || true)
built_from=
if [ -n "$commit_file" ]; then
    built_from=$(tr -d '\r' <"$work/published/$commit_file" |
        sed -n 's/.*built from commit \(.*\)$/\1/p')
fi
if [ -z "$built_from" ]; then
    echo "confirm_release: the zip names no commit (no COMMIT.txt); it is from before 1.3.0" \
        "or not a textturn release"
elif [ "${built_from% with uncommitted changes}" != "$built_from" ]; then
    echo "confirm_release: the zip was built from commit $built_from: it is no release, for no" \
        "commit holds what it was built from" >&2
    exit 1
elif [ "$built_from" != "$head" ]; then
    echo "confirm_release: the zip was built from commit $built_from, but this checkout is" \
        "$head; check out $built_from and confirm again" >&2
    exit 1
fi

# The rebuild is of the commit alone, whatever the checkout holds besides.
src=$top
if [ "$head" != unknown ]; then
    if [ -n "$(git -C "$top" status --porcelain 2>/dev/null)" ]; then
        echo "the checkout has uncommitted changes; the rebuild leaves them out"
    fi
    source=$work/source
    git -C "$top" worktree add --detach "$source" "$head" >"$work/worktree.log" 2>&1 ||
        { cat "$work/worktree.log" >&2; echo "confirm_release: no worktree of $head" >&2; exit 1; }
    src=$source
fi
echo "rebuilding $(git -C "$top" describe --always --tags 2>/dev/null || echo "the tree") unsigned" \
    "in $work/build"
# The release's time is its commit's, whatever SOURCE_DATE_EPOCH says here.
env -u SOURCE_DATE_EPOCH cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" \
    -DTEXTTURN_BENCH=OFF >"$work/build.log" 2>&1 &&
    env -u SOURCE_DATE_EPOCH cmake --build "$work/build" --target zip >>"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; echo "confirm_release: the rebuild failed" >&2; exit 1; }
rebuilt=$(ls "$work/build"/textturn-*-windows-x64.zip)
unzip_to "$rebuilt" "$work/rebuilt" | sort >"$work/rebuilt.list"

# when SECONDS: the UTC date and time of SECONDS since 1970.
when() { date -u -d "@$1" '+%Y-%m-%d %H:%M:%S UTC'; }

unequal=0
broken=0
expired=0
unverified=0
unsigned=0
stranger=0
how=
against=${ca:-"the system's certificate authorities"}
while IFS= read -r name; do
    echo "EXTRA, not in the rebuild: $name"
    case ${name,,} in
    *.dll) echo "    (Windows loads a .dll beside textturn.exe in place of the system's own)" ;;
    esac
    unequal=1
done < <(comm -23 "$work/published.list" "$work/rebuilt.list")
while IFS= read -r name; do
    echo "MISSING from the published zip: $name"
    unequal=1
done < <(comm -13 "$work/published.list" "$work/rebuilt.list")
while IFS= read -r name; do
    a=$work/published/$name
    b=$work/rebuilt/$name
    if [ "$(basename "$name")" != textturn.exe ]; then
        if cmp -s "$a" "$b"; then echo "equal: $name"; else echo "NOT EQUAL: $name"; unequal=1; fi
        continue
    fi
    # The program is signed when there is a signature to take off.
    if ! osslsigncode remove-signature -in "$a" -out "$work/program.exe" >/dev/null 2>&1; then
        if cmp -s "$a" "$b"; then
            echo "equal, unsigned: $name"
        else
            echo "NOT EQUAL: $name"
            unequal=1
        fi
        if [ -n "$ca$signer" ]; then
            echo "NOT SIGNED: $name, where a signature is expected (a CA file or --signer given)"
            unsigned=1
        fi
        how="; its textturn.exe is unsigned"
        continue
    fi
    verified=0
    osslsigncode verify ${ca:+-CAfile "$ca"} -in "$a" >"$work/verify.log" 2>&1 && verified=1
    # The signer is the certificate whose key made the signature, whatever
    # else the signature carries (tools/signature.py).
    who=
    subject= sha256= signed_at= not_before= not_after= nested=0
    if osslsigncode extract-signature -in "$a" -out "$work/signature" >/dev/null 2>&1; then
        if python3 "$top/tools/signature.py" signer "$work/signature" >"$work/signer" 2>/dev/null; then
            while IFS='=' read -r key value; do
                case $key in subject | sha256 | signed_at | not_before | not_after | nested)
                    printf -v "$key" '%s' "$value" ;;
                esac
            done <"$work/signer"
            who="$subject (SHA-256 $sha256)"
        fi
        # The published signature on the rebuilt program gives the published
        # bytes where nothing but the signature differs. (osslsigncode writes
        # the result even where it cannot vouch for the signer.)
        osslsigncode attach-signature -sigin "$work/signature" -in "$b" -out "$work/attached.exe" \
            >/dev/null 2>&1 || true
    fi
    outside=
    if [ -f "$work/attached.exe" ]; then
        outside=$(python3 "$top/tools/signature.py" differ "$a" "$work/attached.exe")
    fi
    whole=0
    if [ -n "$who" ]; then
        # The signature is whole when it verifies with every certificate it
        # holds trusted, at the time it was signed; one whose chain ends
        # where no CA file reaches cannot be told broken.
        # (/etc/ssl/certs/ca-certificates.crt: osslsigncode's own.)
        openssl pkcs7 -inform DER -in "$work/signature" -print_certs >"$work/trusted.pem"
        cat "${ca:-/etc/ssl/certs/ca-certificates.crt}" >>"$work/trusted.pem" 2>/dev/null || true
        if [ $verified = 1 ] || osslsigncode verify -CAfile "$work/trusted.pem" -ignore-cdp \
            ${signed_at:+-time "$signed_at"} -in "$a" >"$work/whole.log" 2>&1 ||
            grep -q 'unable to get local issuer certificate' "$work/whole.log"; then
            whole=1
        fi
    fi
    said=0
    if ! cmp -s "$work/program.exe" "$b"; then
        echo "NOT EQUAL in bytes, signed: $name (signed by ${who:-no one that can be read}, but" \
            "its program is not what this commit builds)"
        unequal=1
    elif [ -z "$who" ]; then
        echo "BROKEN signature: $name (its program is what this commit builds, but no" \
            "certificate the signature carries made it)"
        broken=1
    elif [ -n "$signed_at" ] && [ "$signed_at" -gt "$not_after" ]; then
        echo "EXPIRED when it signed: $name was signed on $(when "$signed_at"), when its" \
            "certificate had expired ($(when "$not_after"))"
        expired=1
    elif [ -n "$signed_at" ] && [ "$signed_at" -lt "$not_before" ]; then
        echo "NOT YET VALID when it signed: $name was signed on $(when "$signed_at"), before its" \
            "certificate was valid ($(when "$not_before"))"
        expired=1
    elif [ $whole = 0 ]; then
        echo "BROKEN signature: $name (its program is what this commit builds, but its" \
            "signature is damaged)"
        broken=1
    elif [ -n "$outside" ]; then
        echo "NOT EQUAL outside the signature: $name; its program is what this commit builds, but:"
        sed 's/^/    /' <<<"$outside"
        unequal=1
    else
        said=1
    fi
    if [ "$nested" != 0 ]; then
        echo "NESTED signature: $name holds $nested more signature(s) inside its own, of" \
            "signers this check does not name"
        broken=1
        said=0
    fi
    how="; its textturn.exe is signed by $who"
    if [ -n "$signer" ] && [ "$(tr -d ':' <<<"$sha256")" != "$signer" ]; then
        echo "NOT THE SIGNER named: $name is not signed by SHA-256 $signer"
        stranger=1
        said=0
    fi
    if [ $verified = 0 ]; then
        said=0
    fi
    if [ $said = 1 ]; then
        echo "equal, signed by $who, verifies against $against: $name"
    else
        [ $whole = 0 ] || echo "equal in bytes, signed: $name (the published signature on the rebuild)"
        echo "signed by: ${who:-no one that can be read from the damaged signature}"
        if [ $verified = 1 ]; then
            echo "signature verifies: $name (against $against)"
        else
            echo "signature does NOT verify: $name (against $against); osslsigncode says:"
            grep -v '^$' "$work/verify.log" | sed 's/^/    /'
            unverified=1
        fi
    fi
    rm -f "$work/signature" "$work/attached.exe"
done < <(comm -12 "$work/published.list" "$work/rebuilt.list")

# The zip itself, byte for byte: the rebuild's, or, where the published
# textturn.exe is signed, the rebuild's with the published signature on its
# textturn.exe, written as the release writes it; so the order, names,
# dates and modes of the entries are the release's, and the zip's comment.
exe_entry=$(grep -m 1 -E '^([^/]+/)?textturn\.exe$' "$work/rebuilt.list" || true)
expected=$rebuilt
rm -f "$work/attached.exe"
if [ -n "$exe_entry" ] && [ "${how#; its textturn.exe is signed}" != "$how" ] &&
    osslsigncode extract-signature -in "$work/published/$exe_entry" -out "$work/signature" \
        >/dev/null 2>&1; then
    # (It writes the result even where it cannot vouch for the signer.)
    osslsigncode attach-signature -sigin "$work/signature" -in "$work/rebuilt/$exe_entry" \
        -out "$work/attached.exe" >/dev/null 2>&1 || true
fi
if [ -f "$work/attached.exe" ]; then
    expected=$work/expected.zip
    python3 "$top/tools/release_zip.py" --replace "$rebuilt" "$exe_entry" "$work/attached.exe" \
        "$expected"
fi
if cmp -s "$zip" "$expected"; then
    if [ "$expected" = "$rebuilt" ]; then
        echo "equal: the zip, byte for byte"
    else
        echo "equal: the zip, byte for byte but the signature of its textturn.exe"
    fi
else
    # Bytes that differ in an entry already said to differ are said.
    differs=$(python3 "$top/tools/release_zip.py" --compare "$zip" "$expected")
    if [ $((unequal + broken + expired)) != 0 ]; then
        differs=$(grep -v '^bytes: ' <<<"$differs" || true)
    fi
    if [ -n "$differs" ]; then
        echo "NOT EQUAL: the zip, which is not written as the release writes it:"
        sed 's/^/    /' <<<"$differs"
        unequal=1
    fi
fi
# The checksum published beside it, where there is one.
if [ -f "$zip.sha256" ]; then
    read -r sum file <"$zip.sha256" || true
    actual=$(sha256sum "$zip" | cut -d' ' -f1)
    if [ "${sum,,}" = "$actual" ] && [ "${file#\*}" = "$(basename "$zip")" ]; then
        echo "equal: $(basename "$zip.sha256"), the zip's SHA-256"
    else
        echo "NOT EQUAL: $(basename "$zip.sha256") says $sum for ${file:-no file}, where" \
            "$(basename "$zip") has $actual"
        unequal=1
    fi
fi
# Its name: the version alone only from the commit that set it.
read -r release set_by past < <("$src/tools/release_name.sh" "$src")
named=$(basename "$zip")
if [ "$named" != "$(basename "$rebuilt")" ]; then
    echo "NOT EQUAL: the zip's name, $named, where this commit names it $(basename "$rebuilt")"
    unequal=1
elif [ "$release" = "${release%%+*}" ]; then
    echo "a release: $release, from the commit that set $release"
elif [ "$set_by" = - ]; then
    echo "no release: $release, for the history here holds no commit that set ${release%%+*}"
else
    commits=commits
    [ "$past" = 1 ] && commits=commit
    echo "no release: $release, $past $commits past the one that set ${release%%+*}" \
        "(${set_by:0:7})"
fi

refused=0
refuse() { echo "REFUSED: $1"; refused=1; }
[ $unequal -eq 0 ] || refuse "the published zip is NOT what this commit builds"
[ $broken -eq 0 ] || refuse "the signature of its textturn.exe is broken"
[ $expired -eq 0 ] || refuse "the certificate of its textturn.exe was not valid when it signed"
[ $unsigned -eq 0 ] || refuse "its textturn.exe is unsigned, where a signed one is expected"
[ $stranger -eq 0 ] || refuse "its textturn.exe is signed by another than the signer named"
[ $unverified -eq 0 ] || refuse "the signature of its textturn.exe does not verify"
[ $refused -eq 0 ] || exit 1
echo "confirmed: the published zip is what this commit builds$how"
