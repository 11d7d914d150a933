#!/usr/bin/env bash
# Set-up, build, then renders a synthesised guitar phrase through every algorithm, filter type
# and the Punch/Absorption stages into demo-output/, printing peak and RMS level per file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir="${SCORCHWIRE_BUILD_DIR:-build}"
cmake --build "$build_dir" -j"$(nproc)" --target Scorchwire scorchwire-render scorchwire-democlip

out=demo-output
mkdir -p "$out"
render="$build_dir/scorchwire-render"
"$build_dir/scorchwire-democlip" "$out/00-clip.wav"
echo "$out/00-clip.wav: the dry clip"

algorithms=("Overdrive" "Clip Inferno" "Hot Valve" "Ultracrunch" "Bit Reducer" "TurboFuzz"
            "RageClip" "Brutal Bill" "Quadrafuzz")
n=1
for a in "${algorithms[@]}"; do
  file=$(printf '%s/%02d-%s.wav' "$out" "$n" "$(echo "$a" | tr ' A-Z' '-a-z')")
  "$render" --algorithm "$a" --set "Disto Param1=0.6" --set "Disto Param2=0.8" \
    --set "qfuzzeldrive=0.7" --set "qfuzzehdrive=0.6" "$out/00-clip.wav" "$file"
  n=$((n + 1))
done

filters=("Lowpass:0.25" "Hipass:0.5" "Bandpass:0.75" "Lowpass2:1")
for f in "${filters[@]}"; do
  name=${f%%:*}
  value=${f##*:}
  file=$(printf '%s/%02d-filter-%s.wav' "$out" "$n" "$(echo "$name" | tr 'A-Z' 'a-z')")
  "$render" --algorithm "Hot Valve" --set "Disto Param1=0.5" --set "filtertype=$value" \
    --set "cutoff=0.45" --set "resonance=0.6" --set "envelope=0.5" "$out/00-clip.wav" "$file"
  n=$((n + 1))
done

"$render" --algorithm "Overdrive" --set "Disto Param1=0.4" --set "Punch=1" \
  "$out/00-clip.wav" "$(printf '%s/%02d-punch.wav' "$out" "$n")"
n=$((n + 1))
"$render" --algorithm "Overdrive" --set "Disto Param1=0.7" --set "Absorption=0.8" \
  "$out/00-clip.wav" "$(printf '%s/%02d-absorption.wav' "$out" "$n")"
echo "Rendered into $out/"
