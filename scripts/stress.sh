#!/usr/bin/env bash
# The stress suite's long pass: fresh random seeds at every sample rate and block size for
# MINUTES minutes (default 30) against the built bundle. Each failing line names its seed; replay
# it with: build/scorchwire-stress --seed S [--check NAME]. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-30}"
shift || true
scripts/setup.sh
build_dir="${SCORCHWIRE_BUILD_DIR:-build}"
cmake --build "$build_dir" -j"$(nproc)" --target scorchwire-stress
"$build_dir/scorchwire-stress" --minutes "$minutes" "$@"
