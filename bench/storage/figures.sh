#!/usr/bin/env bash
# Figures of this directory that Google Benchmark cannot measure alone (the ratios to
# Mono), for bench/goals.py: prints "BENCHMARK FIGURE VALUE" lines.
#   bench/storage/figures.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
bash "$here/run_side_by_side.sh" "$1" 5 "$out" >&2 || true
cat "$out"
