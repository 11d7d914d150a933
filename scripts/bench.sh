#!/usr/bin/env bash
# Builds and runs every benchmark (ns per sample per block; see bench/). Extra arguments go to
# each benchmark program, e.g. --benchmark_filter=Engine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir="${SCORCHWIRE_BUILD_DIR:-build}"
cmake --build "$build_dir" -j"$(nproc)" --target benchmarks
for program in "$build_dir"/bench/bench_*; do
  echo "== $(basename "$program")"
  "$program" "$@"
done
