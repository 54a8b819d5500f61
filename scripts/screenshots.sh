#!/usr/bin/env bash
# screenshots.sh DIR [SHOT...]: renders every piece of the screens (or the named shots) into
# PNG files in DIR, at pixel ratio 1 and, in DIR/2x, at pixel ratio 2. Runs under Xvfb when
# it is installed (as CI has it), else on the offscreen platform; the CJK font comes from
# the project's dependencies. TZGM_SCREENSHOTS_OFFSCREEN=1 forces the offscreen platform;
# TZGM_BUILD_DIR names the build folder (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: scripts/screenshots.sh DIR [SHOT...]" >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
shift
build=${TZGM_BUILD_DIR:-$root/build}

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j"$(nproc)" --target tzgm-screenshots >/dev/null
tool=$build/bin/tzgm-screenshots

run() {
    if command -v xvfb-run >/dev/null && [ -z "${TZGM_SCREENSHOTS_OFFSCREEN:-}" ]; then
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
    else
        QT_QPA_PLATFORM=offscreen "$@"
    fi
}

# A runtime folder of its own: the windows the tool builds never meet a running program's.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
# The tool names every file it writes; only the summary is printed here.
run "$tool" "$out" "$@" >/dev/null
QT_SCALE_FACTOR=2 run "$tool" "$out/2x" "$@" >/dev/null
count=$(find "$out" -name '*.png' | wc -l)
echo "screenshots: $count pictures in $out"
