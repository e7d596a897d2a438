#!/usr/bin/env bash
# scripts/check-includes on small planted trees: each case is one file with one include, and
# whether the check must pass it. A failure must name the file and line.
# Usage: tests/scripts/check-includes_test.sh    (exit 0 when every case holds)
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# file | include | pass or fail
cases="
src/game/GameScene.cpp|chain/GameLine.h|pass
src/chain/GameLine.cpp|game/GameScene.h|fail
src/dialog/BaseDialog.cpp|screens/SectionScene.h|fail
src/platform/AdvUtil.cpp|app/GameApp.h|fail
src/app/GameApp.cpp|screens/SectionScene.h|pass
src/chain/GameLine.cpp|../game/GameScene.h|fail
src/app/GameApp.cpp|tests/support/GameFixture.h|fail
engine/ui/Widget.cpp|engine/core/Node.h|pass
engine/core/Node.cpp|engine/ui/Widget.h|fail
engine/ui/TextureCache.cpp|engine/assets/LayoutReader.h|fail
engine/services/UserDefault.cpp|engine/assets/Value.h|fail
engine/assets/Armature.cpp|engine/ui/Sprite.h|pass
engine/core/Node.cpp|chain/Ball.h|fail
engine/core/Node.cpp|tools/tablegen/TableSchema.h|fail
tests/engine/Node_test.cpp|game/GameScene.h|fail
tests/engine/Node_test.cpp|tests/support/EngineTest.h|pass
tests/shooter/Shot_test.cpp|game/GameScene.h|pass
tests/start/Start_test.cpp|StartTest.h|pass
"

failures=0
while IFS='|' read -r file include expect; do
    [ -n "$file" ] || continue
    root="$work/case"
    rm -rf "$root"
    mkdir -p "$root/$(dirname "$file")"
    printf '#pragma once\n\n#include "%s"\n' "$include" >"$root/$file"
    output="$("$check" "$root" 2>&1)"
    status=$?
    if [ "$expect" = pass ] && [ $status -ne 0 ]; then
        echo "FAIL: $file including \"$include\" was refused: $output"
        failures=$((failures + 1))
    elif [ "$expect" = fail ] && { [ $status -eq 0 ] || ! grep -q "^$file:3: " <<<"$output"; }; then
        echo "FAIL: $file including \"$include\" was not refused at $file:3 (exit $status): $output"
        failures=$((failures + 1))
    fi
done <<<"$cases"

[ $failures -eq 0 ] && echo "check-includes: every planted case holds"
exit $((failures > 0))
