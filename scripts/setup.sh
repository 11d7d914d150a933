#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when any is missing, then
# configures the build folder. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

# The last two lines: the LV2 headers and lilv for the LV2 bundle and its host, then the LV2
# tests' tools (lv2ls/lv2info, lv2file renders, sord_validate with the schemas of lv2-dev).
scripts/install-packages.sh \
  build-essential cmake ninja-build pkg-config \
  libgtest-dev libgmock-dev libbenchmark-dev \
  juce-modules-source-data \
  libsndfile1-dev \
  libcairo2-dev libpango1.0-dev \
  libxcb1-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb-xkb-dev libxcb-xtest0-dev libxcb-res0-dev libxcb-record0-dev \
  xvfb openbox \
  lv2-dev liblilv-dev \
  lilv-utils lv2file sordi

build_dir="${SCORCHWIRE_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "Configured $build_dir"
