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
# Ardour's own window, driven as a user drives it (xdotool on Xvfb). Outside ctest: it runs a full
# Ardour for about half a minute and installs the X tools it needs.
scripts/ardour-gui-check.sh
