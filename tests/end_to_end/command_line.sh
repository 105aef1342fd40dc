#!/usr/bin/env bash
# The command line of the real program: help and version on standard output with code 0 (1,
# with one line, when it cannot be written), a mistake as one line on standard error with code
# 2 and nothing run; a display that cannot be opened as one line with code 1, whatever the
# libraries behind it say.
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

for option in --help --version; do
  "$fade" "$option" >/dev/full 2>"$err"
  code=$?
  [ "$code" -eq 1 ] || fail "$option into a full disk: exit code $code, expected 1"
  grep -q '^fade: cannot write standard output: No space left on device$' "$err" ||
    fail "$option into a full disk: $(cat "$err")"
done

for bad in --bogus --speed=0 --speed=abc --display=tv --unpaced=1; do
  "$fade" "$bad" </dev/null >"$out" 2>"$err"
  code=$?
  [ "$code" -eq 2 ] || fail "$bad: exit code $code, expected 2"
  [ -s "$out" ] && fail "$bad: unexpected standard output"
  [ "$(wc -l <"$err")" -eq 1 ] || fail "$bad: expected one line on standard error"
done
# one_line_failure NAME COMMAND...: the command fails with code 1 and one line.
one_line_failure() {
  local name="$1"
  shift
  timeout 20 "$@" </dev/null >"$out" 2>"$err"
  local code=$?
  [ "$code" -eq 1 ] || fail "$name: exit code $code, expected 1"
  [ "$(wc -l <"$err")" -eq 1 ] || fail "$name: expected one line on standard error: $(cat "$err")"
  grep -q '^fade: ' "$err" || fail "$name: not the program's line: $(cat "$err")"
}
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
one_line_failure "window without a display" "${no_display[@]}" "$fade" --display=window
# (The system's display libraries leave an allocation behind that a sanitizer build would
# report; the program's own leaks are covered by the unit tests.)
one_line_failure "window on a display that does not answer" "${no_display[@]}" -u XDG_RUNTIME_DIR \
  DISPLAY=:987 ASAN_OPTIONS=detect_leaks=0 "$fade" --display=window
# Not a terminal: said before any word on the sound card.
one_line_failure "terminal on a file" "$fade" --display=terminal

# Without any graphical display, auto runs without one.
"${no_display[@]}" timeout 20 "$fade" --unpaced </dev/null >"$out" 2>"$err"
code=$?
[ "$code" -eq 0 ] || fail "auto without a display: exit code $code, expected 0"
{ [ -s "$out" ] || [ -s "$err" ]; } && fail "auto without a display: unexpected output"
# SDL's drivers that show nothing are no window for auto, even when named: it runs without one.
for driver in dummy offscreen; do
  "${no_display[@]}" SDL_VIDEODRIVER="$driver" timeout 20 "$fade" --unpaced </dev/null >"$out" 2>"$err"
  code=$?
  [ "$code" -eq 0 ] || fail "auto with SDL's $driver driver: exit code $code, expected 0"
done
echo ok
