#!/usr/bin/env bash
# Runs the save-record benchmarks of our serialiser and of Mono's BinaryFormatter on
# this machine, one after the other, and prints records per second for both and the
# ratio. The goal is 50 times Mono's throughput for a round trip (encode, then decode);
# encode and decode alone are shown for information. Exits 1 when a round trip is below.
#   bench/storage/run_side_by_side.sh [BUILD_DIR] [SECONDS_PER_MONO_CASE]
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/bench}"
seconds="${2:-1}"
goal=50

for tool in mcs mono cmake; do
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

ours="$work/ours.txt"
theirs="$work/mono.txt"
"$bench" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null |
  awk -F, 'NR > 1 && $1 ~ /^"?BM_/ { gsub(/"/, "", $1); print $1, $7 }' >"$ours"
mono "$work/Assembly-CSharp.exe" "$seconds" >"$theirs"

echo "records per second, in memory (our serialiser vs Mono BinaryFormatter)"
printf '%-24s %14s %14s %9s\n' case ours mono ratio
awk -v goal="$goal" '
  NR == FNR { mono[$1] = $2; next }
  ($1 in mono) {
    ratio = $2 / mono[$1]
    judged = $1 ~ /RoundTrip/
    flag = (!judged || ratio >= goal) ? "" : "  below " goal "x"
    if (judged && ratio < goal) low = 1
    printf "%-24s %14.0f %14.1f %8.0fx%s\n", $1, $2, mono[$1], ratio, flag
  }
  END { exit low }
' "$theirs" "$ours" && status=0 || status=1
if [ "$status" -eq 0 ]; then
  echo "run_side_by_side: every round trip at least ${goal}x Mono"
else
  echo "run_side_by_side: some round trips below ${goal}x Mono"
fi
exit "$status"
