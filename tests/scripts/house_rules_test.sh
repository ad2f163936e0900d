#!/usr/bin/env bash
# The house-rule checkers on a throw-away copy of the tree: they pass on it as it stands, and each one
# fails on the kind of change it exists to stop. Usage: house_rules_test.sh SOURCE_ROOT
set -uo pipefail
src="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
expect() { # expect pass|fail WHAT COMMAND...
    local want="$1" what="$2"
    shift 2
    if "$@" >"$work/out" 2>&1; then got=pass; else got=fail; fi
    if [ "$got" != "$want" ]; then
        echo "FAILED: $what: expected $want, got $got"
        sed 's/^/    /' "$work/out"
        failures=$((failures + 1))
    else
        echo "ok: $what"
    fi
}
fresh_copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    (cd "$src" && git ls-files -z | xargs -0 cp --parents -t "$work/tree")
    cp "$src/.clang-format" "$work/tree/" 2>/dev/null || true
}

layers="$src/scripts/check-layers.py"
format="$src/scripts/check-format.sh"

fresh_copy
expect pass "the tree keeps its layers" python3 "$layers" "$work/tree"
expect pass "the tree is formatted" "$format" "$work/tree"

# The core reaching up to the UI.
fresh_copy
sed -i '0,/^#include "platform\/core\/[A-Za-z]*\.h"/s//&\n#include "platform\/ui\/Button.h"/' \
    "$work/tree/platform/core/World.cpp"
grep -q 'platform/ui/Button.h' "$work/tree/platform/core/World.cpp" || echo "FAILED: could not plant the include"
expect fail "core including a UI header is refused" python3 "$layers" "$work/tree"
grep -q 'platform/core may not include platform/ui/Button.h' "$work/out" ||
    { echo "FAILED: the refusal does not name the include"; failures=$((failures + 1)); }

# A game component naming Bullet, and the physics layer itself still allowed to.
fresh_copy
printf '#include <btBulletDynamicsCommon.h>\n' >>"$work/tree/shape/gameScript.cpp"
expect fail "a Bullet header in shape/ is refused" python3 "$layers" "$work/tree"
grep -q 'shape/gameScript.cpp:.*Bullet header' "$work/out" ||
    { echo "FAILED: the refusal does not name the file"; failures=$((failures + 1)); }
fresh_copy
printf '#include <btBulletDynamicsCommon.h>\n' >>"$work/tree/platform/physics/PhysicsSystem.cpp"
expect pass "a Bullet header in platform/physics is fine" python3 "$layers" "$work/tree"

# SQLite in the UI, SDL in a game folder.
fresh_copy
printf '#include <sqlite3.h>\n' >>"$work/tree/platform/ui/Button.cpp"
expect fail "an SQLite header in platform/ui is refused" python3 "$layers" "$work/tree"
fresh_copy
printf '#include <SDL2/SDL.h>\n' >>"$work/tree/math/GameManager.cpp"
expect fail "an SDL header in math/ is refused" python3 "$layers" "$work/tree"

# A new folder must be given its row before it may include anything.
fresh_copy
mkdir -p "$work/tree/platform/newthing"
printf '#include "platform/core/World.h"\n' >"$work/tree/platform/newthing/Thing.h"
expect fail "a folder without a row is refused" python3 "$layers" "$work/tree"

# One file that clang-format would change.
fresh_copy
printf 'int  badly_formatted( ){return 1;}\n' >>"$work/tree/platform/core/Random.cpp"
expect fail "an unformatted file is refused" "$format" "$work/tree"
grep -q 'platform/core/Random.cpp' "$work/out" ||
    { echo "FAILED: the refusal does not name the file"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "all house-rule checks behave" || exit 1
