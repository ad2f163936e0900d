#!/usr/bin/env bash
# Builds the release build and runs every benchmark program; each prints its figures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$root/build-release}" BUILD_TYPE=Release "$root/scripts/build.sh"
for b in "${BUILD_DIR:-$root/build-release}"/bench_*; do
    echo "== $(basename "$b")"
    "$b" "$@"
done
