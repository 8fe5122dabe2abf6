#!/bin/bash
# No hidden state in the rooms of the program: what lasts through a run is
# in the run state (its one instance in state/state.cpp) or passed down by
# the driver, never in a variable at file scope or a function-local static.
# A line-by-line look, in the layout .clang-format gives: a declaration at
# the left margin is at file scope, an indented "static" one in a function
# or a class (a function's "static" line has its parameters before any "=").
set -euo pipefail
cd "$(dirname "$0")/.."
rooms=(platform numbers trig state exchange rotation run)
kept='^(const|constexpr|extern|using|typedef|__extension__ typedef|namespace|class|struct|enum|template|static_assert|inline constexpr|static constexpr|static const)\b'
failed=0
for room in "${rooms[@]}"; do
    for f in "$room"/*.cpp "$room"/*.h "$room"/*.inc; do
        [ -f "$f" ] || continue
        while IFS=: read -r line text; do
            [ "$f:$text" = "state/state.cpp:RunState run;" ] && continue
            grep -qE "$kept" <<<"$text" && continue
            echo "$f:$line: a variable at file scope: $text"
            failed=1
        done < <(grep -nE '^[A-Za-z_][^(]*;[[:space:]]*$' "$f" || true)
        while IFS=: read -r line text; do
            grep -qE '^[[:space:]]+static[[:space:]]+(const|constexpr|inline)\b' <<<"$text" && continue
            before=${text%%(*}
            [ "$before" != "$text" ] && [ "${before#*=}" = "$before" ] && continue
            echo "$f:$line: a static variable: $text"
            failed=1
        done < <(grep -nE '^[[:space:]]+static[[:space:]]' "$f" || true)
    done
done
[ $failed -eq 0 ] || exit 1
echo "no variable at file scope and no static one but the run state's one instance"
