#!/usr/bin/env bash
# Builds the MS-NRBF reader fuzzer with clang (libFuzzer, ASan, UBSan) in its own build
# folder and runs it for SECONDS, seeded with fuzz/corpus/nrbf (read only: new inputs go
# to the build folder). Exits non-zero on a crash, a leak, a timeout or a build failure.
#   fuzz/run.sh SECONDS [more libFuzzer options]
# FUZZ_BUILD_DIR overrides the build folder (default build/fuzz).
set -uo pipefail

seconds="${1:?usage: fuzz/run.sh SECONDS [libFuzzer options]}"
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"

fail() {
  echo "nrbf_fuzz: FAIL - $*"
  exit 1
}

command -v clang++ >/dev/null || fail "clang++ not found"
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNMOOR_FUZZ=ON -DDUNMOOR_BENCH=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; fail "cmake configure failed"; }
cmake --build "$build" --target nrbf_fuzz || fail "build failed"

corpus="$build/nrbf-corpus"
artifacts="$build/nrbf-artifacts"
mkdir -p "$corpus" "$artifacts"
log="$build/nrbf_fuzz.log"
"$build/fuzz/nrbf_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" \
  "$corpus" "$root/fuzz/corpus/nrbf" >"$log" 2>&1
status=$?

runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
if [ "$status" -ne 0 ]; then
  tail -n 40 "$log"
  fail "exit status $status after ${runs:-?} runs; reproducer in $artifacts, log in $log"
fi
echo "nrbf_fuzz: PASS - ${runs:-?} runs in ${seconds}s without a crash (log: $log)"
