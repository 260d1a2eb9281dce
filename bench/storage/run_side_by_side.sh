#!/usr/bin/env bash
# Runs the save-record benchmarks of our serialiser and of Mono's BinaryFormatter on this
# machine in interleaved rounds (ours, then Mono's, ROUNDS times), so that a busy machine
# slows both alike, and compares the medians of the rounds: records per second for both
# and the ratio. Goals: a round trip (encode, then decode) at least 100 times Mono's on
# every record size, encode and decode each at least 80 times. Exits 1 when one is below.
#   bench/storage/run_side_by_side.sh [BUILD_DIR] [ROUNDS] [FIGURES_FILE]
# FIGURES_FILE, when given, receives "BENCHMARK x_mono RATIO" lines for bench/goals.py.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-bench}"
rounds="${2:-5}"
figures="${3:-}"
mono_seconds=0.25  # per measurement of a case, in each round

for tool in mcs mono cmake python3; do
  command -v "$tool" >/dev/null || { echo "run_side_by_side: $tool not found" >&2; exit 2; }
done

mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 2; }
fi
cmake --build "$build" --target storage_bench >"$build/build.log" 2>&1 ||
  { tail -n 40 "$build/build.log"; exit 2; }
bench="$(find "$build" -name storage_bench -type f -perm -u+x | head -n 1)"

work="$build/mono_bench"
mkdir -p "$work"
mcs -nologo -optimize+ -out:"$work/Assembly-CSharp.exe" "$root/bench/storage/mono_bench.cs"

samples="$work/samples.txt"  # "side case records_per_second", one line per case and round
: >"$samples"
for ((r = 1; r <= rounds; r++)); do
  "$bench" --benchmark_format=csv --benchmark_min_time=0.1 2>/dev/null |
    awk -F, 'NR > 1 && $1 ~ /^"?BM_/ { gsub(/"/, "", $1); print "ours", $1, $7 }' >>"$samples"
  mono "$work/Assembly-CSharp.exe" "$mono_seconds" | awk '{ print "mono", $1, $2 }' >>"$samples"
done

python3 - "$samples" "$rounds" "$figures" <<'PY'
import statistics, sys
samples, rounds, figures = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rates = {}
for line in open(samples):
    side, case, value = line.split()
    rates.setdefault((side, case), []).append(float(value))
cases = [c for (s, c) in rates if s == "ours" and ("mono", c) in rates]
print(f"records per second, in memory, median of {rounds} interleaved rounds "
      "(our serialiser vs Mono BinaryFormatter)")
print(f"{'case':<24} {'ours':>14} {'mono':>12} {'ratio':>7}  goal")
low = False
out = []
for case in cases:
    ours = statistics.median(rates[("ours", case)])
    mono = statistics.median(rates[("mono", case)])
    ratio = ours / mono if mono > 0 else 0.0
    goal = 100 if "RoundTrip" in case else 80
    flag = "" if ratio >= goal else "  BELOW"
    low = low or ratio < goal
    print(f"{case:<24} {ours:>14.0f} {mono:>12.1f} {ratio:>6.0f}x  {goal}x{flag}")
    out.append(f"{case} x_mono {ratio:.2f}\n")
if figures:
    open(figures, "w").writelines(out)
print("run_side_by_side: " + ("some figures below their goal" if low else
      "every round trip at least 100x Mono, every encode and decode at least 80x"))
sys.exit(1 if low else 0)
PY
