#!/usr/bin/env bash
# bench/startup.sh [ROUNDS]: start-up of tzGMConfig against a bare Qt window of the same size
# (819 x 595) holding one label, both timed from the X server's side: from the launch to the
# first drawing (DAMAGE) into the program's first top-level window at least 300 px wide. The
# two are launched in turn, round after round (default 11 rounds), under one Xvfb; the
# medians, their ratio and tzGMConfig's resident memory one second after its first drawing
# are printed, and how much processor time the host took from this machine meanwhile (on a
# virtual machine). Goals: ratio at most 1.3, resident memory at most 38 MB.
#
# The registry is made by a first start that is not counted (it writes the default settings
# block), as every later start of a user finds it; each run gets a fresh runtime folder, and
# the program runs from a folder of its own, so no monitor is started. That folder holds what
# an installed program has beside it: config.ini, the language file and the cursor files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-11}
build=${TZGM_BENCH_BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTZGM_BUILD_TESTS=OFF \
    -DTZGM_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target tzGMConfig bare-window first-damage tzgm_nx_local \
    tzgm_cursor_files >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/program"
cp "$build/bin/tzGMConfig" "$build/bin/config.ini" "$build/bin/nx.local" "$work/program/"
cp -r "$build/bin/image" "$work/program/"

measure=$(cat <<'PY'
import os, statistics, subprocess, sys, tempfile

rounds, probe, bare, config = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
config_home = tempfile.mkdtemp()

def one(path):
    with tempfile.TemporaryDirectory() as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config_home,
                   QT_QPA_PLATFORM="xcb")
        out = subprocess.run([probe, "--", path], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True, timeout=60)
        fields = out.stdout.split()
        if out.returncode != 0 or len(fields) != 4:
            raise SystemExit(f"{path}: no window drawn ({out.stdout.strip()})")
        return float(fields[1]), int(fields[3]) / 1024.0

def cpu_ticks():
    # user nice system idle iowait irq softirq steal, summed over the processors
    with open("/proc/stat") as stat:
        return [int(v) for v in stat.readline().split()[1:9]]

one(config)  # creates the registry; also warms the file cache for both
one(bare)
ticks_before = cpu_ticks()
samples = {"bare": [], "config": []}
for _ in range(rounds):
    samples["bare"].append(one(bare))
    samples["config"].append(one(config))

def report(name, rows):
    ms = [r[0] for r in rows]
    rss = statistics.median(r[1] for r in rows)
    print(f"{name:28s} first drawing median {statistics.median(ms):6.1f} ms "
          f"(min {min(ms):.1f}, max {max(ms):.1f}), resident {rss:5.1f} MB")
    return statistics.median(ms), rss

b = report("bare Qt window with a label", samples["bare"])
c = report("tzGMConfig", samples["config"])
ratios = sorted(cr[0] / br[0] for br, cr in zip(samples["bare"], samples["config"]))
print(f"tzGMConfig / bare window: {c[0] / b[0]:.2f} (median of round ratios "
      f"{statistics.median(ratios):.2f}; goal <= 1.3), {rounds} rounds; "
      f"resident {c[1]:.1f} MB (goal <= 38)")
# On a virtual machine the host may hold its processors back ("steal"): starts then take
# longer and vary more, so a run's figures are read together with this one.
spent = [after - before for after, before in zip(cpu_ticks(), ticks_before)]
busy = spent[0] + spent[1] + spent[2] + spent[5] + spent[6]
print(f"processor time the host held back while this machine had work (steal): "
      f"{100.0 * spent[7] / max(1, busy + spent[7]):.0f} % ({spent[7]} ticks against "
      f"{busy} of work)")
PY
)

run() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
    else
        "$@"
    fi
}
run python3 -c "$measure" "$rounds" "$build/bench/first-damage" "$build/bench/bare-window" \
    "$work/program/tzGMConfig"
