#!/usr/bin/env bash
# bench/startup.sh [RUNS]: cold start of tzGMConfig to its first painted window, against a bare
# Qt window of the same size, and tzGMConfig's resident memory once it is up; under Xvfb.
# Goals: first window within 1.5 times the bare window (about 0.15 s on our machines), resident
# memory below 45 MB. The registry is made by a first start that is not counted (it writes the
# default settings block), as every later start of a user finds it; each run gets a fresh
# runtime folder, and the program runs from a folder of its own, so no monitor is started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
build=${TZGM_BENCH_BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTZGM_BUILD_TESTS=OFF \
    -DTZGM_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target tzGMConfig bare-window tzgm_nx_local >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program"
cp "$build/bin/tzGMConfig" "$build/bin/config.ini" "$work/program/"
[ -f "$build/bin/nx.local" ] && cp "$build/bin/nx.local" "$work/program/"
[ -d "$build/bin/image" ] && cp -r "$build/bin/image" "$work/program/"

measure=$(cat <<'PY'
import os, re, statistics, subprocess, sys, tempfile, time

runs = int(sys.argv[1])
programs = [("bare Qt window", sys.argv[2]), ("tzGMConfig", sys.argv[3])]

config_home = tempfile.mkdtemp()

def one(path):
    with tempfile.TemporaryDirectory() as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config_home,
                   QT_QPA_PLATFORM="xcb", QT_LOGGING_RULES="tzgm.startup.info=true")
        start = time.monotonic_ns()
        p = subprocess.Popen([path], env=env, stderr=subprocess.PIPE, text=True)
        painted = None
        deadline = time.monotonic() + 20
        while painted is None and time.monotonic() < deadline:
            line = p.stderr.readline()
            if not line:
                break
            m = re.search(r"first paint (\d+)", line)
            if m:
                painted = int(m.group(1))
        time.sleep(0.5)
        rss = None
        try:
            with open(f"/proc/{p.pid}/status") as f:
                for l in f:
                    if l.startswith("VmRSS:"):
                        rss = int(l.split()[1]) / 1024.0
        except OSError:
            pass
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
        if painted is None:
            raise SystemExit(f"{path}: no first paint reported")
        return (painted - start) / 1e6, rss

results = {}
for name, path in programs:
    first = one(path)  # also warms the file cache: "cold" is a cold process, not a cold disk
    if name == "tzGMConfig":
        print(f"{name:15s} first start ever (registry created) {first[0]:7.1f} ms")
    samples = [one(path) for _ in range(runs)]
    ms = statistics.median(s[0] for s in samples)
    rss = statistics.median(s[1] for s in samples if s[1] is not None)
    results[name] = (ms, rss)
    print(f"{name:15s} first paint median {ms:7.1f} ms (min {min(s[0] for s in samples):.1f}, "
          f"max {max(s[0] for s in samples):.1f}), resident {rss:5.1f} MB, {runs} runs")
bare, cfg = results["bare Qt window"], results["tzGMConfig"]
ratio = cfg[0] / bare[0]
print(f"tzGMConfig / bare window: {ratio:.2f} (goal <= 1.5); resident {cfg[1]:.1f} MB (goal < 45)")
PY
)

run() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
    else
        "$@"
    fi
}
run python3 -c "$measure" "$runs" "$build/bench/bare-window" "$work/program/tzGMConfig"
