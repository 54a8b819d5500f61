#!/usr/bin/env python3
"""Sends "event 4553" to a running virtual mouse N times, one at a time, and times each until
the command 7 line appears in its calls.log.

monitor_latency_probe.py CONTROL_SOCKET CALLS_LOG COUNT [STAMP_FILE...]

Without stamp files it prints the median, 90th and 99th percentile and the maximum. With the
standard error of the virtual mouse and the monitor, run with the logging category
tzgm.eventpath enabled, it also prints where the time of each event went, point by point, and
the same figures for the path alone, from the event leaving the virtual mouse to the line being
written, on the virtual mouse's clock.
"""
import ctypes
import os
import select
import socket
import sys
import time

# The points in the order an event passes them, with what the time up to each one is spent on.
POINTS = [
    ("vmouse-control", "virtual mouse reads the control line"),
    ("vmouse-event-out", "virtual mouse takes the event to the pending read"),
    ("reader-read", "reply sent, reader thread wakes with it"),
    ("reader-posted", "data handler posts TM_PROFILE1"),
    ("handler", "hand-over to the main thread, TMProfile1"),
    ("vmouse-accept", "command handle opened, virtual mouse accepts it"),
    ("vmouse-command", "virtual mouse reads the command"),
    ("vmouse-logged", "virtual mouse checks, saves and logs it"),
]


def percentile(values, p):
    ordered = sorted(values)
    return ordered[int(p * (len(ordered) - 1))]


def median(values):
    ordered = sorted(values)
    n = len(ordered)
    return ordered[n // 2] if n % 2 else (ordered[n // 2 - 1] + ordered[n // 2]) / 2


class ModifyWatch:
    """Blocks until a file in a folder is written to (inotify), so that the probe sleeps while
    the programs work, as the driver does between two events. A probe that polled the file
    without sleeping would hold a processor the scheduler likes to wake the virtual mouse on:
    the mouse is woken by the probe's own write, and then waits for the spinning probe's time
    slice to end, which measures the scheduler instead of the programs."""

    IN_MODIFY = 0x2
    IN_CLOEXEC = 0o2000000

    def __init__(self, folder):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(self.IN_CLOEXEC)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, folder.encode(), self.IN_MODIFY) < 0:
            sys.exit(f"cannot watch {folder}: {os.strerror(ctypes.get_errno())}")

    def wait(self, timeout):
        """True when something was written before timeout seconds passed."""
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not ready:
            return False
        os.read(self.fd, 65536)
        return True


def probe(control, calls, count):
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(control)
    reply = sock.makefile("rb")
    watch = ModifyWatch(os.path.dirname(calls))
    starts, founds = [], []
    for _ in range(count):
        start_size = os.path.getsize(calls)
        t0 = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        sock.sendall(b"event 4553\n")
        found = None
        deadline = t0 + 2_000_000_000
        while found is None:
            left = (deadline - time.clock_gettime_ns(time.CLOCK_MONOTONIC)) / 1e9
            if not watch.wait(left):
                break
            seen = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
            if os.path.getsize(calls) < start_size:
                start_size = 0  # calls.log was moved aside and begun anew
            with open(calls, "rb") as f:
                f.seek(start_size)
                if b" 0x80004000 07" in f.read():
                    found = seen
        if reply.readline().strip() != b"ok":
            sys.exit("the virtual mouse refused the event")
        if found is None:
            sys.exit("no command 7 within 2 s of an event")
        starts.append(t0)
        founds.append(found)
        time.sleep(0.005)
    return starts, founds


def read_stamps(files):
    stamps = []
    for name in files:
        with open(name, "rb") as f:
            for line in f:
                words = line.split()
                if len(words) == 3 and words[0] == b"eventpath":
                    stamps.append((int(words[2]), words[1].decode()))
    stamps.sort()
    return stamps


def breakdown(starts, founds, stamps):
    """The first stamp of each point between an event's send and the next event's send."""
    steps = {name: [] for name, _ in POINTS}
    steps["probe"] = []
    replied = []
    # The path itself on the virtual mouse's clock: from the event leaving the driver to the
    # command 7 line written, without the probe's own two wake-ups around it.
    on_driver = []
    complete = 0
    j = 0
    for i, t0 in enumerate(starts):
        end = starts[i + 1] if i + 1 < len(starts) else float("inf")
        while j < len(stamps) and stamps[j][0] < t0:
            j += 1
        seen = {}
        k = j
        while k < len(stamps) and stamps[k][0] < end:
            seen.setdefault(stamps[k][1], stamps[k][0])
            k += 1
        if not all(name in seen for name, _ in POINTS):
            continue
        complete += 1
        previous = t0
        for name, _ in POINTS:
            steps[name].append((seen[name] - previous) / 1e6)
            previous = seen[name]
        steps["probe"].append((founds[i] - previous) / 1e6)
        on_driver.append((seen["vmouse-logged"] - seen["vmouse-event-out"]) / 1e6)
        if "command-replied" in seen:
            replied.append((seen["command-replied"] - seen["handler"]) / 1e6)
    print(f"where the time goes ({complete} of {len(starts)} events stamped throughout; "
          f"ms, median / 99th percentile):")
    if not complete:
        return
    for name, what in POINTS + [("probe", "probe wakes on the line in calls.log")]:
        values = steps[name]
        print(f"  {what:<50} {median(values):7.3f} / {percentile(values, 0.99):7.3f}")
    if replied:
        print(f"  {'(the whole command 7 call on the main thread)':<50} "
              f"{median(replied):7.3f} / {percentile(replied, 0.99):7.3f}")
    print(f"event leaves the virtual mouse to command 7 written to calls.log (its own clock): "
          f"median {median(on_driver):.3f} ms, 90th percentile {percentile(on_driver, 0.9):.3f} "
          f"ms, 99th percentile {percentile(on_driver, 0.99):.3f} ms, max {max(on_driver):.3f} ms")


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    control, calls, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    stamp_files = sys.argv[4:]
    starts, founds = probe(control, calls, count)
    latencies = [(f - s) / 1e6 for s, f in zip(starts, founds)]
    label = "with stamps" if stamp_files else "no stamps"
    print(f"event 4553 to command 7 in calls.log, {count} events ({label}): "
          f"median {median(latencies):.3f} ms, 90th percentile {percentile(latencies, 0.9):.3f} "
          f"ms, 99th percentile {percentile(latencies, 0.99):.3f} ms, max {max(latencies):.3f} ms "
          f"(goal: median <= 1 ms, 99th percentile <= 3 ms)")
    if stamp_files:
        breakdown(starts, founds, read_stamps(stamp_files))


if __name__ == "__main__":
    main()
