#!/usr/bin/env bash
# The speed report of the signal chain, in one run:
#   1. every heavy stage alone beside the bound its arithmetic sets (bench/StageBench.cpp);
#   2. every algorithm at drive 0.7, alone and with the full chain (LP24 pre-filter, Punch 0.5,
#      Absorption 0.3), through scorchwire-render --bench on a 10 s stereo 48 kHz guitar phrase: ns per
#      stereo frame (the lowest of three runs, each the median of seven passes) and the real-time
#      factor (208 ns = 100x), on the instruction set the plug-in chooses and on the SSE2 fallback;
#   3. ZamTube (Debian's zam-plugins) through the same tool on the same clip.
# Timings are only as quiet as the machine: the load average is printed before and after.
#
#   scripts/bench.sh                  the report
#   scripts/bench.sh --all-programs   the report, then every Google Benchmark program in bench/
#                                     (further arguments go to those programs)
set -euo pipefail
cd "$(dirname "$0")/.."

all_programs=false
if [ "${1:-}" = "--all-programs" ]; then
  all_programs=true
  shift
fi

scripts/setup.sh
if ! dpkg-query -W -f='${Status}' zam-plugins 2>/dev/null | grep -q "install ok installed"; then
  echo "Installing: zam-plugins (the comparison)"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends zam-plugins
fi

build_dir="${SCORCHWIRE_BUILD_DIR:-build}"
cmake --build "$build_dir" -j2 --target Scorchwire scorchwire-render scorchwire-democlip bench_StageBench
render="$build_dir/scorchwire-render"
clip="$build_dir/bench-phrase-48k.wav"
"$build_dir/scorchwire-democlip" "$clip" 48000 10

echo "Scorchwire speed report, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# 1. The stages.
stages_csv=$(mktemp)
trap 'rm -f "$stages_csv"' EXIT
"$build_dir/bench/bench_StageBench" --benchmark_format=csv 2>/dev/null >"$stages_csv"
echo "Stages alone, ns per stereo frame at 48 kHz. path: the loop-carried critical path at this"
echo "machine's measured latencies; work: the stage's operations with nothing waiting (four copies"
echo "interleaved); bound: the larger; measured/bound 1.00 = at the bound."
awk -F, '
  NR == 1 { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); column[$i] = i } next }
  {
    gsub(/"/, "")
    label = $column["label"]
    printf "  %-30s %8.1f  path %7.1f  work %7.1f  bound %7.1f  measured/bound %5.2f\n", label,
           $column["ns_per_frame"], $column["path_ns"], $column["work_ns"], $column["bound_ns"], $column["over_bound"]
  }' "$stages_csv"
echo

# The slowest stage each algorithm's full chain holds (the AVX2 figures where the processor has AVX2).
slowest_stage() {
  local algorithm="$1"
  awk -F, -v algorithm="$algorithm" '
    NR == 1 { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); column[$i] = i } next }
    {
      gsub(/"/, "")
      label = $column["label"]
      set = label; sub(/.*\(/, "", set); sub(/\).*/, "", set)
      name = label; sub(/ \(.*/, "", name)
      if (name == "ladder LP24" || name == "resonant low-pass" || name == algorithm) {
        value[set] = (value[set] > $column["ns_per_frame"]) ? value[set] : $column["ns_per_frame"]
      }
    }
    END { print ("avx2" in value) ? value["avx2"] : value["sse2"] }' "$stages_csv"
}

# 2. The algorithms, 3. ZamTube.
ns_of() { sed -n 's/.*ns_per_frame=\([0-9.]*\).*/\1/p'; }
# The lowest of three runs of the render tool, each the median of its seven passes: on a shared
# machine the neighbours only ever add time, and they come and go over seconds.
fastest_of_three() {
  local best="" ns
  for _ in 1 2 3; do
    ns=$("$@" | ns_of)
    best=$(awk -v a="$ns" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
  echo "$best"
}
times_realtime() { awk -v ns="$1" 'BEGIN { printf "%5.0fx", 1e9 / 48000 / ns }'; }

echo "Algorithms at drive 0.7, ns per stereo frame at 48 kHz (x real time); chain = LP24 + Punch 0.5 +"
echo "Absorption 0.3. Chain/slowest: the full chain over the slowest stage it holds."
printf "  %-13s %16s %16s %16s %14s\n" "" "alone" "chain" "chain, sse2" "chain/slowest"
algorithms=("Overdrive" "Clip Inferno" "Hot Valve" "Ultracrunch" "Bit Reducer" "TurboFuzz" "RageClip"
            "Brutal Bill" "Quadrafuzz")
chain=(--set "filtertype=0.25" --set "Punch=0.5" --set "Absorption=0.3")
for a in "${algorithms[@]}"; do
  alone=$(fastest_of_three "$render" --algorithm "$a" --set "Disto Param1=0.7" --bench "$clip")
  full=$(fastest_of_three "$render" --algorithm "$a" --set "Disto Param1=0.7" "${chain[@]}" --bench "$clip")
  fallback=$(fastest_of_three env SCORCHWIRE_INSTRUCTION_SET=sse2 "$render" --algorithm "$a" \
             --set "Disto Param1=0.7" "${chain[@]}" --bench "$clip")
  slowest=$(slowest_stage "$a")
  printf "  %-13s %8.1f (%s) %8.1f (%s) %8.1f (%s) %14.2f\n" "$a" "$alone" "$(times_realtime "$alone")" \
    "$full" "$(times_realtime "$full")" "$fallback" "$(times_realtime "$fallback")" \
    "$(awk -v c="$full" -v s="$slowest" 'BEGIN { print c / s }')"
done
zamtube=/usr/lib/vst3/ZamTube.vst3
if [ -d "$zamtube" ]; then
  zam=$(fastest_of_three "$render" --plugin "$zamtube" --bench "$clip")
  printf "  %-13s %8.1f (%s)   (zam-plugins, through the same tool, default settings)\n" "ZamTube" "$zam" \
    "$(times_realtime "$zam")"
fi
echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

if $all_programs; then
  cmake --build "$build_dir" -j2 --target benchmarks
  for program in "$build_dir"/bench/bench_*; do
    echo "== $(basename "$program")"
    "$program" "$@"
  done
fi
