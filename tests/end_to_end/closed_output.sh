#!/usr/bin/env bash
# Standard output is a pipe whose reader has gone. Writing to it fails, and the program goes
# on as it does with any output it cannot write: the echo of NO87 is lost and the run ends
# normally. The signal such a write raises by default must not end the program, which would
# leave a terminal it reads keys from in raw mode.
set -u
fade="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/pipe"
exec 3<>"$dir/pipe"  # a reader, so that the writer's end opens at once
exec 4>"$dir/pipe"
exec 3<&-            # the only reader is gone

env --default-signal=PIPE NO87=hello "$fade" --display=none --unpaced </dev/null >&4
code=$?
exec 4>&-
if [ "$code" -ne 0 ]; then echo "exit code $code, expected 0"; exit 1; fi
echo ok
