#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them: every job beside its floor,
# seven interleaved repetitions, then the table of median ratios and growth,
# then the peak resident size of each job at 100 000 in a process of its own.
# Usage: bench/run.sh [filter]      e.g. bench/run.sh 'load|save'
#   VEL_BENCH_REPETITIONS=N  repetitions (default 7)
#   VEL_BENCH_SIZES="..."    sizes for the memory runs (default 100000)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
build=${VEL_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELBOOKMARKS_BUILD_BENCH=ON \
      -DVELBOOKMARKS_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

bench="$build/bench/bench_velbookmarks"
filter=${1:-.}
"$bench" --benchmark_filter="$filter" \
         --benchmark_repetitions="${VEL_BENCH_REPETITIONS:-7}" \
         --benchmark_enable_random_interleaving=true \
         --benchmark_report_aggregates_only=false

echo
echo "peak resident size, one process per job:"
for n in ${VEL_BENCH_SIZES:-100000}; do
    for job in dom load save import_netscape_dom import_opera_dom export_netscape address_all; do
        if [[ "$job" =~ $filter || "$filter" == . ]]; then
            "$bench" --memory "$job" "$n" 2>/dev/null | grep peak_kb
        fi
    done
done
