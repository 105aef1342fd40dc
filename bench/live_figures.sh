#!/usr/bin/env bash
# Figures of the real program that only a whole process shows: the processor time it takes
# while it waits at the key prompt, in a terminal (a private tmux server) and in a window (a
# virtual X server), and the time from starting it to its first picture in a window. Prints
# the figures; never fails on them.
# Usage: bench/live_figures.sh [FADE_BINARY]   (default: build/release/fade)
set -u
cd "$(dirname "$0")/.." || exit 1
fade=$(realpath "${1:-build/release/fade}")
[ -x "$fade" ] || { echo "build the release first: $fade is missing"; exit 1; }

# The prompt shows about 7 s into the intro; the wait is then measured for 10 s.
readonly kPromptAfterSeconds=9
readonly kMeasureSeconds=10
# Processor time of a process so far, in nanoseconds: the scheduler's count for each of its
# threads (finer than the clock ticks of /proc/PID/stat, which are 10 ms each).
cpu_nanoseconds() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }

# The fade process among the children of a shell, found through /proc.
find_fade() {
  for _ in $(seq 1 50); do
    for stat in /proc/[0-9]*/stat; do
      local pid=${stat#/proc/}
      pid=${pid%/stat}
      [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$fade" ] && { echo "$pid"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

measure() {
  local name=$1 pid=$2
  sleep "$kPromptAfterSeconds"
  local before
  before=$(cpu_nanoseconds "$pid")
  sleep "$kMeasureSeconds"
  local after
  after=$(cpu_nanoseconds "$pid")
  awk -v n="$name" -v t=$((after - before)) -v s="$kMeasureSeconds" \
    'BEGIN { printf "%-34s %.2f %% of one core over %d s\n", n, 100 * t / 1e9 / s, s }'
}

# In a terminal.
socket="fade-bench-$$"
tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 40 "$fade --display=terminal --mute"
pid=$(find_fade) && measure "CPU at the key prompt, terminal" "$pid"
tmux -L "$socket" kill-server 2>/dev/null

# In a window.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
    '$fade' --display=window --mute & sleep $((kPromptAfterSeconds + kMeasureSeconds + 1))
    kill %1; wait %1" &
  xvfb=$!
  pid=$(find_fade) && measure "CPU at the key prompt, window" "$pid"
  wait "$xvfb" 2>/dev/null
else
  echo "CPU at the key prompt, window: skipped (no Xvfb)"
fi

# From starting the program to its first picture in a window: a small library loaded into it
# notes when the window's picture memory is attached, just before the first picture is shown.
if command -v xvfb-run >/dev/null && command -v cc >/dev/null; then
  work=$(mktemp -d)
  cc -O2 -shared -fPIC bench/first_frame_probe.c -o "$work/probe.so" -ldl
  export FADE_BENCH_FADE="$fade" FADE_BENCH_WORK="$work"
  times=()
  for _ in 1 2 3 4 5 6 7; do
    # shellcheck disable=SC2016 # expanded by the inner shell
    times+=("$(xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
      start=$(date +%s%N)
      FIRST_FRAME_PROBE_OUT="$FADE_BENCH_WORK/at" LD_PRELOAD="$FADE_BENCH_WORK/probe.so" \
        timeout 3 "$FADE_BENCH_FADE" --display=window --mute >/dev/null 2>&1
      echo $((($(cat "$FADE_BENCH_WORK/at") - start) / 1000000))')")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p)
  echo "Time to the first frame, window     ${median} ms (median of 7: ${times[*]})"
  rm -rf "$work"
else
  echo "Time to the first frame, window: skipped (no Xvfb or no C compiler)"
fi
