#!/usr/bin/env bash
# Refreshes the pictures in docs/ of every screen a player meets: builds the game when needed, then plays
# it headless through the driver, drawing each screen offscreen (Mesa's software renderer will do).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export GAME="${GAME:-${BUILD_DIR:-$root/build}/game}"
if [[ ! -x "$GAME" ]]; then
    BUILD_TARGETS=game "$root/scripts/build.sh"
fi
exec python3 "$root/scripts/screenshots.py"
