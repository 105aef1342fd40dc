#!/usr/bin/env bash
# A copy of the program with the encoders' module of another build next to it refuses to
# record before anything of the module is used: one line, code 2, no file. The module of its
# own build, copied the same way, is taken.
# Usage: other_build_module.sh FADE OWN_MODULE OTHER_BUILD_MODULE
set -u
fade="$1"
own_module="$2"
other_module="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run=(--display=none --unpaced --time-of-day=12:00:00 --key-at=1 --record-size=320x240)

mkdir "$work/other" "$work/own"
cp "$fade" "$work/other/fade"
cp "$other_module" "$work/other/fade-video-file.so"
"$work/other/fade" "${run[@]}" --record="$work/other/a.mkv" </dev/null >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 2 ] || fail "another build's module: exit code $code, expected 2"
if ! grep -q "^fade: cannot write .*a.mkv: cannot load the video encoders: .* is of another build" \
  "$work/err" || [ "$(wc -l <"$work/err")" -ne 1 ]; then
  fail "another build's module: expected one line, got: $(cat "$work/err")"
fi
[ -s "$work/out" ] && fail "another build's module: unexpected standard output"
[ -e "$work/other/a.mkv" ] && fail "another build's module: a file was made"

cp "$fade" "$work/own/fade"
cp "$own_module" "$work/own/fade-video-file.so"
"$work/own/fade" "${run[@]}" --record="$work/own/a.mkv" </dev/null >"$work/out" 2>"$work/err" ||
  fail "its own build's module: exit code $?: $(cat "$work/err")"
[ -s "$work/own/a.mkv" ] || fail "its own build's module: no recording"
echo ok
