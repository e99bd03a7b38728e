#!/usr/bin/env python3
"""Launch-to-first-frame stopwatch, read from outside the game.

The clock starts here, on CLOCK_MONOTONIC, just before the game is forked and executed, so
the figure includes exec, the dynamic loader and everything the game does before its first
frame. The game, run with SKYLORN_FIRST_FRAME_STAMP set, writes the same clock's reading to
stderr once its first frame has been swapped to the window; the difference is the wait a
player sees.

Cold runs start from nothing: empty shader caches (the driver's and the game's) and an empty
data folder, as on a first launch. Warm runs share one set, filled by unmeasured runs first,
as on any later launch.

    tools/first_frame_time.py [--runs N] [--cold] -- GAME [ARGS...]

Needs a display: run it under tests/app/with_virtual_x.sh or with DISPLAY set.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

STAMP = re.compile(r"first frame shown at monotonic ([0-9.]+) s")


def run_once(command, env):
    start = time.monotonic()
    game = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    shown = None
    phases = None
    for line in game.stderr:
        found = STAMP.search(line)
        if found:
            shown = float(found.group(1))
        elif line.startswith("{") and "startup_phases_ms" in line:
            phases = json.loads(line)
    status = game.wait()
    if status != 0 or shown is None:
        sys.exit(f"the game exited with {status} and stamped {'a' if shown else 'no'} frame")
    return (shown - start) * 1000.0, phases


def folders_in(root):
    folders = {"XDG_CACHE_HOME": os.path.join(root, "cache"),
               "MESA_SHADER_CACHE_DIR": os.path.join(root, "mesa"),
               "XDG_DATA_HOME": os.path.join(root, "data")}
    for folder in folders.values():
        os.makedirs(folder, exist_ok=True)  # the driver makes only its own folder inside
    return folders


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--cold", action="store_true", help="empty shader caches every run")
    parser.add_argument("command", nargs="+")
    options = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="skylorn-first-frame-") as root:
        base = dict(os.environ, SKYLORN_FIRST_FRAME_STAMP="1")
        shared = folders_in(os.path.join(root, "warm"))

        def environment(run):
            own = folders_in(os.path.join(root, f"run{run}")) if options.cold else shared
            return dict(base, **own)

        # The driver writes its cache from a thread that the process's exit may cut short:
        # two runs fill it.
        if not options.cold:
            for _ in range(2):
                run_once(options.command, environment("prime"))
        figures = []
        for run in range(options.runs):
            milliseconds, phases = run_once(options.command, environment(run))
            figures.append(milliseconds)
            inside = f"  inside {phases['startup_total_ms']:.1f} ms {json.dumps(phases['startup_phases_ms'])}" \
                if phases else ""
            print(f"run {run + 1}: {milliseconds:.1f} ms{inside}")
        kind = "cold" if options.cold else "warm"
        print(f"{kind}: median {statistics.median(figures):.1f} ms, "
              f"min {min(figures):.1f}, max {max(figures):.1f} over {len(figures)} runs")


if __name__ == "__main__":
    main()
