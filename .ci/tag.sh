#!/bin/bash
# CI: on a commit tagged vX.Y.Z, the tag names the CMake project's version,
# so that a release is never published under another number.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(textturn VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "tag: no version in CMakeLists.txt" >&2; exit 1; }
tags=$(git tag --points-at HEAD 2>/dev/null | grep '^v' || true)
if [ -z "$tags" ]; then
  echo "tag: the commit has no release tag (the project is at $version)"
  exit 0
fi
for t in $tags; do
  if [ "$t" != "v$version" ]; then
    echo "tag: $t does not name the project's version $version" >&2
    exit 1
  fi
done
echo "tag: $tags names the project's version $version"
