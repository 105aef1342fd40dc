#!/usr/bin/env bash
# The program in a window on a real (virtual) X server, the way a user plays it:
#  1. at the reference pace: the key prompt appears with yellow brackets and the dark-grey
#     credit where they belong, Print Screen saves a still without the intro seeing a key,
#     and SIGTERM ends the program normally;
#  2. faster (--speed): a key at the prompt lets the intro run to its end, the motto stays
#     in the window, and a final key ends the process with exit code 0;
#  3. the window killed (its connection to the X server cut) while a sound file and a video are
#     written: one line, exit code 1, the sound file has its sizes set, and the video is finished
#     as for SIGTERM: its duration, its pictures up to the sound's end, its captions.
# Skipped (exit 77) only when no X server can be started here.
set -u
fade=$(realpath "$1")
probe="$2"
wav_probe="$3"

if [ -z "${FADE_INSIDE_XVFB:-}" ]; then
  if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
    echo "skipped: Xvfb is not installed"
    exit 77
  fi
  FADE_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

for tool in xdotool xwd ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Colours of the picture, as 8-bit levels.
YELLOW=FFFF55
DARK_GREY=555555
MAGENTA=AA00AA
LIGHT_MAGENTA=FF55FF

shot() { xwd -silent -id "$wid" >"$work/shot.xwd" || fail "no screenshot"; }
# count PICTURE_W PICTURE_H X Y W H COLOUR: matching pixels in the last screenshot.
count() { "$probe" "$work/shot.xwd" "$@"; }
# in_cell12 ROW COLUMN W H COLOUR: matching pixels in a W x H area from the top left of a cell
# of the 640 x 480 mode (row and column 1-based, 8 x 16 pixels).
in_cell12() { count 640 480 $((($2 - 1) * 8)) $((($1 - 1) * 16)) "$3" "$4" "$5"; }

start() {
  # In the work folder, where Print Screen's stills go.
  (cd "$work" && exec "$fade" --display=window "$@") >"$work/out" 2>"$work/err" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^fade$' | head -1)
  [ -n "$wid" ] || fail "no window appeared: $(cat "$work/err")"
}

wait_for_prompt() {
  for _ in $(seq 1 120); do
    shot
    [ "$(in_cell12 2 33 8 16 "$YELLOW")" -gt 10 ] && return 0
    sleep 0.25
  done
  fail "the key prompt never appeared"
}

# --- 1. The reference pace: the prompt, its colours, SIGTERM. ----------------------------
start
wait_for_prompt
# The brackets are yellow and hold no grey; the dashes light magenta; "S" and "y" magenta.
for column in 33 46; do
  [ "$(in_cell12 2 $column 8 16 "$YELLOW")" -gt 10 ] || fail "no yellow in column $column"
  [ "$(in_cell12 2 $column 8 16 "$DARK_GREY")" -eq 0 ] || fail "grey in column $column"
done
for column in 34 45; do
  [ "$(in_cell12 2 $column 8 16 "$LIGHT_MAGENTA")" -gt 5 ] || fail "no dash in column $column"
done
for column in 35 44; do
  [ "$(in_cell12 2 $column 8 16 "$MAGENTA")" -gt 10 ] || fail "no magenta in column $column"
done
[ "$(in_cell12 2 36 64 16 "$DARK_GREY")" -gt 50 ] || fail "prompt middle is not dark grey"
# The credit: dark grey on row 1, columns 1 to 27, nothing bright left in it or after it.
[ "$(in_cell12 1 1 216 16 "$DARK_GREY")" -gt 200 ] || fail "credit is not dark grey"
[ "$(in_cell12 1 1 640 16 "FFFFFF")" -eq 0 ] || fail "a bright letter is left in row 1"
[ "$(in_cell12 1 28 424 16 "$DARK_GREY")" -eq 0 ] || fail "grey beyond column 27"

# Print Screen saves the picture shown in the next numbered files and names them; the intro,
# which never sees the key, still waits at the prompt.
xdotool key --window "$wid" Print
for _ in $(seq 1 40); do
  [ -s "$work/fade-001-4x3.png" ] && grep -q 'saved' "$work/err" && break
  sleep 0.25
done
{ [ -s "$work/fade-001.png" ] && [ -s "$work/fade-001-4x3.png" ]; } || fail "Print Screen saved no still"
grep -qx 'fade: saved fade-001.png and fade-001-4x3.png' "$work/err" ||
  fail "Print Screen's still was not named: $(cat "$work/err")"
shot
[ "$(in_cell12 2 33 8 16 "$YELLOW")" -gt 10 ] || fail "the prompt went after Print Screen"

kill -TERM "$pid"
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "SIGTERM: exit code $code, expected 0"

# --- 2. Faster: a key at the prompt, the whole intro, the motto kept, a last key. --------
start --speed=50
wait_for_prompt
xdotool key --window "$wid" space
# The closing motto in text mode (720 x 400, cells 9 x 16): dark grey on row 19, columns
# 25 to 49. The window keeps it after the program has ended, until a key.
for _ in $(seq 1 120); do
  shot
  [ "$(count 720 400 $((24 * 9)) $((18 * 16)) $((25 * 9)) 16 $DARK_GREY)" -gt 100 ] && break
  sleep 0.25
done
[ "$(count 720 400 $((24 * 9)) $((18 * 16)) $((25 * 9)) 16 $DARK_GREY)" -gt 100 ] ||
  fail "the motto never appeared"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the window did not stay open after the end"
shot
[ "$(count 720 400 $((24 * 9)) $((18 * 16)) $((25 * 9)) 16 $DARK_GREY)" -gt 100 ] ||
  fail "the motto did not stay"
xdotool key --window "$wid" Return
for _ in $(seq 1 40); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
wait "$pid"
code=$?
pid=""
[ "$code" -eq 0 ] || fail "exit code $code after the final key, expected 0: $(cat "$work/err")"
[ -s "$work/out" ] && fail "unexpected standard output: $(head -c 200 "$work/out" | od -c | head -3)"

# --- 3. The window killed while the sound file is written. -------------------------------
start --mute --wav="$work/killed.wav" --record="$work/killed.mkv" --record-size=320x240
wait_for_prompt
xdotool windowkill "$wid"
wait "$pid"
code=$?
pid=""
[ "$code" -eq 1 ] || fail "window killed: exit code $code, expected 1"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "window killed: expected one line: $(cat "$work/err")"
grep -q '^fade: ' "$work/err" || fail "window killed: $(cat "$work/err")"
"$wav_probe" "$work/killed.wav" 5000 >/dev/null || fail "window killed: the sound file is unfinished"
ffmpeg -v error -xerror -i "$work/killed.mkv" -f null - 2>"$work/decode" ||
  fail "window killed: the video does not decode: $(head -3 "$work/decode")"
sound_s=$(awk -v b="$(stat -c %s "$work/killed.wav")" 'BEGIN { print (b - 44) / 2 / 48000 }')
video_s=$(ffprobe -v error -select_streams v -show_entries packet=pts_time -of csv=p=0 \
  "$work/killed.mkv" | tail -1)
file_s=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/killed.mkv")
awk -v v="$video_s" -v s="$sound_s" -v f="$file_s" 'BEGIN { exit !(v > s - 0.5 && f > s - 0.5) }' ||
  fail "window killed: the video lasts $file_s s, its pictures reach $video_s s, the sound $sound_s s"
[ "$(ffprobe -v error -select_streams s -show_entries packet=pts -of csv=p=0 "$work/killed.mkv" |
  wc -l)" -gt 0 ] || fail "window killed: the video has no captions"
echo ok
