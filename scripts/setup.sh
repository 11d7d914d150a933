#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, when any is missing, then
# configures the build folder. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  juce-modules-source-data
  libsndfile1-dev
  libcairo2-dev libpango1.0-dev
  libxcb1-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb-xkb-dev libxcb-xtest0-dev libxcb-res0-dev
  xvfb
)

scripts/install-packages.sh "${packages[@]}"

build_dir="${SCORCHWIRE_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "Configured $build_dir"
