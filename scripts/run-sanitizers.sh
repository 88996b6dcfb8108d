#!/usr/bin/env bash
# Builds the library and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole suite under them; then, with
# --tsan, builds the concurrency test under ThreadSanitizer and runs it.
# Usage: scripts/run-sanitizers.sh [--asan] [--tsan]   (default: both)
#   VEL_ASAN_BUILD_DIR, VEL_TSAN_BUILD_DIR  build folders (build-asan, build-tsan)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

run_asan=0
run_tsan=0
for arg in "$@"; do
    case $arg in
        --asan) run_asan=1 ;;
        --tsan) run_tsan=1 ;;
        *) echo "usage: $0 [--asan] [--tsan]" >&2; exit 2 ;;
    esac
done
if [ $run_asan -eq 0 ] && [ $run_tsan -eq 0 ]; then run_asan=1; run_tsan=1; fi

scripts/setup-deps.sh
jobs=$(nproc)

if [ $run_asan -eq 1 ]; then
    build=${VEL_ASAN_BUILD_DIR:-build-asan}
    flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELBOOKMARKS_BUILD_TESTS=ON \
        -DVELBOOKMARKS_DEVELOPER_BUILD=ON \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
        -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
    cmake --build "$build" -j"$jobs"
    # The installed-package tests (the consumer, the getting-started example)
    # build an outside project with the plain compiler flags, which cannot
    # link the instrumented library.
    (cd "$build" && \
        ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1" \
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
        ctest --output-on-failure -j"$jobs" -E '^(package_consumer|getting_started_installed)$')
fi

if [ $run_tsan -eq 1 ]; then
    build=${VEL_TSAN_BUILD_DIR:-build-tsan}
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELBOOKMARKS_BUILD_TESTS=ON \
        -DVELBOOKMARKS_DEVELOPER_BUILD=ON -DVELBOOKMARKS_BUILD_TOOLS=OFF \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
        -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
    cmake --build "$build" -j"$jobs" --target tst_registrythreads
    # Qt is not built with the checker: its futex-based mutexes (behind
    # QThread::wait and QTest's watchdog thread) are invisible to it, so races
    # are only looked for in calls made from instrumented code, ours.
    (cd "$build" && \
        TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$root/scripts/tsan.supp" \
        ctest --output-on-failure -R '^tst_registrythreads$')
fi
