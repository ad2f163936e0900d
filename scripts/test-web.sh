#!/usr/bin/env bash
# Builds the browser version and tests it in headless Chromium (software WebGL) against a server on
# 127.0.0.1. Where emscripten or Chromium cannot be had, says so and skips: it never passes silently.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${WEB_BUILD_DIR:-$root/build-web}"

if [ "$(id -u)" -eq 0 ] && ! command -v chromium >/dev/null 2>&1; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends chromium >/dev/null 2>&1 ||
        { apt-get update -qq && apt-get install -y -qq --no-install-recommends chromium; } || true
fi
if ! command -v chromium >/dev/null 2>&1; then
    echo "SKIPPED browser test: Chromium is not installed and could not be (apt-get install chromium)"
    exit 0
fi
if ! "$root/scripts/build-web.sh"; then
    if ! command -v emcc >/dev/null 2>&1; then
        echo "SKIPPED browser test: emscripten could not be installed (apt-get install emscripten)"
        exit 0
    fi
    echo "The browser build failed"
    exit 1
fi
cd "$root/tests/web"
npm ci --no-audit --no-fund --silent
CHROMIUM="$(command -v chromium)" node page-test.js "$out/page"
