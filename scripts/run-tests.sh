#!/usr/bin/env bash
# Checks the formatting of the C++ files (scripts/check-format.sh), builds
# the library with its tests, warnings as errors, and the API reference
# (failing on undocumented public API), and runs the tests with CTest; then
# builds them again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them a second time (scripts/run-sanitizers.sh), and the registry's
# thread test under ThreadSanitizer.
# Usage: scripts/run-tests.sh
#   VEL_SKIP_SANITIZERS=1  the plain pass only
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
scripts/check-format.sh
build=${VEL_TEST_BUILD_DIR:-build-tests}
start=$SECONDS
# The benchmarks are built (so that they keep compiling) but never run here.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELBOOKMARKS_BUILD_TESTS=ON \
    -DVELBOOKMARKS_BUILD_BENCH=ON -DVELBOOKMARKS_DEVELOPER_BUILD=ON -DVELBOOKMARKS_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# The API reference: fails on an undocumented public class or member.
cmake --build "$build" --target docs
(cd "$build" && ctest --output-on-failure -j"$(nproc)")
echo "run-tests: plain pass took $((SECONDS - start)) s"

if [ "${VEL_SKIP_SANITIZERS:-0}" != 1 ]; then
    start=$SECONDS
    scripts/run-sanitizers.sh --asan --tsan
    echo "run-tests: sanitizer pass took $((SECONDS - start)) s"
fi
