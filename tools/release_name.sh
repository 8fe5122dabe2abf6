#!/bin/bash
# The name a build of a source tree gives its zip, its version resource and
# COMMIT.txt: X.Y.Z, the project's version, only at the commit that set it
# (the one that made both its version line in CMakeLists.txt and its
# change-log entry "## X.Y.Z (" hold); at a later commit X.Y.Z+N.gSHA, N
# commits past that one, as git describe counts; X.Y.Z+unknown.gSHA where
# the history at hand holds no such commit (a version line without its entry,
# or a shallow clone that ends before it); and X.Y.Z+unknown in a tree that
# is no git checkout. It reads the history, not the tags, which a clone of a
# branch does not bring.
#   tools/release_name.sh [DIR]
# prints NAME SET_BY PAST: SET_BY the commit that set X.Y.Z and PAST the
# commits past it, each - where unknown.
set -euo pipefail
dir=$(cd "${1:-$(dirname "$0")/..}" && pwd -P)
version=$(sed -n 's/^project(textturn VERSION \([0-9.]*\) .*/\1/p' "$dir/CMakeLists.txt")
[ -n "$version" ] || { echo "release_name: no version in $dir/CMakeLists.txt" >&2; exit 1; }
line="project(textturn VERSION $version "
entry="## $version ("
git() { command git -C "$dir" "$@"; }
# A tree unpacked inside another repository is not that one's commit.
if ! head=$(git rev-parse -q --verify HEAD 2>/dev/null) ||
    [ "$(git rev-parse --show-toplevel 2>/dev/null)" != "$dir" ]; then
    echo "$version+unknown - -"
    exit 0
fi
short=${head:0:7}
# The commits that changed either fact, newest first; the newest at which
# both hold set them. The first commit of a shallow clone shows every file
# as added, so it proves nothing.
changed=$( (git log --format=%H -S"$line" -- CMakeLists.txt
    git log --format=%H -S"$entry" -- CHANGELOG.md) | sort -u)
shallow=$(cat "$(git rev-parse --path-format=absolute --git-path shallow)" 2>/dev/null || true)
holds() { [ "$(git show "$1:$2" 2>/dev/null | grep -cF "$3")" != 0 ]; }
set_by=
for c in $(git rev-list --topo-order HEAD | grep -Fx -f <(echo "$changed") || true); do
    if holds "$c" CMakeLists.txt "$line" && holds "$c" CHANGELOG.md "$entry"; then
        grep -qx "$c" <<<"$shallow" || set_by=$c
        break
    fi
done
if [ -z "$set_by" ]; then
    echo "$version+unknown.g$short - -"
elif [ "$set_by" = "$head" ]; then
    echo "$version $set_by 0"
else
    past=$(git rev-list --count "$set_by..HEAD")
    echo "$version+$past.g$short $set_by $past"
fi
