#!/usr/bin/env bash
# monitor_bench.sh [--build DIR] [--idle SECONDS] [--events N]
#
# The monitor's running costs, measured on the real programs under Xvfb with a tray (trayer)
# and the virtual mouse present:
#   - resident memory once the monitor has handed the driver its table (goal: under 35 MB);
#   - CPU time the monitor uses while idle for SECONDS (default 60; goal: none measurable,
#     everything waits on events);
#   - from "event 4553" at the virtual mouse to the command 7 line in calls.log, N times
#     (default 200): median and 90th percentile (goal: median under 2 ms).
# --idle 5 --events 50 makes a short run. Needs Xvfb and trayer (scripts/setup-deps.sh) and
# python3 for the latency probe.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TZGM_BUILD_DIR:-$root/build-bench}
idle=60
events=200
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --idle) idle=$2; shift 2 ;;
        --events) events=$2; shift 2 ;;
        *) echo "usage: $0 [--build DIR] [--idle SECONDS] [--events N]" >&2; exit 2 ;;
    esac
done
bin=$build/bin
for program in tzGMMonitor tzgm-vmouse; do
    [ -x "$bin/$program" ] || { echo "$bin/$program is missing: build first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/setup-deps.sh)" >&2; exit 1; }

# On tmpfs where there is one: the virtual mouse saves its state with fsync before it logs a
# command, and a disk's fsync would be measured instead of the monitor.
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
mkdir -p "$work/run" "$work/config" "$work/state"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    [ -n "${keep_log:-}" ] && cp "$work/state/tzgm/vmouse/usbtrev00001/calls.log" "$keep_log" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
keep_log=${TZGM_BENCH_KEEP_LOG:-}

# A display of our own, with a tray.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
export QT_QPA_PLATFORM=xcb
if command -v trayer >/dev/null; then
    trayer --SetDockType false >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
fi

"$bin/tzgm-vmouse" >/dev/null 2>&1 &
pids+=($!)
calls=$work/state/tzgm/vmouse/usbtrev00001/calls.log
for _ in $(seq 100); do [ -e "$calls" ] && break; sleep 0.05; done

"$bin/tzGMMonitor" 2>"$work/monitor.err" &
monitor=$!
pids+=($monitor)
for _ in $(seq 200); do grep -q "0x8000C000 read" "$calls" 2>/dev/null && break; sleep 0.05; done
grep -q "0x8000C000 read" "$calls" || { echo "the monitor did not start monitoring" >&2; cat "$work/monitor.err" >&2; exit 1; }
sleep 1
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
echo "resident memory after start: $((rss_kb / 1024)).$(( (rss_kb % 1024) * 10 / 1024 )) MB (goal < 35 MB)"
echo "CPU time while idle for ${idle} s: ${idle_ms} ms (clock tick $((1000 / ticks)) ms; goal: none measurable)"

if command -v python3 >/dev/null; then
    python3 - "$XDG_RUNTIME_DIR/tzgm/vmouse/usbtrev00001" "$calls" "$events" <<'PY'
import os, socket, statistics, sys, time
control, calls, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
sock.connect(control)
reply = sock.makefile("rb")
latencies = []
for _ in range(count):
    start_size = os.path.getsize(calls)
    t0 = time.perf_counter()
    sock.sendall(b"event 4553\n")
    found = None
    deadline = t0 + 2.0
    while found is None and time.perf_counter() < deadline:
        if os.path.getsize(calls) > start_size:
            with open(calls, "rb") as f:
                f.seek(start_size)
                for line in f.read().splitlines():
                    if b" 0x80004000 07" in line:
                        found = time.perf_counter()
                        break
    if reply.readline().strip() != b"ok":
        sys.exit("the virtual mouse refused the event")
    if found is None:
        sys.exit("no command 7 within 2 s of an event")
    latencies.append((found - t0) * 1000.0)
    time.sleep(0.005)
latencies.sort()
p90 = latencies[int(0.9 * (len(latencies) - 1))]
print(f"event 4553 to command 7 in calls.log, {count} events: median {statistics.median(latencies):.3f} ms, "
      f"90th percentile {p90:.3f} ms, max {latencies[-1]:.3f} ms (goal: median < 2 ms)")
PY
else
    echo "python3 is missing: no latency figures"
fi
