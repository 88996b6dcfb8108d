#!/usr/bin/env bash
# The main job: builds the library and its tools, then shows a bookmark
# collection with them.
# Usage: scripts/build-and-run.sh [bookmark-file]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
build=${VEL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELBOOKMARKS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

sample=${1:-data/samples/sample.xbel}
"$build"/tools/xbeltree "$sample"
