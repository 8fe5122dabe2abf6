#!/bin/bash
# CI: a release tag vX.Y.Z names the commit that set X.Y.Z, the one whose
# zip alone is named X.Y.Z (tools/release_name.sh): on a tagged commit, the
# tag names the project's version and the commit set it; and the project's
# version's tag, where it exists, names that commit, wherever HEAD is.
set -euo pipefail
cd "$(dirname "$0")/.."
read -r name set_by past < <(tools/release_name.sh)
version=${name%%+*}
head=$(git rev-parse HEAD)
for t in $(git tag --points-at HEAD 2>/dev/null | grep '^v' || true); do
  if [ "$t" != "v$version" ]; then
    echo "tag: $t does not name the project's version $version" >&2
    exit 1
  fi
done
if tagged=$(git rev-parse -q --verify "refs/tags/v$version^{commit}" 2>/dev/null); then
  if [ "$tagged" != "$set_by" ]; then
    echo "tag: v$version names $tagged, but the commit that set $version is" \
      "${set_by/#-/unknown here} (a zip named $version comes from that one alone)" >&2
    exit 1
  fi
  echo "tag: v$version names the commit that set $version; this commit names its zip $name"
else
  echo "tag: no tag v$version here; this commit names its zip $name" \
    "(${past/#-/unknown} commits past the commit that set $version)"
fi
