#!/usr/bin/env bash
# Set-up, build and the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Test-only packages: Ardour, the real host that the Ardour session tests drive.
scripts/install-packages.sh ardour
build_dir="${SCORCHWIRE_BUILD_DIR:-build}"
cmake --build "$build_dir" -j"$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
