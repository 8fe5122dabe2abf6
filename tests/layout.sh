#!/bin/bash
# The rooms of the program, from the bottom up: a file may include its own
# room and the rooms below it, never one above.
set -euo pipefail
cd "$(dirname "$0")/.."
rooms=(platform numbers trig state exchange rotation run)
failed=0
for i in "${!rooms[@]}"; do
    for f in "${rooms[$i]}"/*; do
        [ -f "$f" ] || continue
        for used in $(sed -n 's|^#include "\([a-z]*\)/.*|\1|p' "$f" | sort -u); do
            for j in "${!rooms[@]}"; do
                if [ "${rooms[$j]}" = "$used" ] && [ "$j" -gt "$i" ]; then
                    echo "$f includes $used/, a room above ${rooms[$i]}/"
                    failed=1
                fi
            done
        done
    done
done
[ $failed -eq 0 ] && echo "every room includes only itself and the rooms below it"
