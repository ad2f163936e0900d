#!/usr/bin/env bash
# Kills the game with SIGKILL N times (default 1000) at start, during writes and during exit, on
# one data folder, and checks every acknowledged value against the store file after each kill.
# SEED (default: the clock) varies the timings; a failing run prints its round and the seed to rerun.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kills="${1:-1000}"
seed="${SEED:-$(date +%s)}"
"$root/scripts/build.sh" >/dev/null
build="${BUILD_DIR:-$root/build}"
echo "crash loop: $kills kills, seed $seed"
CRASH_LOOP_KILLS="$kills" CRASH_LOOP_SEED="$seed" \
    "$build/test_system" --gtest_filter='CrashLoop.*' --gtest_brief=1 ||
    { echo "crash loop failed; rerun with SEED=$seed $0 $kills"; exit 1; }
