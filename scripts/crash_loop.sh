#!/usr/bin/env bash
# The crash test at length: kills the database writer N times (default 1000) at random moments
# while it saves, on one file, and checks the file after each kill (integrity, every save reported
# done is there, none reported failed). Then two writers on one file for S seconds (default 120).
# Usage: scripts/crash_loop.sh [N] [S] [build folder]   (builds the two programs in the folder;
# by default the Release build with tests of the preset "bench", build-release/, not the
# program-only build/ of ./run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
KILLS="${1:-1000}"
SECONDS_BOTH="${2:-120}"
BUILD="${3:-build-release}"
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target durability_writer durability_harness -j5 >/dev/null
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bin="$BUILD/tests/durability"
"$bin/durability_harness" crash "$bin/durability_writer" "$work/crash.db" "$KILLS"
"$bin/durability_harness" concurrent "$bin/durability_writer" "$work/concurrent.db" "$SECONDS_BOTH"
