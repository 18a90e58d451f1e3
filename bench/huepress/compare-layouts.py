#!/usr/bin/env python3
"""huepress against "cp -r" on trees of each GIMP layout, runs alternating.

    compare-layouts.py <trees> <runs> <label>=<huepress> [<label>=<huepress> ...]

<trees> holds one tree per layout, named after it (aligned, tabs, unaligned:
make-tree.sh <trees>/<layout> 10000 <layout>). Each run takes every layout in
turn and, per layout, every build in turn: a fresh "cp -r" of the tree (timed),
then that build converting the copy with "-r -t map" (timed). So copies and
conversions alternate and every build sees the same machine. Printed: per
build and layout, each run's ratio of conversion to copy time (wall clock),
the median of those ratios and of the ratios of CPU time (user + system:
less disturbed by other work on a shared machine), and the medians of the
conversion's and the copy's times.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

LAYOUTS = ["aligned", "tabs", "unaligned"]


def timed(args):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    trees, runs = sys.argv[1], int(sys.argv[2])
    builds = [arg.split("=", 1) for arg in sys.argv[3:]]
    work = os.path.join(trees, "work")
    results = {(label, layout): [] for label, _ in builds for layout in LAYOUTS}
    for run in range(runs):
        for layout in LAYOUTS:
            for label, program in builds:
                shutil.rmtree(work, ignore_errors=True)
                copy = timed(["cp", "-r", os.path.join(trees, layout), work])
                convert = timed([program, "-r", "-i", work, "-t", "map"])
                results[(label, layout)].append((copy, convert))
        print("run %d of %d done, load %.1f" % (run + 1, runs, os.getloadavg()[0]), file=sys.stderr)
    shutil.rmtree(work, ignore_errors=True)
    print("| build | layout | wall ratios to `cp -r` | median wall ratio "
          "| median CPU-time ratio | huepress median: wall (user, system) "
          "| cp -r median: wall (user + system) |")
    print("|---|---|---|---|---|---|---|")
    med = statistics.median
    for label, _ in builds:
        for layout in LAYOUTS:
            rows = results[(label, layout)]
            ratios = [convert[0] / copy[0] for copy, convert in rows]
            cpu = [(convert[1] + convert[2]) / (copy[1] + copy[2]) for copy, convert in rows]
            print("| %s | %s | %s | %.2f | %.2f | %.2f s (%.2f, %.2f) | %.2f s (%.2f s) |" % (
                label, layout, ", ".join("%.2f" % r for r in ratios), med(ratios), med(cpu),
                med([c[0] for _, c in rows]), med([c[1] for _, c in rows]),
                med([c[2] for _, c in rows]), med([c[0] for c, _ in rows]),
                med([c[1] + c[2] for c, _ in rows])))

if __name__ == "__main__":
    main()
