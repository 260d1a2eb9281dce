#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (libFuzzer, ASan, UBSan, the whole game
# instrumented) in their own build folder and runs each for SECONDS:
#   nrbf_fuzz      the MS-NRBF save reader, seeded with fuzz/corpus/nrbf
#   scene_fuzz     the scene parser, seeded with content/scenes and fuzz/corpus/scene
#   timeline_fuzz  the input-timeline parser, seeded with content/playtests and
#                  fuzz/corpus/timeline
# Seed folders are read only: new inputs go to the build folder. Exits non-zero on a
# crash, a leak, a timeout or a build failure of any of them.
#   fuzz/run.sh SECONDS [more libFuzzer options]
# FUZZ_BUILD_DIR overrides the build folder (default build/fuzz); FUZZ_TARGETS picks
# some of the fuzzers ("scene_fuzz timeline_fuzz").
set -uo pipefail

seconds="${1:?usage: fuzz/run.sh SECONDS [libFuzzer options]}"
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
targets="${FUZZ_TARGETS:-nrbf_fuzz scene_fuzz timeline_fuzz}"

fail() {
  echo "fuzz: FAIL - $*"
  exit 1
}

command -v clang++ >/dev/null || fail "clang++ not found"
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUNMOOR_FUZZ=ON -DDUNMOOR_BENCH=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; fail "cmake configure failed"; }
# shellcheck disable=SC2086
cmake --build "$build" --target $targets || fail "build failed"

# run NAME MAX_LEN DICT SEED_DIR...
run() {
  local name="$1" maxlen="$2" dict="$3"
  shift 3
  local corpus="$build/${name%_fuzz}-corpus" artifacts="$build/${name%_fuzz}-artifacts"
  local log="$build/$name.log"
  mkdir -p "$corpus" "$artifacts"
  local extra=()
  [ -n "$dict" ] && extra+=("-dict=$dict")
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$maxlen" -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra[@]}" \
    "${fuzz_options[@]}" "$corpus" "$@" >"$log" 2>&1
  local status=$?
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log"
    fail "$name: exit status $status after ${runs:-?} runs; reproducer in $artifacts, log in $log"
  fi
  echo "$name: PASS - ${runs:-?} runs in ${seconds}s without a crash (log: $log)"
}

fuzz_options=("$@")
for t in $targets; do
  case "$t" in
    nrbf_fuzz) run nrbf_fuzz 65536 "" "$root/fuzz/corpus/nrbf" ;;
    scene_fuzz)
      run scene_fuzz 16384 "$root/fuzz/scene.dict" "$root/content/scenes" "$root/fuzz/corpus/scene" ;;
    timeline_fuzz)
      run timeline_fuzz 8192 "$root/fuzz/timeline.dict" "$root/content/playtests" \
        "$root/fuzz/corpus/timeline" ;;
    *) fail "unknown fuzzer $t" ;;
  esac
done
