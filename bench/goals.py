#!/usr/bin/env python3
"""Runs every benchmark of a build and prints one table of the goals, each measured
against its target.

Goals are declared beside the benchmarks, in bench/<dir>/goals.txt (see bench/README.md).
A directory may also hold figures.sh, for figures that a benchmark binary cannot give
alone (the save codec's ratios to Mono): it prints "BENCHMARK FIGURE VALUE" lines.

    bench/goals.py BUILD_DIR [--min-time SECONDS] [--filter REGEX]

Exits 1 when a measured goal fails; a goal whose benchmark is absent is "not measured".
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__))
TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
TIME_FIGURES = ("real_time", "cpu_time")


def read_goals():
    goals = []
    for d in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, d, "goals.txt")
        if not os.path.isfile(path):
            continue
        for n, line in enumerate(open(path, encoding="utf-8"), 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            m = re.fullmatch(r"(>=|<=)\s*(-?[0-9.e+]+)\s*(\S*)", parts[2]) if len(parts) == 4 else None
            if not m:
                sys.exit(f"{path}:{n}: expected 'benchmark | figure | >= or <= target [unit] | goal'")
            goals.append({"bench": parts[0], "figure": parts[1], "op": m.group(1),
                          "target": float(m.group(2)), "unit": m.group(3), "goal": parts[3]})
    return goals


def plain_name(name):
    # "BM_X/iterations:1/real_time" and the like name the same benchmark as "BM_X".
    return re.sub(r"/(iterations|real_time|min_time|repeats|threads|process_time)(:[^/]*)?", "", name)


def run_binaries(build, min_time, pattern, results):
    bench_dir = os.path.join(build, "bench")
    for d in sorted(os.listdir(bench_dir)) if os.path.isdir(bench_dir) else []:
        full = os.path.join(bench_dir, d)
        if not os.path.isdir(full):
            continue
        for f in sorted(os.listdir(full)):
            exe = os.path.join(full, f)
            if not (os.path.isfile(exe) and os.access(exe, os.X_OK)):
                continue
            if pattern and not re.search(pattern, f):
                continue
            with tempfile.NamedTemporaryFile(suffix=".json") as out:
                print(f"goals: running {d}/{f}", file=sys.stderr, flush=True)
                done = subprocess.run([exe, f"--benchmark_min_time={min_time}",
                                       f"--benchmark_out={out.name}",
                                       "--benchmark_out_format=json"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                      text=True, check=False)
                if done.returncode != 0:
                    print(done.stderr, file=sys.stderr)
                try:
                    data = json.load(open(out.name))
                except (OSError, ValueError):
                    continue
            collect(data.get("benchmarks", []), results)


def collect(entries, results):
    for e in entries:
        if e.get("error_occurred"):
            continue
        aggregate = e.get("aggregate_name")
        if e.get("run_type") == "aggregate" and aggregate != "median":
            continue
        name = plain_name(e.get("run_name", e["name"]))
        unit = TIME_UNITS.get(e.get("time_unit", "ns"), 1e-9)
        figures = {k: v for k, v in e.items() if isinstance(v, (int, float))}
        for t in TIME_FIGURES:
            if t in figures:
                figures[t] = figures[t] * unit  # seconds
        # A median wins over a single run of the same name.
        if aggregate == "median" or name not in results:
            results[name] = figures


def run_scripts(build, pattern, results):
    for d in sorted(os.listdir(ROOT)):
        script = os.path.join(ROOT, d, "figures.sh")
        if not os.path.isfile(script) or (pattern and not re.search(pattern, d)):
            continue
        print(f"goals: running {d}/figures.sh", file=sys.stderr, flush=True)
        done = subprocess.run(["bash", script, build], stdout=subprocess.PIPE, text=True,
                              check=False)
        for line in done.stdout.splitlines():
            parts = line.split()
            if len(parts) == 3:
                results.setdefault(plain_name(parts[0]), {})[parts[1]] = float(parts[2])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--min-time", default="0.2")
    ap.add_argument("--filter", default="", help="only binaries/directories matching")
    args = ap.parse_args()
    goals = read_goals()
    results = {}
    run_binaries(os.path.abspath(args.build), args.min_time, args.filter, results)
    run_scripts(os.path.abspath(args.build), args.filter, results)

    rows, failed = [], 0
    for g in goals:
        value = results.get(g["bench"], {}).get(g["figure"])
        unit = g["unit"]
        target = f"{g['op']} {g['target']:g}{(' ' + unit) if unit else ''}"
        if value is None:
            rows.append((g["goal"], "not measured", target, "-", g["bench"]))
            continue
        if g["figure"] in TIME_FIGURES:
            value /= TIME_UNITS.get(unit or "s", 1.0)
        ok = value >= g["target"] if g["op"] == ">=" else value <= g["target"]
        failed += not ok
        shown = f"{value:.0f}" if abs(value) >= 100 else f"{value:.3g}"
        rows.append((g["goal"], f"{shown}{(' ' + unit) if unit else ''}", target,
                     "pass" if ok else "FAIL", g["bench"]))
    widths = [max(len(r[i]) for r in rows + [("goal", "figure", "target", "result", "benchmark")])
              for i in range(5)]
    line = lambda r: "  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip()
    print(line(("goal", "figure", "target", "result", "benchmark")))
    print(line(tuple("-" * w for w in widths)))
    for r in rows:
        print(line(r))
    measured = sum(r[3] != "-" for r in rows)
    print(f"\n{measured} of {len(rows)} goals measured, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
