#!/usr/bin/env bash
# monitor_bench.sh [--build DIR] [--idle SECONDS] [--events N] [--no-breakdown]
#
# The monitor's running costs, measured on the real programs under Xvfb with a tray (trayer)
# and the virtual mouse present:
#   - resident memory once the monitor has handed the driver its table (goal: at most 32 MB);
#   - CPU time the monitor uses while idle for SECONDS (default 60; goal: none measurable,
#     everything waits on events);
#   - from "event 4553" at the virtual mouse to the command 7 line in calls.log, N times
#     (default 300): median, 90th and 99th percentile and maximum (goals: median at most 1 ms,
#     99th percentile at most 3 ms);
#   - then, unless --no-breakdown, the same again with both programs restarted with their
#     event-path stamps on (logging category tzgm.eventpath), and where the time goes: the
#     virtual mouse, the reader thread, the hand-over to the main thread, the command call;
#     and the path alone on the virtual mouse's clock, from the event leaving it to the line
#     written, without the probe's own wake-ups around it. The stamps cost a few microseconds
#     each, so the headline figures come from the first run.
# --idle 5 --events 50 makes a short run. Needs Xvfb and trayer (scripts/setup-deps.sh) and
# python3 for the latency probe. Other work on the machine shows in the percentiles: note the
# load (printed first) and, on a virtual machine, the processor time the host held back during
# the latency run (printed after it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TZGM_BUILD_DIR:-$root/build-bench}
idle=60
events=300
breakdown=yes
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --idle) idle=$2; shift 2 ;;
        --events) events=$2; shift 2 ;;
        --no-breakdown) breakdown=no; shift ;;
        *) echo "usage: $0 [--build DIR] [--idle SECONDS] [--events N] [--no-breakdown]" >&2; exit 2 ;;
    esac
done
bin=$build/bin
for program in tzGMMonitor tzgm-vmouse; do
    [ -x "$bin/$program" ] || { echo "$bin/$program is missing: build first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/setup-deps.sh)" >&2; exit 1; }

# On tmpfs where there is one: the virtual mouse replaces its state files on every command, and
# a disk's latency would be measured instead of the monitor.
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
mkdir -p "$work/run" "$work/config" "$work/state"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
pids=()
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    # The programs of the last start first, then the display and the tray.
    [ -n "${monitor:-}" ] && stop "$monitor"
    [ -n "${vmouse:-}" ] && stop "$vmouse"
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop "${pids[i]}"
    done
    [ -n "${keep_log:-}" ] && cp "$work/state/tzgm/vmouse/usbtrev00001/calls.log" "$keep_log" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
keep_log=${TZGM_BENCH_KEEP_LOG:-}
echo "load: $(uptime)"

# A display of our own, with a tray.
# shellcheck source=bench/display_with_tray.sh
source "$root/bench/display_with_tray.sh"
start_display_with_tray

calls=$work/state/tzgm/vmouse/usbtrev00001/calls.log
control=$XDG_RUNTIME_DIR/tzgm/vmouse/usbtrev00001
# Starts the virtual mouse and the monitor (their standard error in $work/<name>.err) and waits
# until the monitor reads the driver's return data.
start_programs() {
    : >"$work/vmouse.err"
    : >"$work/monitor.err"
    "$bin/tzgm-vmouse" >/dev/null 2>"$work/vmouse.err" &
    vmouse=$!
    for _ in $(seq 100); do [ -e "$calls" ] && [ -S "$control" ] && break; sleep 0.05; done
    local reads_before
    reads_before=$(grep -c "0x8000C000 read" "$calls" 2>/dev/null || true)
    "$bin/tzGMMonitor" 2>"$work/monitor.err" &
    monitor=$!
    for _ in $(seq 200); do
        [ "$(grep -c "0x8000C000 read" "$calls" 2>/dev/null || true)" -gt "$reads_before" ] && break
        sleep 0.05
    done
    [ "$(grep -c "0x8000C000 read" "$calls" 2>/dev/null || true)" -gt "$reads_before" ] || {
        echo "the monitor did not start monitoring" >&2
        cat "$work/monitor.err" >&2
        exit 1
    }
    sleep 1
}
stop_programs() {
    stop "$monitor"
    stop "$vmouse"
}

start_programs
if grep -q "no system tray" "$work/monitor.err"; then tray="no"; else tray="yes"; fi
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$monitor/status")
threads=$(awk '/^Threads:/ {print $2}' "/proc/$monitor/status")
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$monitor/stat"; }
before=$(cpu_ticks)
sleep "$idle"
after=$(cpu_ticks)
idle_ms=$(( (after - before) * 1000 / ticks ))

echo "monitor: tray icon shown: $tray, threads: $threads"
echo "resident memory after start: $((rss_kb / 1024)).$(( (rss_kb % 1024) * 10 / 1024 )) MB (goal <= 32 MB)"
echo "CPU time while idle for ${idle} s: ${idle_ms} ms (clock tick $((1000 / ticks)) ms; goal: none measurable)"

if ! command -v python3 >/dev/null; then
    echo "python3 is missing: no latency figures"
    exit 0
fi
probe=$root/bench/monitor_latency_probe.py
# Busy and stolen processor ticks over all processors: on a virtual machine the host may hold
# its processors back ("steal"), and every wake-up along the path can wait for it.
cpu_ticks() { awk '/^cpu /{print $2 + $3 + $4 + $7 + $8, $9}' /proc/stat; }
before=$(cpu_ticks)
python3 "$probe" "$control" "$calls" "$events"
read -r busy_after steal_after <<<"$(cpu_ticks)"
read -r busy_before steal_before <<<"$before"
busy=$((busy_after - busy_before))
steal=$((steal_after - steal_before))
echo "processor time the host held back meanwhile (steal):" \
    "$((100 * steal / (busy + steal > 0 ? busy + steal : 1))) % ($steal ticks against $busy of work)"
if [ "$breakdown" = yes ]; then
    stop_programs
    export QT_LOGGING_RULES="tzgm.eventpath.debug=true"
    start_programs
    python3 "$probe" "$control" "$calls" "$events" "$work/vmouse.err" "$work/monitor.err"
fi
