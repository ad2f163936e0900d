#!/usr/bin/env bash
# Builds the game and starts it; every argument goes to the game (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
BUILD_TARGETS=game "$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/game" "$@"
