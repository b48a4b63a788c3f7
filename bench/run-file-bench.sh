#!/usr/bin/env bash
# Builds the open and save benchmarks, makes their inputs (maps of 1, 4, 16
# and 64 megapixels, with their BMP and Base64 bytes) and runs them next to
# `base64 -d`, `base64 -w 76` followed by sync, and a Python script with
# json and base64, printing each ratio and the peak-memory ratios.
#   bash bench/run-file-bench.sh [repetitions]
# The inputs (about 1.2 GB) go to $CVMAP_BENCH_FILES, a temporary folder
# removed afterwards when that is unset.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CVMAP_BENCH_BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCVMAP_BUILD_BENCH=ON -DCVMAP_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_mapopensave >/dev/null

inputs="${CVMAP_BENCH_FILES:-}"
if [ -z "$inputs" ]; then
  inputs="$(mktemp -d)"
  trap 'rm -rf "$inputs"' EXIT
fi
export CVMAP_BENCH_FILES="$inputs"
"$build/bench/bench_mapopensave" --make-inputs >/dev/null
python3 "$root/bench/file_bench.py" "$build/bench/bench_mapopensave" "$inputs" "${1:-5}"
