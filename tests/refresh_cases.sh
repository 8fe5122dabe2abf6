#!/bin/bash
# Makes every case folder's expectations anew from what the built filter
# leaves: out/, stdout, stderr and status, and the out/ lines of `links`,
# from a run in a fresh copy of in/ made as the end-to-end runner makes it
# (its links made from `links`, no .keep files). A folder that holds a file
# `fixed` has bytes typed by hand and is left alone. Review the result with
# git diff.
#   tests/refresh_cases.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
cases=$(cd "$(dirname "$0")/cases" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

refreshed=0
fixed=0
for dir in "$cases"/*/; do
    dir=${dir%/}
    if [ -f "$dir/fixed" ]; then
        fixed=$((fixed + 1))
        continue
    fi
    run=$scratch/$(basename "$dir")
    mkdir -p "$run/work"
    if [ -d "$dir/in" ]; then
        cp -a "$dir/in/." "$run/work/"
        find "$run/work" -name .keep -delete
    fi
    in_links=
    if [ -f "$dir/links" ]; then
        in_links=$(grep '^in/' "$dir/links" || true)
        while read -r path target; do
            [ -n "$path" ] && ln -s "$target" "$run/work/${path#in/}"
        done <<<"$in_links"
    fi
    args=()
    [ -f "$dir/args" ] && mapfile -t args < <(grep -v '^$' "$dir/args")
    status=0
    (cd "$run/work" && exec "$program" "${args[@]}" >"$run/stdout" 2>"$run/stderr" </dev/null) ||
        status=$?

    # No link is kept in the tree: each one left is a line of `links`.
    out_links=$(cd "$run/work" && find . -type l -printf 'out/%P %l\n' | sort)
    find "$run/work" -type l -delete
    { [ -z "$in_links" ] || echo "$in_links"; [ -z "$out_links" ] || echo "$out_links"; } >"$run/links"
    if [ -s "$run/links" ]; then cp "$run/links" "$dir/links"; else rm -f "$dir/links"; fi

    rm -rf "$dir/out"
    if [ -n "$(ls -A "$run/work")" ]; then
        cp -a "$run/work" "$dir/out"
        # Git keeps no empty folder: a .keep stands for one.
        find "$dir/out" -type d -empty -exec touch {}/.keep \;
    fi
    for stream in stdout stderr; do
        if [ -s "$run/$stream" ]; then
            cp "$run/$stream" "$dir/$stream"
        else
            rm -f "$dir/$stream"
        fi
    done
    # As the host sees it: all bits set is -1.
    [ "$status" = 255 ] && status=-1
    if [ "$status" != 0 ]; then
        echo "$status" >"$dir/status"
    else
        rm -f "$dir/status"
    fi
    refreshed=$((refreshed + 1))
done
echo "refreshed $refreshed cases in $cases; left $fixed fixed cases alone; review them with git diff"
