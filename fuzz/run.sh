#!/usr/bin/env bash
# Builds the music reader's fuzz target with clang and runs it for a bounded time.
# Usage: fuzz/run.sh [seconds]   (default 60). A crash leaves its input in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build/fuzz
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I. fuzz/music_reader_fuzzer.cpp \
  console/music_reader.cpp console/note_queue.cpp console/music_notes.cpp \
  console/music_variables.cpp \
  -o "$out/music_reader_fuzzer"

# New inputs go to the build's corpus; the checked-in seeds are only read.
"$out/music_reader_fuzzer" "$out/corpus" fuzz/corpus/music_reader \
  -max_total_time="$seconds" -max_len=512 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$out/"
