#!/usr/bin/env bash
# Builds and runs the whole suite twice: a normal build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer; the tests labelled "threads" run a third time under
# ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup-deps.sh

jobs=$(nproc)
run_suite() {
    local dir=$1; shift
    (cd "$root/$dir" && ctest --output-on-failure -j"$jobs" "$@")
}

echo "== normal build"
scripts/build.sh build -DTZGM_BUILD_TESTS=ON -DTZGM_BUILD_BENCH=ON
run_suite build

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
scripts/build.sh build-asan -DTZGM_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug -DTZGM_BUILD_TESTS=ON
run_suite build-asan

echo "== libFuzzer on the language stream reader"
scripts/fuzz.sh 20

if grep -rqs --include='*_test.cpp' '^// ctest-labels:.*\bthreads\b' tests; then
    echo "== ThreadSanitizer (tests labelled threads)"
    # Qt from Debian is not instrumented: what its own code does on its own threads (the
    # raster engine spreads large fills over a thread pool) is left out; our code is checked.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$root/tests/tsan.supp"
    scripts/build.sh build-tsan -DTZGM_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug -DTZGM_BUILD_BENCH=OFF -DTZGM_BUILD_TESTS=ON
    run_suite build-tsan -L threads
fi
