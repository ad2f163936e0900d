#!/usr/bin/env bash
# Random driver sessions for as long as asked: scripts/fuzz-driver.sh SECONDS [FIRST_SEED]
# Runs in the sanitizer build when there is one (build-sanitize/), else in build/. A failing session
# prints the script that replays it, with the command line to run it on its first line.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: scripts/fuzz-driver.sh SECONDS [FIRST_SEED]}"
first="${2:-$(( $(date +%s) % 1000000 * 1000 ))}"
dir="build"
[ -x build-sanitize/test_driver ] && dir="build-sanitize"
ninja -C "$dir" test_driver >/dev/null
echo "random driver sessions in $dir for $seconds s from seed $first"
DRIVER_SESSION_SECONDS="$seconds" DRIVER_FIRST_SEED="$first" \
  "$dir/test_driver" --gtest_filter='DriverSessions.*' --gtest_brief=1
