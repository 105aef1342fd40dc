#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time from its seed corpus in
# fuzz/corpus/. Usage: fuzz/run.sh [seconds per target]   (default 30). New inputs go to the
# build's corpus; an input that crashes a target is left in build/fuzz/runs/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"

./tools/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel 2

for target in music_reader key_decoder psf_font; do
  out="build/fuzz/runs/$target"
  mkdir -p "$out/corpus"
  # Fonts are larger than the other inputs.
  max_len=512
  [ "$target" = psf_font ] && max_len=4096
  echo "fuzzing $target for $seconds s"
  "build/fuzz/fuzz/${target}_fuzzer" "$out/corpus" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/" 2>"$out/log" || {
    tail -n 40 "$out/log"
    exit 1
  }
  grep -E '^(stat::number_of_executed_units|Done)' "$out/log" || true
done
