#!/usr/bin/env bash
# window_message_attack.sh [--bin DIR] [--tool PATH] [--seconds S] [--only NAME...]
#
# The window sockets of the real tzGMConfig and tzGMMonitor (from DIR, default build/bin) under
# attack from other processes of the same user, under Xvfb with a tray and the virtual mouse,
# each attack on freshly started programs. The attacks (bench/window_message_attack.cpp, built
# as build/bench/window_message_attack) run for S seconds (default 10) while a well-behaved
# client sends to the window every 250 ms; each prints the window's resident memory (at the
# start, at its peak, 2 s after the end) and the probe's sends: answered, answered within 2 s,
# refused with 1816, median and longest time to the answer.
#   churn1, churn32    1 or 32 processes: connect, 16 bytes, close, again
#                      (goal for 1: growth <= 64 MB, >= 80 % answered within 2 s)
#   posts64            64 processes each keeping its share of posts queued (goal: >= 90 %
#                      answered)
#   pipeline32         32 processes each with 200 sends outstanding on one connection (goal:
#                      median <= 250 ms, longest <= 2 s); the message is WM_NULL (0), which the
#                      windows take and ignore, and for pipeline32-language (the monitor only)
#                      TM_LANGUAGECHANGED, which the monitor handles with some work
# and three checks on the programs as a user runs them:
#   apply              a real Apply while 64 processes flood the monitor with posts: does the
#                      monitor handle TM_SETTINGSAPPLIED (the profile state the monitor sends the
#                      mouse afterwards, in calls.log)?
#   journal-pipe       with a journal stream socket present (a fake one, in a mount namespace of
#                      its own), `tzGMConfig 2>&1 | cat`: does the pipe end when tzGMConfig ends
#                      while the monitor it started runs on?
#   journal-full       with a journal whose backlog is full and that never accepts: how long until
#                      tzGMConfig's window answers (goal: within 4 s)?
# The journal checks need root (unshare -m). Other work on the machine shows in the figures: the
# load is printed before each run; rerun a noisy one with --only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/bin
tool=$root/build/bench/window_message_attack
seconds=10
only=()
while [ $# -gt 0 ]; do
    case $1 in
        --bin) bin=$2; shift 2 ;;
        --tool) tool=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --only) shift; while [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; do only+=("$1"); shift; done ;;
        *) echo "usage: $0 [--bin DIR] [--tool PATH] [--seconds S] [--only NAME...]" >&2; exit 2 ;;
    esac
done
bin=$(cd "$bin" && pwd)
for program in tzGMConfig tzGMMonitor tzgm-vmouse; do
    [ -x "$bin/$program" ] || { echo "$bin/$program is missing: build first" >&2; exit 1; }
done
[ -x "$tool" ] || { echo "$tool is missing: build the target window_message_attack" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/setup-deps.sh)" >&2; exit 1; }
wanted() {
    [ ${#only[@]} -eq 0 ] && return 0
    local name
    for name in "${only[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}

work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
pids=()
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    stop_programs
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        stop "${pids[i]}"
    done
    rm -rf "$work"
}
trap cleanup EXIT
echo "programs: $bin"

# A display of our own, with a tray.
# shellcheck source=bench/display_with_tray.sh
source "$root/bench/display_with_tray.sh"
start_display_with_tray

# Fresh folders for every start, so nothing of one run reaches the next.
fresh_folders() {
    rm -rf "$work/run" "$work/config" "$work/state"
    mkdir -p "$work/run" "$work/config" "$work/state"
    chmod 700 "$work/run"
    export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
    windows=$XDG_RUNTIME_DIR/tzgm/windows
    calls=$XDG_STATE_HOME/tzgm/vmouse/usbtrev00001/calls.log
}
wait_for() { # seconds, test...
    local tries=$(( $1 * 20 )); shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
    return 1
}
# The virtual mouse, then the monitor, then the configuration program (which finds the monitor
# running and starts none).
start_programs() {
    fresh_folders
    "$bin/tzgm-vmouse" >/dev/null 2>"$work/vmouse.err" &
    vmouse=$!
    wait_for 10 test -e "$calls"
    "$bin/tzGMMonitor" >/dev/null 2>"$work/monitor.err" &
    monitor=$!
    wait_for 20 test -S "$windows/TqdMonitorMain" || { echo "no monitor window" >&2; exit 1; }
    "$bin/tzGMConfig" >/dev/null 2>"$work/config.err" &
    config=$!
    wait_for 20 test -S "$windows/TqdGMConfigMain" || { echo "no config window" >&2; exit 1; }
    wait_for 20 grep -q 0x80008000 "$calls" || true
    sleep 2
}
stop_programs() {
    [ -n "${config:-}" ] && stop "$config"
    [ -n "${monitor:-}" ] && stop "$monitor"
    [ -n "${vmouse:-}" ] && stop "$vmouse"
    config= monitor= vmouse=
}

run_attack() { # name target scenario procs [depth [message]]
    local name=$1 target=$2 scenario=$3 procs=$4 depth=${5:-1} msg=${6:-0}
    wanted "$name" || return 0
    start_programs
    local pid socket
    if [ "$target" = config ]; then pid=$config; socket=$windows/TqdGMConfigMain; else
        pid=$monitor; socket=$windows/TqdMonitorMain; fi
    echo "[$name $target] load: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "[$name $target] $("$tool" "$scenario" "$socket" --pid "$pid" --seconds "$seconds" \
        --procs "$procs" --depth "$depth" --msg "$msg")"
    stop_programs
}

for target in config monitor; do
    run_attack churn1 $target churn 1
    run_attack churn32 $target churn 32
    run_attack posts64 $target posts 64 32
    run_attack pipeline32 $target pipeline 32 200
done
# A message the monitor handles with some work (it reloads its settings and language).
run_attack pipeline32-language monitor pipeline 32 200 0x1B7D

# A real Apply while the monitor is flooded: Apply sends TM_SETTINGSAPPLIED, and the monitor,
# handling it, sends the mouse its profile state (command 7 in calls.log) once more after Apply's.
if wanted apply && command -v xdotool >/dev/null; then
    start_programs
    state_lines() { grep -c " 0x80004000 07" "$calls" 2>/dev/null || true; }
    window=$(xdotool search --class '^tzGMConfig$' | head -n1)
    echo "[apply] load: $(cut -d' ' -f1-3 /proc/loadavg)"
    "$tool" posts "$windows/TqdMonitorMain" --seconds "$seconds" --procs 64 --depth 32 \
        --probe-ms 1000 >"$work/flood.out" &
    flood=$!
    sleep 2
    before=$(state_lines)
    # The Apply button: 84 x 32 at (627, 515) of the 819 x 595 window.
    xdotool mousemove --window "$window" 669 531 click 1
    wait "$flood"
    sleep 3
    after=$(state_lines)
    echo "[apply] profile-state commands during the flood: before Apply $before, after $after" \
        "(Apply's own is one; the monitor's after TM_SETTINGSAPPLIED one or two more)"
    echo "[apply] flood: $(cat "$work/flood.out")"
    stop_programs
fi

# A fake journal in a mount namespace of our own: /run/systemd/journal/stdout is ours there only.
journal_check() { # name mode
    local name=$1 mode=$2
    wanted "$name" || return 0
    if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
        echo "[$name] skipped: needs root for a mount namespace"
        return 0
    fi
    fresh_folders
    echo "[$name] load: $(cut -d' ' -f1-3 /proc/loadavg)"
    unshare -m bash -s "$name" "$mode" "$bin" "$work" <<'EOF'
set -u
name=$1 mode=$2 bin=$3 work=$4
mount -t tmpfs tmpfs /run/systemd 2>/dev/null || { mkdir -p /run/systemd && mount -t tmpfs tmpfs /run/systemd; }
mkdir -p /run/systemd/journal
python3 - "$mode" /run/systemd/journal/stdout "$work/journal.log" <<'PY' &
import os, socket, sys, threading
mode, path, log = sys.argv[1:4]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
if mode == "full":
    # Never accepts; its backlog filled with connections that wait forever.
    server.listen(0)
    held = []
    while True:
        c = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        c.setblocking(False)
        try:
            c.connect(path)
        except BlockingIOError:
            break
        held.append(c)
    open(log, "w").write("backlog filled with %d\n" % len(held))
    threading.Event().wait()
server.listen(16)
out = open(log, "ab", buffering=0)
def serve(c):
    while True:
        b = c.recv(4096)
        if not b:
            return
        out.write(b)
while True:
    c, _ = server.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
PY
journal=$!
for _ in $(seq 100); do [ -S /run/systemd/journal/stdout ] && break; sleep 0.05; done
sleep 0.5
windows=$XDG_RUNTIME_DIR/tzgm/windows
if [ "$mode" = full ]; then
    start=$(date +%s.%N)
    "$bin/tzGMConfig" >/dev/null 2>&1 &
    config=$!
    answered=no
    for _ in $(seq 200); do
        if [ -S "$windows/TqdGMConfigMain" ] && python3 - "$windows/TqdGMConfigMain" <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(0.2)
try:
    s.connect(sys.argv[1])
    s.sendall(struct.pack("<IHHIIqq", 0x4D5A4757, 1, 1, 0, 0, 0, 0))
    r = s.recv(24)
    sys.exit(0 if len(r) == 24 and struct.unpack("<IHHIIq", r)[3] == 0 else 1)
except OSError:
    sys.exit(1)
PY
        then answered=yes; break; fi
        sleep 0.05
    done
    end=$(date +%s.%N)
    echo "[$name] $(cat "$work/journal.log"); window answered: $answered after $(awk "BEGIN{printf \"%.2f\", $end - $start}") s (goal: within 4 s)"
    # Settle, then a second start must find the first and end.
    sleep 4
    s2=$(date +%s.%N)
    timeout 10 "$bin/tzGMConfig" >/dev/null 2>&1
    echo "[$name] a second start ended with $? after $(awk "BEGIN{printf \"%.2f\", $(date +%s.%N) - $s2}") s"
    kill $config 2>/dev/null; wait $config 2>/dev/null
else
    # The pipe ends when its last writer goes: tzGMConfig, and any program that kept its stderr.
    start=$(date +%s.%N)
    ( "$bin/tzGMConfig" 2>&1 & echo $! > "$work/config.pid"; wait ) | cat >/dev/null &
    pipe=$!
    for _ in $(seq 200); do [ -S "$windows/TqdMonitorMain" ] && break; sleep 0.05; done
    monitor_up=$([ -S "$windows/TqdMonitorMain" ] && echo yes || echo no)
    sleep 2
    kill "$(cat "$work/config.pid")"
    ended_at=$(date +%s.%N)
    ended=no
    for _ in $(seq 100); do kill -0 $pipe 2>/dev/null || { ended=yes; break; }; sleep 0.05; done
    echo "[$name] monitor started: $monitor_up; pipe ended within 5 s of tzGMConfig's end: $ended" \
         "($(awk "BEGIN{printf \"%.2f\", $(date +%s.%N) - $ended_at}") s); journal got: $(tr '\n' '|' < "$work/journal.log" | head -c 120)"
    # The monitor tzGMConfig started: ours by its program and runtime folder.
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/exe" 2>/dev/null)" = "$bin/tzGMMonitor" ] &&
            tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" &&
            kill "${proc#/proc/}" 2>/dev/null
    done
    kill $pipe 2>/dev/null
fi
kill $journal 2>/dev/null
EOF
}
journal_check journal-pipe ok
journal_check journal-full full
