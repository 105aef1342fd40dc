#!/usr/bin/env bash
# SIGTERM while the program waits for input at the key prompt: it ends through its normal
# termination with exit code 0 and prints nothing.
set -u
fade="$1"
out=$(mktemp)
fifo=$(mktemp -u)
mkfifo "$fifo"
trap 'rm -f "$out" "$fifo"' EXIT

"$fade" --display=none --unpaced <"$fifo" >"$out" &
pid=$!
exec 3>"$fifo"  # keeps the input open and empty: the prompt waits on it
sleep 1
kill -TERM "$pid"
wait "$pid"
code=$?
exec 3>&-
if [ "$code" -ne 0 ]; then echo "exit code $code, expected 0"; exit 1; fi
if [ -s "$out" ]; then echo "unexpected standard output:"; od -c "$out" | head; exit 1; fi
echo ok
