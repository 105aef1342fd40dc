#!/usr/bin/env bash
# The speaker's sound written to a WAV file by the real program:
#  1. headless and unpaced with a key on standard input: a valid file whose tones are the
#     fanfare's, at its times, for its ticks, at its pitches; leaving out --display changes
#     nothing in it;
#  2. a file that cannot be written: one line on standard error, code 2, nothing played;
#  3. ended by SIGTERM at the key prompt: the file is complete, its sizes set;
#  4. paced: with no sound device one notice and the intro plays on silently; with a device
#     (SDL's dummy) none; either way the file is the unpaced run's, sample for sample;
#  5. a file-size limit (ulimit -f): the failed write is reported in one line with code 2,
#     and the file's header gives the size of the sound that did reach it;
#  6. ended by a signal whose default action ends the process (a crash, SIGQUIT, SIGUSR1, ...)
#     without a terminal: the signal takes its course, and the file is complete all the same.
set -u
fade="$1"
probe="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)

# --- 1. Headless, unpaced. ---------------------------------------------------------------
echo x | "$fade" --display=none --unpaced --wav="$work/none.wav" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(cat "$work/err")"
{ [ -s "$work/out" ] || [ -s "$work/err" ]; } && fail "unexpected output: $(cat "$work/out" "$work/err")"
# The default volume makes the square wave 10,000 high; half of that marks a tone.
"$probe" "$work/none.wav" 5000 >"$work/tones" || fail "not a proper WAV file"
grep -q '^last 0$' "$work/tones" || fail "the sound does not end silent"

# The fanfare's tones: first tick, ticks, divisor. A tick is 2048 / 1,193,180 s.
cat >"$work/expected" <<'TABLE'
498 85 3043
595 85 3043
692 85 3043
789 348 3836
1318 85 3418
1415 85 3418
1512 85 3418
1609 348 4058
TABLE
grep '^tone ' "$work/tones" >"$work/found"
[ "$(wc -l <"$work/found")" -eq 8 ] || fail "expected 8 tones, found: $(cat "$work/found")"
paste -d' ' "$work/expected" "$work/found" | awk '
  function abs(x) { return x < 0 ? -x : x }
  BEGIN { per_tick = 2048 * 48000 / 1193180 }
  NR == 1 { first_tick = $1; first_sample = $5 }
  {
    if (abs(($5 - first_sample) - ($1 - first_tick) * per_tick) > 2)
      { printf "tone %d starts at sample %d, expected tick %d\n", NR, $5, $1; bad = 1 }
    if (abs(($6 - $5) - $2 * per_tick) > 2)
      { printf "tone %d lasts %d samples, expected %d ticks\n", NR, $6 - $5, $2; bad = 1 }
    hz = 1193180 / $3
    if (abs($7 / hz - 1) > 1e-4) { printf "tone %d is %s Hz, expected %.4f\n", NR, $7, hz; bad = 1 }
  }
  END { exit bad }' || fail "the tones are not the fanfare's"

echo x | "${no_display[@]}" "$fade" --unpaced --wav="$work/auto.wav" >/dev/null 2>&1 ||
  fail "the run without --display failed"
cmp -s "$work/none.wav" "$work/auto.wav" || fail "leaving out --display changed the file"

# --- 2. A file that cannot be written. ---------------------------------------------------
bad_path="$work/missing/"$'\x1b'"[2J.wav"
echo x | "$fade" --display=none --unpaced --wav="$bad_path" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 2 ] || fail "unwritable file: exit code $code, expected 2"
[ -s "$work/out" ] && fail "unwritable file: unexpected standard output"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "unwritable file: expected one line, got: $(cat "$work/err")"
grep -q '^fade: cannot write .*: No such file or directory$' "$work/err" ||
  fail "unwritable file: $(cat "$work/err")"
grep -q $'\x1b' "$work/err" && fail "unwritable file: a raw escape byte reached standard error"

# --- 3. Ended by a signal. -----------------------------------------------------------------
fifo="$work/input"
mkfifo "$fifo"
"$fade" --display=none --unpaced --wav="$work/signal.wav" <"$fifo" >/dev/null 2>&1 &
pid=$!
exec 3>"$fifo"  # keeps the input open and empty: the prompt waits on it
sleep 1
kill -TERM "$pid"
wait "$pid"
code=$?
exec 3>&-
[ "$code" -eq 0 ] || fail "SIGTERM: exit code $code, expected 0"
"$probe" "$work/signal.wav" 5000 >"$work/tones" || fail "SIGTERM: not a proper WAV file"
[ "$(grep -c '^tone ' "$work/tones")" -eq 8 ] || fail "SIGTERM: the fanfare is not in the file"

# --- 4. Paced, with and without a sound device. --------------------------------------------
# A fast processor keeps this short; the music keeps its real time. Standard input ends at
# the key prompt, which ends the run.
"$fade" --display=none --speed=1000 --unpaced --wav="$work/unpaced.wav" </dev/null ||
  fail "unpaced run failed"
SDL_AUDIODRIVER=no-such-driver "${no_display[@]}" "$fade" --display=none --speed=1000 \
  --wav="$work/silent.wav" </dev/null >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || fail "no sound device: exit code $code, expected 0"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "no sound device: expected one notice, got: $(cat "$work/err")"
grep -q '^fade: no sound device (.*); playing without sound$' "$work/err" ||
  fail "no sound device: $(cat "$work/err")"
cmp -s "$work/unpaced.wav" "$work/silent.wav" || fail "the paced run's file differs"

SDL_AUDIODRIVER=dummy "${no_display[@]}" "$fade" --display=none --speed=1000 \
  --wav="$work/device.wav" </dev/null >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || fail "dummy device: exit code $code, expected 0"
[ -s "$work/err" ] && fail "dummy device: unexpected standard error: $(cat "$work/err")"
cmp -s "$work/unpaced.wav" "$work/device.wav" || fail "the file played through a device differs"
# --- 5. A file-size limit. --------------------------------------------------------------------
(
  ulimit -f 100
  echo x | "$fade" --display=none --unpaced --wav="$work/limited.wav"
) >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 2 ] || fail "size limit: exit code $code, expected 2"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "size limit: expected one line, got: $(cat "$work/err")"
grep -q '^fade: cannot write .*: File too large$' "$work/err" || fail "size limit: $(cat "$work/err")"
"$probe" "$work/limited.wav" 5000 >/dev/null || fail "size limit: not a proper WAV file"

# --- 6. Signals that end the process. --------------------------------------------------------
# Unpaced, the run waits at the prompt for input that does not come, its fanfare written.
# (SIGQUIT is left out: a background job of a script starts with it ignored, and stays so.)
prompt_bytes=$((44 + 2 * 48000 * 6))
for signal in SEGV ABRT USR1 ALRM XCPU; do
  wav="$work/killed-$signal.wav"
  "$fade" --display=none --unpaced --wav="$wav" <"$fifo" >/dev/null 2>&1 &
  pid=$!
  exec 3>"$fifo"
  for _ in $(seq 1 100); do
    [ "$(stat -c %s "$wav" 2>/dev/null || echo 0)" -ge "$prompt_bytes" ] && break
    sleep 0.1
  done
  kill -"$signal" "$pid"
  wait "$pid"
  code=$?
  exec 3>&-
  [ "$code" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit code $code"
  "$probe" "$wav" 5000 >"$work/tones" || fail "SIG$signal: the file's sizes are not set"
  [ "$(grep -c '^tone ' "$work/tones")" -eq 8 ] || fail "SIG$signal: the fanfare is not in the file"
done
echo ok
