#!/bin/sh
# Usage: fuzz/run.sh TARGET SECONDS
# Builds TARGET with clang and libFuzzer in its own build folder (SCORCHWIRE_FUZZ_BUILD, by default
# build-fuzz beside the repository) and runs it for SECONDS, keeping its corpus in that folder.
# Targets: ini_fuzz (settings file), preset_fuzz (.vstpreset and .fxp/.fxb readers).
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 TARGET SECONDS" >&2
    exit 2
fi
target=$1
seconds=$2
fuzz_dir=$(cd "$(dirname "$0")" && pwd)
build_dir=${SCORCHWIRE_FUZZ_BUILD:-$(dirname "$(dirname "$fuzz_dir")")/build-fuzz}

cmake -S "$fuzz_dir" -B "$build_dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build_dir" --target "$target" -j2
corpus="$build_dir/corpus-$target"
mkdir -p "$corpus"
cd "$build_dir"
# Seed inputs kept in the repository (fuzz/seeds/TARGET) start the search from valid files.
seeds="$fuzz_dir/seeds/$target"
if [ -d "$seeds" ]; then
    exec "./$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "$seeds"
fi
exec "./$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus"
