#!/usr/bin/env bash
# The program with standard input from the null device: it runs its script up to the key
# prompt, finds its input exhausted there and ends normally, printing nothing.
set -u
fade="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$fade" --display=none --unpaced </dev/null >"$out"
code=$?
if [ "$code" -ne 0 ]; then echo "exit code $code, expected 0"; exit 1; fi
if [ -s "$out" ]; then echo "unexpected standard output:"; od -c "$out" | head; exit 1; fi
echo ok
