#!/bin/bash
# CI: the fault tests as an ordinary user, in a copy of the tree that the
# user owns. They make their faults in namespaces of their own, so they must
# run there, not skip; and a passing run leaves nothing in its TMPDIR.
set -euo pipefail
cd "$(dirname "$0")/.."
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
git ls-files -z | xargs -0 cp -a --parents -t "$copy"
mkdir "$copy/tmp"
chown -R nobody:nogroup "$copy"
as_nobody() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$copy" TMPDIR="$copy/tmp" "$@"
}
cd "$copy"
as_nobody cmake -S . -B build -G Ninja -DTEXTTURN_BENCH=OFF >/dev/null
as_nobody cmake --build build --target e2e_tests textturn >/dev/null
# The fault tests are every test of the end-to-end binary but its case runs,
# whatever their fixture (Fault, FailedCall), by the names CTest gives them.
faults=$(as_nobody build/tests/e2e_tests --gtest_list_tests --gtest_filter='-Cases/*:Built/*' |
  awk '/^[^ ]/ && /\.$/ { suite = $1 } /^  / { print suite $1 }')
selection="^($(sed 's/\./\\./g' <<<"$faults" | paste -sd '|'))\$"
as_nobody ctest --test-dir build -R "$selection" --output-on-failure -V >fault.log 2>&1 ||
  { cat fault.log; exit 1; }
grep -E '^ *[0-9]+/[0-9]+ Test' fault.log
ran=$(grep -cE '^ *[0-9]+/[0-9]+ Test' fault.log || true)
if [ "$ran" != "$(wc -l <<<"$faults")" ]; then
  echo "of the fault tests $(paste -sd ' ' <<<"$faults") only $ran ran as an ordinary user" >&2
  exit 1
fi
if grep -q 'Skipped\|\[  SKIPPED \]' fault.log; then
  echo "a fault test skipped as an ordinary user" >&2
  exit 1
fi
if [ -n "$(ls -A tmp)" ]; then
  echo "the fault tests left files in their TMPDIR: $(ls -A tmp)" >&2
  exit 1
fi
echo "as nobody: every fault test ran and passed, and left nothing behind"
