#!/usr/bin/env bash
# Keys at set moments of machine time, with standard input at its end from the start:
#  1. without --key-at the run ends at the key prompt, when the input ends;
#  2. with --key-at the space bar passes the prompt and the intro runs to its end;
#  3. the same moments give the same sound to the sample;
#  4. a run started at a moment plays the whole run's sound from that moment's sample on;
#  5. a moment past the end is refused in one line, with no file made.
set -u
fade="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
seconds() { echo $((($(stat -c %s "$1") - 44) / 96000)); }  # whole seconds of 48 kHz 16-bit

"$fade" --display=none --unpaced --wav="$work/prompt.wav" </dev/null || fail "exit code $?"
[ "$(seconds "$work/prompt.wav")" -lt 10 ] || fail "the run without keys went past the prompt"

for run in 1 2; do
  "$fade" --display=none --unpaced --key-at=5 --key-at=200 --time-of-day=12:00:00 \
    --wav="$work/key$run.wav" </dev/null >"$work/out" 2>&1 || fail "run $run: exit code $?"
  [ -s "$work/out" ] && fail "run $run: unexpected output: $(cat "$work/out")"
done
[ "$(seconds "$work/key1.wav")" -ge 90 ] || fail "the key did not pass the prompt"
cmp -s "$work/key1.wav" "$work/key2.wav" || fail "the same key moments gave different sound"

"$fade" --display=none --unpaced --key-at=5 --key-at=200 --time-of-day=12:00:00 --start-at=40.5 \
  --wav="$work/from.wav" </dev/null >"$work/out" 2>&1 || fail "--start-at: exit code $?"
[ -s "$work/out" ] && fail "--start-at: unexpected output: $(cat "$work/out")"
# 40.5 s is sample 1,944,000: 2 bytes each after the 44-byte header.
cmp -s -i $((44 + 2 * 1944000)):44 "$work/key1.wav" "$work/from.wav" ||
  fail "--start-at=40.5 did not play the whole run's sound from there"

"$fade" --display=none --unpaced --key-at=5 --start-at=500 --wav="$work/late.wav" \
  </dev/null >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 2 ] || fail "a start past the end: exit code $code"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "a start past the end: $(cat "$work/err")"
grep -q "past the end" "$work/err" || fail "a start past the end: $(cat "$work/err")"
[ -e "$work/late.wav" ] && fail "a refused start left its file"
echo ok
