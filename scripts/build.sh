#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default build/). GAME_SANITIZE=ON gives the sanitizer build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DGAME_SANITIZE="${GAME_SANITIZE:-OFF}" -DGAME_BENCH="${GAME_BENCH:-ON}" >/dev/null
cmake --build "$build" -- ${BUILD_TARGETS:-}
