#!/usr/bin/env bash
# Writes the factory presets into resources/presets/<family>/<name>.vstpreset through the
# plug-in's own save path: the render tool applies the settings in its first block and saves the
# processor's state with the preset writer (--save-preset). The same table always gives the same
# files. Usage: scripts/make-factory-presets.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-${SCORCHWIRE_BUILD_DIR:-build}}"
cmake --build "$build_dir" --target Scorchwire scorchwire-render scorchwire-democlip
render="$build_dir/scorchwire-render"

# family/name | render-tool settings. Param2 means, by algorithm: Overdrive, Hot Valve and
# Bit Reducer dry/wet; Clip Inferno scream; Ultracrunch threshold; TurboFuzz gain; RageClip and
# Brutal Bill tune. Filter types: 0 none, 0.25 LP24, 0.5 HP24, 0.75 BP24, 1 DoubleLP.
presets=(
  'Drive/Warm Edge|--algorithm Overdrive --set 5=0.35 --set 6=1 --set 7=0.3'
  'Drive/Bluesy Crunch|--algorithm Overdrive --set 5=0.55 --set 6=0.85 --set 3=0.25 --set 0=0.7 --set 1=0.2'
  'Drive/Screaming Lead|--algorithm Overdrive --set 5=0.85 --set 6=1 --set 8=1 --set 7=0.2'
  'Drive/Tube Warmth|--algorithm "Hot Valve" --set 5=0.3 --set 6=0.7'
  'Drive/Hot Tube Stack|--algorithm "Hot Valve" --set 5=0.7 --set 6=1 --set 8=1'
  'Drive/Valve Wah Sweep|--algorithm "Hot Valve" --set 5=0.5 --set 6=1 --set 3=0.75 --set 0=0.4 --set 1=0.6 --set 2=0.7'
  'Clip/Hard Clip Crunch|--algorithm "Clip Inferno" --set 5=0.6 --set 6=0.3'
  'Clip/Inferno Scream|--algorithm "Clip Inferno" --set 5=0.8 --set 6=0.9'
  'Clip/Dark Clipper|--algorithm "Clip Inferno" --set 5=0.5 --set 6=0.5 --set 3=0.25 --set 0=0.35 --set 7=0.5'
  'Clip/Rage Buzz|--algorithm RageClip --set 5=0.6 --set 6=0.3'
  'Clip/Siren Rage|--algorithm RageClip --set 5=0.8 --set 6=0.8'
  'Clip/Raging Low End|--algorithm RageClip --set 5=0.7 --set 6=0.15 --set 3=1 --set 0=0.4'
  'Crunch/Tight Crunch|--algorithm Ultracrunch --set 5=0.5 --set 6=0.4 --set 3=0.5 --set 0=0.2'
  'Crunch/Gated Crush|--algorithm Ultracrunch --set 5=0.8 --set 6=0.8'
  'Crunch/Thin Threshold|--algorithm Ultracrunch --set 5=0.3 --set 6=0.2'
  'Crunch/Wavefold Growl|--algorithm "Brutal Bill" --set 5=0.6 --set 6=0.3'
  'Crunch/Metallic Folds|--algorithm "Brutal Bill" --set 5=0.85 --set 6=0.8'
  'Crunch/Sub Rumble|--algorithm "Brutal Bill" --set 5=0.7 --set 6=0.1 --set 3=0.25 --set 0=0.3'
  'Fuzz/Vintage Fuzz|--algorithm TurboFuzz --set 5=0.6 --set 6=0.5'
  'Fuzz/Sputtering Gate Fuzz|--algorithm TurboFuzz --set 5=0.9 --set 6=0.3'
  'Fuzz/Wall Of Fuzz|--algorithm TurboFuzz --set 5=1 --set 6=0.8 --set 8=1 --set 7=0.3'
  'Fuzz/Even Four Band Fuzz|--algorithm Quadrafuzz --set 5=0.6 --set 9=0.6 --set 10=0.6 --set 11=0.6 --set 12=0.6'
  'Fuzz/Bass Heavy Bands|--algorithm Quadrafuzz --set 5=0.7 --set 9=0.9 --set 10=0.6 --set 11=0.3 --set 12=0.2'
  'Fuzz/Fizzy Top Bands|--algorithm Quadrafuzz --set 5=0.5 --set 9=0.1 --set 10=0.3 --set 11=0.7 --set 12=0.9'
  'Lo-Fi/Gentle Bitcrush|--algorithm "Bit Reducer" --set 5=0.4 --set 6=0.5'
  'Lo-Fi/Eight Bit Console|--algorithm "Bit Reducer" --set 5=0.75 --set 6=1'
  'Lo-Fi/Broken Radio|--algorithm "Bit Reducer" --set 5=0.85 --set 6=1 --set 3=0.75 --set 0=0.55 --set 1=0.5'
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/scorchwire-democlip" "$work/clip.wav"

out=resources/presets
rm -rf "$out"
for entry in "${presets[@]}"; do
  name=${entry%%|*}
  settings=${entry#*|}
  mkdir -p "$out/$(dirname "$name")"
  eval "\"$render\" --quiet $settings --save-preset \"$out/$name.vstpreset\" \"$work/clip.wav\" \"$work/out.wav\""
  echo "$out/$name.vstpreset"
done
