#!/bin/bash
# Makes every case folder's expectations anew from what the built filter
# leaves: out/, stdout, stderr and status, from a run in a fresh copy of
# in/ made as the end-to-end runner makes it (links kept as links, no
# .keep files). Review the result with git diff.
#   tests/refresh_cases.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
cases=$(cd "$(dirname "$0")/cases" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for dir in "$cases"/*/; do
    dir=${dir%/}
    run=$scratch/$(basename "$dir")
    mkdir -p "$run/work"
    if [ -d "$dir/in" ]; then
        cp -a "$dir/in/." "$run/work/"
        find "$run/work" -name .keep -delete
    fi
    args=()
    [ -f "$dir/args" ] && mapfile -t args < <(grep -v '^$' "$dir/args")
    status=0
    (cd "$run/work" && exec "$program" "${args[@]}" >"$run/stdout" 2>"$run/stderr" </dev/null) ||
        status=$?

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
done
echo "refreshed $(ls "$cases" | wc -l) cases in $cases; review them with git diff"
