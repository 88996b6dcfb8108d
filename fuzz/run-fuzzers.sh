#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a bounded time, seeded
# from the bookmark corpus beside the repository. Not part of CI.
#
# Usage: fuzz/run-fuzzers.sh [seconds-per-target] [target...]
#   VEL_FUZZ_JOBS        targets run at the same time (default 2)
#   VEL_FUZZ_BUILD_DIR   build folder (default build-fuzz)
#   VELBOOKMARKS_CORPUS_DIR  corpus folder (default ../shared/corpus)
#
# Everything the run makes stays in the build folder: seeds/<target> (copied
# from the corpus at run time), corpus/<target> (what libFuzzer adds),
# artifacts/<target> (crash, leak and timeout reproducers) and logs/.
# Exits non-zero when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup-deps.sh clang-14 libfuzzer-14-dev

seconds=${1:-600}
[ $# -gt 0 ] && shift
all_targets=(fuzz_netscape fuzz_mozilla fuzz_opera fuzz_ieshortcut fuzz_xbelload fuzz_mimedata
             fuzz_entities fuzz_address)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all_targets[@]}"); fi
jobs=${VEL_FUZZ_JOBS:-2}
build=${VEL_FUZZ_BUILD_DIR:-build-fuzz}
corpus=${VELBOOKMARKS_CORPUS_DIR:-$root/../shared/corpus}

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
    -DVELBOOKMARKS_BUILD_FUZZERS=ON -DVELBOOKMARKS_DEVELOPER_BUILD=ON \
    -DVELBOOKMARKS_BUILD_TESTS=OFF -DVELBOOKMARKS_BUILD_TOOLS=OFF \
    >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Seeds: the real files of each format, and the reproducers kept as
# regression tests. Copied at run time; the corpus never enters the tree.
seed() { # target, then files
    local dir=$build/seeds/$1
    shift
    mkdir -p "$dir"
    local f
    for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/$(basename "$f" | tr -c 'A-Za-z0-9._\n-' '_')"; done
    return 0
}
if [ ! -f "$corpus/MANIFEST.md" ]; then
    echo "run-fuzzers: no corpus at $corpus; starting from the reproducers only" >&2
fi
rm -rf "$build/seeds"
shopt -s nullglob
repro=tests/reliability/testdata/fuzz
seed fuzz_netscape "$corpus"/netscape/* $repro/netscape/*
seed fuzz_mozilla "$corpus"/netscape/* $repro/netscape/*
seed fuzz_opera "$corpus"/opera/* $repro/opera/*
mapfile -t shortcuts < <(find "$corpus/ie" -type f -iname '*.url' 2>/dev/null | head -200)
seed fuzz_ieshortcut "${shortcuts[@]}" $repro/ieshortcut/*
seed fuzz_xbelload "$corpus"/xbel/* $repro/xbel/*
# The same small collection in every encoding the reader decodes, readable
# and as an entity bomb: the guard must hold whatever the encoding.
python3 fuzz/make-encoding-seeds.py "$build/seeds/fuzz_xbelload"
seed fuzz_entities "$corpus"/netscape/* $repro/entities/*
seed fuzz_address $repro/address/*
for a in "" "/0" "/1" "/1/0" "/1/2/19" "/2" "/1/2/3" "+1+2" "/01//2/" "/x/y" "/4294967296/0"; do
    printf '%s' "$a" >"$build/seeds/fuzz_address/addr$(printf '%s' "$a" | md5sum | cut -c1-8)"
done
# The decoder's first byte picks the clipboard format.
mkdir -p "$build/seeds/fuzz_mimedata"
for f in "$corpus"/xbel/* $repro/mimedata/*; do
    [ -f "$f" ] || continue
    { printf '\0'; head -c 65536 "$f"; } >"$build/seeds/fuzz_mimedata/$(basename "$f" | tr -c 'A-Za-z0-9._\n-' '_')"
done
printf '\001https://example.org/\r\nfile:///tmp/a\r\n' >"$build/seeds/fuzz_mimedata/urilist"
python3 fuzz/make-encoding-seeds.py "$build/seeds/fuzz_mimedata" --prefix-nul

mkdir -p "$build/logs"
run_one() {
    local t=$1
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    # -timeout: a single input taking this long is a hang; -rss_limit_mb:
    # memory that grows with the input beyond this is a finding too.
    "$build/fuzz/$t" "$build/corpus/$t" "$build/seeds/$t" \
        -max_total_time="$seconds" -max_len=65536 -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
        >"$build/logs/$t.log" 2>&1
}
export -f run_one
export build seconds
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1

for t in "${targets[@]}"; do
    found=$(find "$build/artifacts/$t" -type f | wc -l)
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$' || echo '?')
    echo "run-fuzzers: $t: ${runs} runs in ${seconds}s, ${found} finding(s) (log: $build/logs/$t.log)"
    [ "$found" -eq 0 ] || status=1
done
exit $status
