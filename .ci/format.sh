#!/bin/bash
# CI: every C++ file as .clang-format lays it out. The generated tables
# (trig/tables.inc) are left as their generator writes them.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { apt-get update -q && apt-get install -y -q clang-format; }
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "format: every file as .clang-format lays it out"
