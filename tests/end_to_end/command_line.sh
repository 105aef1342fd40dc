#!/usr/bin/env bash
# The command line of the real program: help and version on standard output with code 0, a
# mistake as one line on standard error with code 2 and nothing run.
set -u
fade="$1"
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail() { echo "$*"; exit 1; }

"$fade" --help >"$out" 2>"$err" || fail "--help: exit code $?"
grep -q -- "--display=" "$out" || fail "--help: no usage on standard output"
[ -s "$err" ] && fail "--help: unexpected standard error"

"$fade" --version >"$out" 2>"$err" || fail "--version: exit code $?"
grep -q "^fade " "$out" || fail "--version: no version"

for bad in --bogus --speed=0 --speed=abc --display=tv --unpaced=1; do
  "$fade" "$bad" </dev/null >"$out" 2>"$err"
  code=$?
  [ "$code" -eq 2 ] || fail "$bad: exit code $code, expected 2"
  [ -s "$out" ] && fail "$bad: unexpected standard output"
  [ "$(wc -l <"$err")" -eq 1 ] || fail "$bad: expected one line on standard error"
done
# Without any graphical display: a window cannot open (one line, code 1), and auto runs
# without one.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
"${no_display[@]}" timeout 20 "$fade" --display=window </dev/null >"$out" 2>"$err"
code=$?
[ "$code" -eq 1 ] || fail "window without a display: exit code $code, expected 1"
[ "$(wc -l <"$err")" -eq 1 ] || fail "window without a display: expected one line on standard error"
"${no_display[@]}" timeout 20 "$fade" --unpaced </dev/null >"$out" 2>"$err"
code=$?
[ "$code" -eq 0 ] || fail "auto without a display: exit code $code, expected 0"
{ [ -s "$out" ] || [ -s "$err" ]; } && fail "auto without a display: unexpected output"
echo ok
