#!/usr/bin/env bash
# Makes the Debian package from the build folder, checks it with lintian, installs it with apt-get (as
# root), starts the installed game (the headless math demo) from its installed path, and removes it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
[ -f "$build/build.ninja" ] || "$root/scripts/build.sh"
cmake --build "$build" >/dev/null
(cd "$build" && rm -f little-quests_*.deb && cpack -G DEB >/dev/null)
deb="$(ls "$build"/little-quests_*.deb)"
size=$(stat -c %s "$deb")
awk -v s="$size" -v f="$deb" 'BEGIN { printf "figure: %s is %.2f MB\n", f, s / 1048576 }'
passed=0
failed=0
check() { if "$@"; then passed=$((passed + 1)); else echo "FAIL: $*"; failed=$((failed + 1)); fi; }
check test "$size" -le $((10 * 1048576))

if [ "$(id -u)" -eq 0 ] && ! command -v lintian >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian >/dev/null 2>&1 || true
fi
if command -v lintian >/dev/null 2>&1; then
    report="$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)"
    [ -n "$report" ] && echo "$report"
    check test -z "$(echo "$report" | grep '^E:')"
else
    echo "SKIPPED lintian: it is not installed (apt-get install lintian)"
fi

if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
    data="$(mktemp -d)"
    check sh -c "/usr/games/little-quests --autoplay math --headless --level 1 --quiet --data-dir '$data' >'$data/demo.log'"
    check test -f /usr/share/applications/example.littlequests.LittleQuests.desktop
    check test -f /usr/share/icons/hicolor/256x256/apps/little-quests.png
    rm -rf "$data"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq little-quests >/dev/null
else
    # Not root: unpack the package and start the game from there.
    tmp="$(mktemp -d)"
    dpkg-deb -x "$deb" "$tmp"
    check sh -c "'$tmp/usr/games/little-quests' --autoplay math --headless --level 1 --quiet --data-dir '$tmp/data' >/dev/null"
    rm -rf "$tmp"
fi
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
