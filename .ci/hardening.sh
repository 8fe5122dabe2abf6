#!/bin/bash
# Hardening: the whole test suite under AddressSanitizer and UBSan (the fault
# tests among it), a bounded run of each fuzz target, the end-to-end cases
# under valgrind, the trigonometry against MPFR and its tables against their
# generator. Any report, finding, leak or result not correctly rounded fails it.
#
#   FUZZ_SECONDS  length of each fuzz run (default 60)
#   FUZZ_JOBS     processes per fuzz target (default 1; more runs it in fork mode)
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${FUZZ_SECONDS:-60}
fuzz_jobs=${FUZZ_JOBS:-1}
cores=$(nproc)
started=$SECONDS
phase() { printf '\n== %s (%ss so far)\n' "$1" $((SECONDS - started)); }

need=()
for p in clang-14 libfuzzer-14-dev libclang-rt-14-dev valgrind libmpfr-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -q
  apt-get install -y -q "${need[@]}"
fi

# A report must fail the run whatever status the program was to give.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=86
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=87

phase "test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DTEXTTURN_SANITIZE=ON -DTEXTTURN_BENCH=OFF >/dev/null
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j"$cores"

phase "fuzz targets, ${fuzz_seconds}s each"
CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DTEXTTURN_FUZZ=ON -DTEXTTURN_TESTS=OFF -DTEXTTURN_BENCH=OFF >/dev/null
cmake --build build-fuzz
corpus=build-fuzz/corpus
findings=build-fuzz/findings
rm -rf "$corpus" "$findings"
mkdir -p "$corpus"/{exchange,options,numbers} "$findings"
# Seeds from the fixtures: each exchange file as it is (mode and angle bytes
# 0: no conversion, level 0, the default angle), each argument list, and each
# number in them for every scan and the two conversions of the options.
i=0
for f in tests/cases/*/in/* samples/jwc_temp.txt; do
  [ -f "$f" ] && [ ! -L "$f" ] || continue
  i=$((i + 1))
  { printf '\0\0'; cat "$f"; } >"$corpus/exchange/fixture-$i"
done
for f in tests/cases/*/args; do
  tr '\n' '\0' <"$f" >"$corpus/options/$(basename "$(dirname "$f")")"
done
i=0
for n in $(cat tests/cases/*/in/* tests/cases/*/args 2>/dev/null | tr -d '\r' |
           grep -aoE '[-+]?[0-9.][0-9a-fA-FxX.eEpP+-]*' | sort -u | head -n 200); do
  for kind in 0 1 2 3 4; do
    i=$((i + 1))
    printf "\\x0$kind%s" "$n" >"$corpus/numbers/fixture-$i"
  done
done

# The exchange target writes a file per run: memory, where there is some.
fuzz_tmp=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && fuzz_tmp=/dev/shm
fork=()
[ "$fuzz_jobs" -gt 1 ] && fork=(-fork="$fuzz_jobs")
pids=()
for t in exchange options numbers; do
  TMPDIR=$fuzz_tmp build-fuzz/tests/fuzz/fuzz_$t "$corpus/$t" "${fork[@]}" \
    -max_total_time="$fuzz_seconds" -timeout=25 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" >"build-fuzz/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for k in 0 1 2; do
  t=$(echo exchange options numbers | cut -d' ' -f$((k + 1)))
  if wait "${pids[$k]}"; then
    echo "fuzz_$t: $(grep -aE '^#[0-9]+' "build-fuzz/fuzz_$t.log" | tail -n 1)"
  else
    echo "fuzz_$t: FINDING"
    tail -n 60 "build-fuzz/fuzz_$t.log"
    failed=1
  fi
done
if ls "$findings"/* >/dev/null 2>&1; then
  echo "inputs that failed, to become regression fixtures:"
  ls -l "$findings"
  failed=1
fi
[ $failed -eq 0 ]

phase "end-to-end and fault cases under valgrind memcheck"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
# The kill test runs the program hundreds of times under ptrace: the
# sanitizer suite covers it.
TEXTTURN_RUNNER="valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible" \
  ctest --test-dir build --output-on-failure -j"$cores" -R 'EndToEnd|Fault' -E 'Killed'

phase "the trigonometry against MPFR: a million inputs and more a function, and the hard cases"
cmake --build build --target trig_check
# 250000 in each domain: five of sin and cos, seven of atan2.
build/tools/trig_check 250000 "$cores"

phase "the trigonometry's tables, as their generator makes them"
python3 trig/tables.py | cmp - trig/tables.inc
echo "trig/tables.inc is what trig/tables.py makes"

phase "hardening passed"
