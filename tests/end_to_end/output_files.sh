#!/usr/bin/env bash
# The files a run is asked to write, checked before anything plays:
#  1. a recording, captions or a still aimed at something that is not a regular file (a FIFO,
#     a link to a device) is refused at once in one line with code 2, and left as it was;
#  2. two outputs that name the same file, by path or as the same file on disk, are refused
#     in one line with code 2, and no file is made;
#  3. a still whose moment the run never reaches is a file asked for and not made: its line,
#     and code 1.
set -u
fade="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

# refused NAME ARGS...: the run is refused in one line with code 2, within seconds.
refused() {
  local name="$1"
  shift
  timeout -k 2 10 "$fade" --display=none --unpaced "$@" </dev/null >out 2>err
  local code=$?
  [ "$code" -eq 2 ] || fail "$name: exit code $code, expected 2: $(cat err)"
  [ -s out ] && fail "$name: unexpected standard output: $(cat out)"
  [ "$(wc -l <err)" -eq 1 ] || fail "$name: expected one line, got: $(cat err)"
}

# --- 1. Not a regular file. ------------------------------------------------------------------
mkfifo fifo.mkv fifo.vtt
ln -s /dev/full full.mp4
ln -s /dev/full full.png
refused "a FIFO to record into" --record=fifo.mkv
refused "a FIFO for captions" --captions=fifo.vtt
refused "a link to a device to record into" --record=full.mp4
refused "a link to a device for a still" --screenshot=full.png --screenshot-at=1
grep -q "not a regular file" err || fail "the reason is not given: $(cat err)"
for fifo in fifo.mkv fifo.vtt; do [ -p "$fifo" ] || fail "$fifo was removed"; done
for link in full.mp4 full.png; do [ -L "$link" ] || fail "$link was removed"; done

# --- 2. Two outputs, one file. ------------------------------------------------------------------
mkdir sub
touch existing.vtt
ln existing.vtt hard.wav
ln -s existing.vtt soft.wav
while IFS='|' read -r name first second third; do
  before=$(find . -mindepth 1 | sort)
  # shellcheck disable=SC2086 # the third argument may be empty
  refused "$name" "$first" "$second" $third
  grep -q "name the same file" err || fail "$name: $(cat err)"
  [ "$(find . -mindepth 1 | sort)" = "$before" ] || fail "$name: a file was made"
  [ -s existing.vtt ] && fail "$name: an existing file was written"
done <<'CASES'
same path|--record=same.mkv|--wav=same.mkv|
captions and sound|--captions=c.vtt|--wav=c.vtt|
another spelling|--captions=c.vtt|--wav=sub/../c.vtt|
the enlarged still|--screenshot=s.png|--wav=s-4x3.png|--screenshot-at=1
a hard link|--captions=existing.vtt|--wav=hard.wav|
a symbolic link|--captions=existing.vtt|--wav=soft.wav|
CASES

# --- 3. A still past the end. ---------------------------------------------------------------------
"$fade" --display=none --unpaced --key-at=5 --screenshot=late.png --screenshot-at=500 \
  </dev/null >out 2>err
code=$?
[ "$code" -eq 1 ] || fail "a still past the end: exit code $code, expected 1: $(cat err)"
[ "$(wc -l <err)" -eq 1 ] || fail "a still past the end: more than one line: $(cat err)"
grep -q "before the screenshot at 500.00 s" err || fail "a still past the end: $(cat err)"
[ -e late.png ] && fail "a still past the end was made"
echo ok
