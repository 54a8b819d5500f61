#!/usr/bin/env bash
# Builds everything and starts the configuration program against the virtual mouse (arguments
# go to the program). A virtual mouse this script started ends with the program; one that
# already ran keeps running.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup-deps.sh
scripts/build.sh build-run -DTZGM_BUILD_TESTS=OFF -DTZGM_BUILD_BENCH=OFF
bin=$root/build-run/bin

vmouse_pid=
stop_vmouse() { [ -n "$vmouse_pid" ] && kill "$vmouse_pid" 2>/dev/null; wait 2>/dev/null || true; }
trap stop_vmouse EXIT

# The virtual mouse serves the default device name of config.ini unless a real one is there.
if "$bin/tzgm-vmouse" plug >/dev/null 2>&1; then
    echo "A virtual mouse is already running."
else
    "$bin/tzgm-vmouse" &
    vmouse_pid=$!
    echo "Started the virtual mouse (pid $vmouse_pid)."
fi

if [ -x "$bin/tzGMConfig" ]; then
    echo "Starting tzGMConfig; its commands land in the virtual mouse's calls.log."
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        "$bin/tzGMConfig" "$@"
    else
        # No desktop to show the windows on (a remote shell, a container): the programs run on
        # a virtual screen with a tray, so the mouse can still be driven from calls.log's side.
        echo "No display found: running on a virtual screen (Xvfb); stop with Ctrl+C."
        xvfb-run -a -s "-screen 0 1280x800x24" bash -c \
            'trayer --SetDockType false >/dev/null 2>&1 & exec "$0" "$@"' "$bin/tzGMConfig" "$@"
    fi
else
    echo
    echo "Built into $bin:"
    ls "$bin"
    echo
    echo "The configuration program and the monitor are not part of this build yet; what runs"
    echo "is the virtual mouse. Try, in another terminal:"
    echo "  $bin/tzgm-vmouse --help"
    echo "  $bin/tzgm-vmouse event 4553      # make the mouse report an event"
    echo "Press Ctrl+C to stop the virtual mouse."
    [ -n "$vmouse_pid" ] && wait "$vmouse_pid"
fi
