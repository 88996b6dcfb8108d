#!/usr/bin/env bash
# Builds the library with its tests and runs them all with CTest.
# Usage: scripts/run-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
build=${VEL_TEST_BUILD_DIR:-build-tests}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELBOOKMARKS_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
