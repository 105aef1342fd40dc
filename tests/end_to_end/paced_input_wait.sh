#!/usr/bin/env bash
# A paced run without a picture whose keys come from a pipe that has nothing yet: the machine's
# time goes on while the prompt waits, as it does in a window, so the sound and the captions
# hold the wait up to the run's end (SIGTERM here), prompt included.
set -u
fade="$1"
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
size() { stat -c %s "$1" 2>/dev/null || echo 0; }
prompt="[-Slam a key-]"

# When the prompt shows, in machine time, from an unpaced run of the same speed.
"$fade" --display=none --unpaced --speed=20 --key-at=60 --captions="$work/unpaced.vtt" </dev/null ||
  fail "the unpaced run failed"
prompt_at=$(grep -B1 -x -F "$prompt" "$work/unpaced.vtt" | head -1 |
  awk '{ split($1, t, /[:.]/); print (t[1] * 60 + t[2]) * 60 + t[3] + t[4] / 1000 }')
[ -n "$prompt_at" ] || fail "no prompt in the unpaced run's captions"

mkfifo "$work/keys"
"$fade" --display=none --mute --speed=20 --wav="$work/paced.wav" \
  --captions="$work/paced.vtt" <"$work/keys" >/dev/null 2>"$work/err" &
pid=$!
exec 3>"$work/keys"  # open, with nothing in it: the prompt waits
# The sound of two seconds past the prompt: the machine's time went on while it waited.
wanted=$(awk -v t="$prompt_at" 'BEGIN { printf "%d", 44 + 2 * 48000 * (t + 2) }')
for _ in $(seq 1 200); do
  [ "$(size "$work/paced.wav")" -ge "$wanted" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the run ended while waiting: $(cat "$work/err")"
  sleep 0.1
done
[ "$(size "$work/paced.wav")" -ge "$wanted" ] || fail "the machine's time stood still at the prompt"
kill -TERM "$pid"
wait "$pid"
code=$?
pid=""
exec 3>&-
[ "$code" -eq 0 ] || fail "SIGTERM: exit code $code"
grep -q -x -F "$prompt" "$work/paced.vtt" || fail "the prompt is not in the captions: $(cat "$work/paced.vtt")"
echo ok
