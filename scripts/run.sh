#!/usr/bin/env bash
# Builds everything and starts the configuration program against the virtual mouse.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup-deps.sh
scripts/build.sh build -DTZGM_BUILD_TESTS=OFF -DTZGM_BUILD_BENCH=OFF
bin=$root/build/bin
echo
echo "Built into $bin:"
ls "$bin"
