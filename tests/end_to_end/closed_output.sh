#!/usr/bin/env bash
# Standard output that cannot be written:
#  1. a pipe whose reader has gone: writing to it fails, and the program goes on as it does
#     with any output it cannot write; the echo of NO87 is lost and the run ends normally.
#     The signal such a write raises by default must not end the program, which would leave
#     a terminal it reads keys from in raw mode;
#  2. closed: nothing the program writes there lands in a file it opens itself, so the sound
#     file is the same as with standard output on the null device.
set -u
fade="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkfifo "$dir/pipe"
exec 3<>"$dir/pipe"  # a reader, so that the writer's end opens at once
exec 4>"$dir/pipe"
exec 3<&-            # the only reader is gone
env --default-signal=PIPE NO87=hello "$fade" --display=none --unpaced </dev/null >&4
code=$?
exec 4>&-
[ "$code" -eq 0 ] || fail "broken pipe: exit code $code, expected 0"

run=(env NO87=hello "$fade" --display=none --unpaced)
"${run[@]}" --wav="$dir/null.wav" </dev/null >/dev/null || fail "null device: exit code $?"
"${run[@]}" --wav="$dir/closed.wav" </dev/null >&- || fail "closed: exit code $?"
cmp -s "$dir/null.wav" "$dir/closed.wav" || fail "closed: the sound file differs"
echo ok
