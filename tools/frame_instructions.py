#!/usr/bin/env python3
"""Instructions per measured frame of a benchmark, counted by callgrind.

Runs each benchmark of BENCH whose name matches FILTER once under valgrind's callgrind, with
SKYLORN_BENCH_FRAMES frames measured, and divides the instructions spent inside the
benchmark's measured-frame function by its calls. Instruction counts barely move with the
machine's load, unlike times, so they show a change or a load's curve on a busy machine.

    tools/frame_instructions.py [--frames N] [--function NAME] BENCH [FILTER]

BENCH is a program of build/bench/ whose measured frame runs in a function of its own
(MeasuredFrame in bench_arena, MeasuredStep in bench_stage_base; --function names another).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

NAMED = re.compile(r"^c?fn=\((\d+)\)(?: (.*))?$")


def measured_cost(profile, function):
    """The calls of `function` and the instructions inclusive of them, from a callgrind file."""
    names = {}
    calls = 0
    cost = 0
    pending = None  # the call count of a call to `function` whose cost line comes next
    target = None
    with open(profile) as lines:
        for line in lines:
            line = line.rstrip("\n")
            named = NAMED.match(line)
            if named:
                number, name = named.groups()
                if name:
                    names[number] = name
                if line.startswith("cfn="):
                    target = names.get(number, "")
                continue
            if line.startswith("calls="):
                if target is not None and function in target:
                    pending = int(line.split()[0][len("calls="):])
                continue
            if pending is not None:
                fields = line.split()
                calls += pending
                cost += int(fields[1]) if len(fields) > 1 else 0
                pending = None
                target = None
    return calls, cost


def benchmarks(bench, pattern, env):
    listed = subprocess.run([bench, "--benchmark_list_tests", f"--benchmark_filter={pattern}"],
                            check=True, capture_output=True, text=True, env=env)
    return [name for name in listed.stdout.split() if name]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--frames", type=int, default=120, help="frames measured (120)")
    parser.add_argument("--function", help="the measured frame's function "
                        "(MeasuredFrame, or MeasuredStep for bench_stage_base)")
    parser.add_argument("bench")
    parser.add_argument("filter", nargs="?", default=".")
    args = parser.parse_args()
    function = args.function or ("MeasuredStep" if "stage_base" in args.bench else "MeasuredFrame")
    env = dict(os.environ, SKYLORN_BENCH_FRAMES=str(args.frames))
    with tempfile.TemporaryDirectory() as folder:
        for name in benchmarks(args.bench, args.filter, env):
            profile = os.path.join(folder, "callgrind.out")
            subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}",
                            args.bench, f"--benchmark_filter=^{re.escape(name)}$"],
                           check=True, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            calls, cost = measured_cost(profile, function)
            if calls == 0:
                sys.exit(f"{name}: no call of {function} was counted")
            print(f"{name}\t{calls} frames\t{cost / calls:.0f} instructions/frame", flush=True)


if __name__ == "__main__":
    main()
