#!/usr/bin/env bash
# Builds everything and starts the configuration program against the virtual mouse (arguments
# go to the program). When it ends, because the window closed or on Ctrl+C, SIGTERM or SIGHUP,
# it leaves nothing of what it started running: the program, the monitor the program started
# (ended with SIGTERM, on which the monitor ends as its tray's "Exit" ends it, without a
# question), the virtual mouse and, without a display, the virtual screen. A virtual mouse or
# monitor that already ran keeps running.
#
# TZGM_RUN_BUILD_DIR=DIR runs the programs already built in DIR (its bin/ folder) instead,
# without installing packages or building.

# shellcheck disable=SC2317 # the functions below run from the traps
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ -n "${TZGM_RUN_BUILD_DIR:-}" ]; then
    bin=$(cd "$TZGM_RUN_BUILD_DIR" && pwd)/bin
else
    scripts/setup-deps.sh
    scripts/build.sh build-run -DTZGM_BUILD_TESTS=OFF -DTZGM_BUILD_BENCH=OFF
    bin=$root/build-run/bin
fi

# The processes of one of the suite's programs in $bin that run for this user and this runtime
# folder (the programs find each other through it: a monitor of another folder is not ours).
programs_of() {
    local exe want=${XDG_RUNTIME_DIR-} link p
    exe=$(readlink -f "$bin/$1")
    # Processes come and go while find reads /proc: what it cannot read is no process of ours.
    { find /proc -mindepth 2 -maxdepth 2 -name exe -user "$(id -u)" \
        \( -lname "$exe" -o -lname "$exe (deleted)" \) 2>/dev/null || true; } |
        while read -r link; do
            p=${link%/exe}
            if [ -n "$want" ]; then
                tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$want" || continue
            else
                tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -q '^XDG_RUNTIME_DIR=' && continue
            fi
            echo "${p#/proc/}"
        done
}

# Whether a process still runs (one that ended but was not yet waited for does not).
running() {
    [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# Sends SIGTERM to each pid and waits up to five seconds for them to end; then SIGKILL.
end_processes() {
    local p left
    [ $# -gt 0 ] || return 0
    kill -TERM "$@" 2>/dev/null || true
    for _ in $(seq 50); do
        left=
        for p in "$@"; do
            running "$p" && left=1
        done
        [ -z "$left" ] && return 0
        sleep 0.1
    done
    kill -KILL "$@" 2>/dev/null || true
}

# Of the pids running now, those not in the list taken at the start.
started_since() {
    local before=" $1 " p
    shift
    for p in "$@"; do
        [[ $before == *" $p "* ]] || echo "$p"
    done
}

config_pid='' vmouse_pid='' screen_pid='' tray_pid='' work=''
configs_before=$(programs_of tzGMConfig | tr '\n' ' ')
monitors_before=$(programs_of tzGMMonitor | tr '\n' ' ')

finish() {
    trap '' INT TERM HUP
    # The window first (the monitor's "Config" may have started another one), then the monitor,
    # while the mouse it serves and the screen it shows on are still there.
    [ -n "$config_pid" ] && end_processes "$config_pid"
    # shellcheck disable=SC2046
    end_processes $(started_since "$configs_before" $(programs_of tzGMConfig))
    local monitors
    # shellcheck disable=SC2046
    monitors=$(started_since "$monitors_before" $(programs_of tzGMMonitor) | tr '\n' ' ')
    if [ -n "$monitors" ]; then
        echo "Ending the monitor tzGMConfig started (pid ${monitors% })."
        # shellcheck disable=SC2086
        end_processes $monitors
    fi
    [ -n "$vmouse_pid" ] && end_processes "$vmouse_pid"
    [ -n "$tray_pid" ] && end_processes "$tray_pid"
    [ -n "$screen_pid" ] && end_processes "$screen_pid"
    [ -n "$work" ] && rm -rf "$work"
    wait 2>/dev/null || true
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The virtual mouse serves the default device name of config.ini unless a real one is there.
# It runs in a session of its own, so that Ctrl+C in the terminal does not take it away before
# the programs that use it have ended.
if "$bin/tzgm-vmouse" plug >/dev/null 2>&1; then
    echo "A virtual mouse is already running."
else
    setsid "$bin/tzgm-vmouse" &
    vmouse_pid=$!
    echo "Started the virtual mouse (pid $vmouse_pid)."
fi

if [ ! -x "$bin/tzGMConfig" ]; then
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
    exit 0
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # No desktop to show the windows on (a remote shell, a container): the programs run on a
    # virtual screen with a tray, so the mouse can still be driven from calls.log's side.
    echo "No display found: running on a virtual screen (Xvfb); stop with Ctrl+C."
    work=$(mktemp -d)
    # -displayfd: Xvfb takes a free display and writes its number once it serves it. The
    # screen and its tray run in sessions of their own: Ctrl+C in the terminal must not take
    # them away under the programs, which end first.
    setsid Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    screen_pid=$!
    for _ in $(seq 100); do
        grep -q '^[0-9]' "$work/display" 2>/dev/null && break
        kill -0 "$screen_pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q '^[0-9]' "$work/display" 2>/dev/null || { echo "Xvfb did not start." >&2; exit 1; }
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    unset QT_QPA_PLATFORM
    setsid trayer --SetDockType false >/dev/null 2>&1 &
    tray_pid=$!
fi

echo "Starting tzGMConfig; its commands land in the virtual mouse's calls.log."
# In the background, so that a signal reaches this script's handler at once rather than once
# the program has ended; the program's exit code is the script's.
"$bin/tzGMConfig" "$@" &
config_pid=$!
status=0
wait "$config_pid" || status=$?
config_pid=''
exit "$status"
