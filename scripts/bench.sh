#!/usr/bin/env bash
# Builds the benchmarks (optimised, no sanitizers) and runs each; extra arguments go to every
# benchmark program (for example --benchmark_filter=Startup).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup-deps.sh
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DTZGM_BUILD_TESTS=OFF -DTZGM_BUILD_BENCH=ON
for b in build-bench/bench/*_bench; do
    echo "== $(basename "$b")"
    "$b" "$@"
done
# The monitor as a program under Xvfb: memory, idle CPU and event latency.
if [ -x build-bench/bin/tzGMMonitor ] && command -v Xvfb >/dev/null; then
    echo "== monitor_bench.sh"
    bench/monitor_bench.sh --build build-bench
fi
