#!/bin/bash
# The benchmark: the filter against the host's own file handling, on the same
# generated files, each run in a freshly emptied working directory.
#
#   bench/run.sh [N]    N lines per file, default the limit (kLineLimit)
#
# Reports wall-clock medians (hyperfine) of the filter at trace level 0, of
# the I/O floor (bench/floor.cpp) and of cp; instruction counts (callgrind,
# the program's own process only); peak memory and heap use on N lines
# beside 1000 lines; and where the instructions of the all-text file go.
# BENCH_RUNS sets the timed runs per command (default 40).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-$(sed -n 's/^constexpr unsigned int kLineLimit = \([0-9]*\);$/\1/p' "$top/state/state.h")}
runs=${BENCH_RUNS:-40}
build=$top/build-bench
results=$build/results

need=()
command -v valgrind >/dev/null || need+=(valgrind)
command -v hyperfine >/dev/null || need+=(hyperfine)
if [ ${#need[@]} -gt 0 ]; then
    echo "installing ${need[*]}" >&2
    { apt-get update -q && apt-get install -y -q "${need[@]}"; } >/dev/null 2>&1 ||
        echo "could not install ${need[*]}; going on without" >&2
fi

cmake -S "$top" -B "$build" -G Ninja -DTEXTTURN_TESTS=OFF >/dev/null
cmake --build "$build" --target textturn textturn_gen textturn_floor textturn_peak >/dev/null
filter=$build/textturn
floor=$build/bench/textturn_floor
peak_lib=$build/bench/libtextturn_peak.so

rm -rf "$results"
mkdir -p "$results/files" "$results/run"
files=$results/files
wd=$results/run
"$build/bench/textturn_gen" "$n" "$files/realistic.txt"
"$build/bench/textturn_gen" --texts "$n" "$files/texts.txt"
"$build/bench/textturn_gen" 1000 "$files/small.txt"

# Empties the working directory and lays the exchange file into it. The
# directory itself stays, so that a timed program can be started in it.
cat >"$results/fresh.sh" <<EOF
#!/bin/sh
cd "$wd" && find . -mindepth 1 -delete && cp "$files/\$1.txt" jwc_temp.txt
EOF
chmod +x "$results/fresh.sh"
fresh() { "$results/fresh.sh" "$1"; }

# Median wall-clock seconds of each command, one per line: filter, floor, cp.
time_three() {
    local file=$1
    if command -v hyperfine >/dev/null; then
        (cd "$wd" && hyperfine -N --style none --warmup 3 --runs "$runs" \
            --prepare "$results/fresh.sh $file" \
            --export-csv "$results/time-$file.csv" \
            "$filter" "$floor" "cp jwc_temp.txt copy.txt" >/dev/null 2>"$results/time-$file.log")
        awk -F, 'NR > 1 { print $4 }' "$results/time-$file.csv"
        return
    fi
    # Without hyperfine: the same runs, timed by the shell.
    local cmd
    for cmd in "$filter" "$floor" "cp jwc_temp.txt copy.txt"; do
        local i t=()
        for ((i = 0; i < runs; i++)); do
            fresh "$file"
            local t0=$EPOCHREALTIME
            (cd "$wd" && $cmd)
            t+=("$(echo "$EPOCHREALTIME - $t0" | bc -l)")
        done
        printf '%s\n' "${t[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
    done
}

# Instructions of one program started in a fresh working directory.
instructions() {
    local name=$1 program=$2 file=$3
    fresh "$file"
    (cd "$wd" && valgrind --tool=callgrind --callgrind-out-file="$results/cg.$name.$file" \
        "$program" >/dev/null 2>&1)
    awk '/^(summary|totals):/ { print $2; exit }' "$results/cg.$name.$file"
}

# Peak resident set in KiB, as the filter's own /proc entry gives it at its
# exit (bench/peak.cpp). Address randomisation moves the stack and the
# libraries by part pages from run to run, so it is switched off here.
peak_kib() {
    fresh "$1"
    rm -f "$results/peak"
    (cd "$wd" && TEXTTURN_PEAK="$results/peak" LD_PRELOAD="$peak_lib" \
        setarch "$(uname -m)" -R "$filter" >/dev/null 2>&1)
    cat "$results/peak"
}

# "allocations bytes" from memcheck's heap summary.
heap() {
    fresh "$1"
    (cd "$wd" && valgrind "$filter" 2>&1 >/dev/null) |
        sed -n 's/.*total heap usage: \([0-9,]*\) allocs, [0-9,]* frees, \([0-9,]*\) bytes.*/\1 \2/p' |
        tr -d ,
}

verdict() { awk -v v="$1" -v lim="$2" 'BEGIN { print (v <= lim ? "ok" : "MISSED") }'; }

echo "textturn benchmark: $n lines, $runs timed runs per command ($(date -u +%F))"
echo
printf '%-10s %10s %10s %10s %9s %14s %14s %9s\n' \
    file "filter ms" "floor ms" "cp ms" "time f/fl" "filter Ir" "floor Ir" "Ir f/fl"
for file in realistic texts; do
    mapfile -t t < <(time_three "$file")
    fi=$(instructions filter "$filter" "$file")
    fl=$(instructions floor "$floor" "$file")
    awk -v f="$file" -v a="${t[0]}" -v b="${t[1]}" -v c="${t[2]}" -v fi="$fi" -v fl="$fl" \
        'BEGIN { printf "%-10s %10.2f %10.2f %10.2f %9.2f %14d %14d %9.3f\n",
                 f, a * 1000, b * 1000, c * 1000, a / b, fi, fl, fi / fl }'
    eval "time_$file=\$(awk -v a=${t[0]} -v b=${t[1]} 'BEGIN { print a / b }')"
    eval "ir_$file=\$(awk -v a=$fi -v b=$fl 'BEGIN { print a / b }')"
done

echo
printf '%-10s %12s %12s %14s\n' file "peak KiB" allocations "heap bytes"
for file in small realistic texts; do
    kib=$(peak_kib "$file")
    read -r allocs bytes < <(heap "$file")
    printf '%-10s %12s %12s %14s\n' "$file" "$kib" "$allocs" "$bytes"
    eval "kib_$file=$kib allocs_$file=$allocs bytes_$file=$bytes"
done

echo
echo "targets:"
echo "  realistic: Ir filter/floor $ir_realistic <= 1.0: $(verdict "$ir_realistic" 1.0)"
echo "  realistic: time filter/floor $time_realistic <= 1.0: $(verdict "$time_realistic" 1.0)"
echo "  texts:     Ir filter/floor $ir_texts <= 8.0: $(verdict "$ir_texts" 8.0)"
growth=$((kib_realistic - kib_small))
echo "  peak memory $n lines - 1000 lines = ${growth#-} KiB <= 64: $(verdict "${growth#-}" 64)"
same=$([ "$allocs_small $bytes_small" = "$allocs_realistic $bytes_realistic" ] &&
    [ "$allocs_small $bytes_small" = "$allocs_texts $bytes_texts" ] && echo ok || echo MISSED)
echo "  heap use the same for every input: $same"

# Where a text record's instructions go: self cost per text of the all-text
# file, the largest first.
texts=$(grep -c '^ch' "$files/texts.txt")
echo
echo "all-text file, instructions per text record ($texts texts), self cost:"
# The table of functions only, its first twenty rows: awk reads to the end,
# so that no writer sees its pipe closed.
callgrind_annotate --auto=no "$results/cg.filter.texts" 2>/dev/null |
    awk -v n="$texts" '
        /^-+$/ { dash++; next }
        dash >= 3 && $1 ~ /^[0-9,]+$/ {
            ir = $1; gsub(",", "", ir)
            fn = $0; sub(/^ *[0-9,]+ +\([^)]*\) +/, "", fn); sub(/ \[.*$/, "", fn)
            if (ir / n >= 1 && shown++ < 20) printf "  %8.1f  %s\n", ir / n, fn
        }'
echo
echo "callgrind files: $results (callgrind_annotate FILE)"
