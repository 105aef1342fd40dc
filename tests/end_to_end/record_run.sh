#!/usr/bin/env bash
# Recordings made by the real program, read back with ffprobe and ffmpeg:
#  1. two unpaced runs with the same time of day and key decode to the same frames and samples,
#     the FLAC track holds exactly the samples of the WAV file of the same run, and a paced run
#     records the same as an unpaced one;
#  2. the still of a moment is the recorded frame of that moment, pixel for pixel;
#  3. the captions parse, and the credit's cue starts on the first frame showing the whole
#     credit (its last letter) and not one frame earlier;
#  4. at the default size both kinds of file say their picture is 4:3;
#  5. bad files (unwritable, unknown kind, a terminal) get one line and code 2 with nothing
#     created, and a run that cannot open its display leaves existing files as they were;
#  6. a recording ended by SIGTERM decodes to its end; one ended by SIGKILL while it waits at
#     the key prompt decodes without an error up to where it got;
#  7. the encoders are a module loaded only to record: the program does not link the media
#     libraries, and without its module it refuses a recording (code 2, one line, no file) but
#     still plays;
#  8. a name is only ever a file's name, however much it looks like one of FFmpeg's protocols;
#  9. the master of a whole run decodes with no warning, and the MP4's sound lasts exactly as
#     long as the WAV's (its encoder's priming and padding outside the time the file gives).
set -u
fade=$(realpath "$1")
for tool in ffmpeg ffprobe; do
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
run=(--display=none --unpaced --time-of-day=12:00:00 --key-at=10)
# Packet times of the video stream, in milliseconds, one a line.
video_times() { ffprobe -v error -select_streams v -show_entries packet=pts -of csv=p=0 "$1"; }
# frame FILE INDEX [FILTER]: the decoded frame as raw RGB bytes on standard output.
frame() {
  ffmpeg -v error -i "$1" -vf "select=eq(n\\,$2)${3:+,$3}" -fps_mode passthrough -frames:v 1 \
    -pix_fmt rgb24 -f rawvideo -
}

# --- 1. The same run twice; its sound. ------------------------------------------------------
for n in 1 2; do
  "$fade" "${run[@]}" --record="$work/run$n.mkv" --record-size=320x240 --wav="$work/run$n.wav" \
    </dev/null >"$work/out" 2>"$work/err" || fail "run $n: exit code $?: $(cat "$work/err")"
  { [ -s "$work/out" ] || [ -s "$work/err" ]; } && fail "run $n: unexpected output: $(cat "$work/err")"
  ffmpeg -v error -i "$work/run$n.mkv" -map 0:v -map 0:a -fps_mode passthrough -f framemd5 \
    "$work/run$n.md5" ||
    fail "run $n does not decode"
done
cmp -s "$work/run1.md5" "$work/run2.md5" || fail "two runs decode to different frames or samples"
[ "$(grep -c '^0,' "$work/run1.md5")" -gt 6000 ] || fail "fewer frames than the run's refreshes"
ffmpeg -v warning -i "$work/run1.mkv" -f null - >"$work/out" 2>&1
[ -s "$work/out" ] && fail "the master decodes with warnings: $(head -3 "$work/out")"
ffmpeg -v error -i "$work/run1.mkv" -map 0:a -f s16le "$work/flac.raw" || fail "no sound track"
tail -c +45 "$work/run1.wav" | cmp -s - "$work/flac.raw" || fail "the FLAC track is not the WAV's sound"

# Paced, with a sound device as the clock (SDL's dummy), the recording is the same as unpaced.
fast=(--display=none --speed=1000 --time-of-day=12:00:00 --key-at=5 --record-size=320x240)
"$fade" "${fast[@]}" --unpaced --record="$work/unpaced.mkv" </dev/null || fail "unpaced: exit code $?"
SDL_AUDIODRIVER=dummy "$fade" "${fast[@]}" --record="$work/paced.mkv" </dev/null >/dev/null 2>&1 ||
  fail "paced: exit code $?"
for pace in unpaced paced; do
  ffmpeg -v error -i "$work/$pace.mkv" -map 0:v -map 0:a -fps_mode passthrough -f framemd5 \
    "$work/$pace.md5" || fail "the $pace recording does not decode"
done
cmp -s "$work/unpaced.md5" "$work/paced.md5" || fail "a paced run recorded other frames or samples"

# --- 2. A still is the recorded frame of its moment. -----------------------------------------
index=300
at_ms=$(video_times "$work/run1.mkv" | sed -n "$((index + 1))p")
moment=$(awk -v ms="$at_ms" 'BEGIN { printf "%.3f", (ms + 4) / 1000 }')  # before the next refresh
"$fade" "${run[@]}" --record-size=320x240 --screenshot="$work/shot.png" --screenshot-at="$moment" \
  </dev/null >"$work/out" 2>"$work/err" || fail "still: exit code $?: $(cat "$work/err")"
[ -s "$work/err" ] && fail "still: unexpected standard error: $(cat "$work/err")"
[ "$(ffprobe -v error -show_entries stream=width,height -of csv=p=0 "$work/shot.png")" = "640,480" ] ||
  fail "the still is not the mode's own 640x480 pixels"
frame "$work/run1.mkv" "$index" >"$work/frame.rgb"
ffmpeg -v error -i "$work/shot-4x3.png" -pix_fmt rgb24 -f rawvideo - >"$work/shot.rgb"
[ -s "$work/frame.rgb" ] || fail "no frame $index in the recording"
cmp -s "$work/frame.rgb" "$work/shot.rgb" || fail "the enlarged still differs from frame $index at ${at_ms} ms"

# --- 3. Captions. ------------------------------------------------------------------------------
"$fade" "${run[@]}" --record="$work/cap.mkv" --record-size=640x480 --captions="$work/cap.vtt" \
  </dev/null || fail "captions: exit code $?"
awk 'NR == 1 { if ($0 != "WEBVTT") exit 1; next }
     /-->/ { if ($0 !~ /^[0-9][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9][0-9][0-9] --> [0-9][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9][0-9][0-9]$/ || $1 >= $3) exit 1; cues++; expect = 1; next }
     expect { if ($0 == "") exit 1; expect = 0; next }
     $0 != "" { exit 1 }
     END { if (cues != 48) exit 1 }' "$work/cap.vtt" || fail "the captions do not parse: $(head -20 "$work/cap.vtt")"
start=$(grep -B1 -x 'coded by Rex Dorn Glimmerax' "$work/cap.vtt" | head -1 | cut -c1-12)
start_ms=$(echo "$start" | awk -F'[:.]' '{ print (($1 * 60 + $2) * 60 + $3) * 1000 + $4 }')
credit=$(video_times "$work/cap.mkv" | grep -n -x "$start_ms" | cut -d: -f1)
[ -n "$credit" ] || fail "no frame at the credit's cue, $start"
# The credit's last letter, row 1 column 27 of the 640 x 480 mode: 8 x 16 pixels from x = 208.
last_letter() { frame "$work/cap.mkv" "$1" "crop=8:16:208:0" | od -An -v -tu1 | tr -s ' ' '\n' | grep -c '[1-9]'; }
[ "$(last_letter $((credit - 1)))" -gt 0 ] || fail "the cue's first frame does not show the whole credit"
[ "$(last_letter $((credit - 2)))" -eq 0 ] || fail "the whole credit was shown a frame before its cue"
ffprobe -v error -select_streams s -show_entries stream=codec_name -of csv=p=0 "$work/cap.mkv" |
  grep -qx subrip || fail "no caption track in the recording"

# --- 4. Display aspect at the default size (the run ends at the key prompt). ------------------
for kind in mkv mp4; do
  "$fade" --display=none --unpaced --record="$work/big.$kind" </dev/null || fail "$kind: exit code $?"
  aspect=$(ffprobe -v error -select_streams v -show_entries stream=width,height,display_aspect_ratio \
    -of csv=p=0 "$work/big.$kind")
  [ "$aspect" = "1440,1080,4:3" ] || fail "$kind: size and aspect are $aspect"
done

# --- 5. Bad files. -----------------------------------------------------------------------------
ln -s /dev/ptmx "$work/terminal.mkv"
# The files of the work folder, but for this listing and the runs' own output.
listing() { find "$work" -mindepth 1 ! -name before ! -name out ! -name err | sort; }
listing >"$work/before"
for bad in --record="$work/missing/a.mkv" --captions="$work/missing/a.vtt" \
  --record="$work/a.avi" --record-size=640x360 --record="$work/terminal.mkv" \
  "--screenshot=$work/missing/a.png --screenshot-at=1" --key-at=-1 --screenshot-at=x; do
  # shellcheck disable=SC2086 # the pair of still options is split on purpose
  "$fade" --display=none --unpaced $bad </dev/null >"$work/out" 2>"$work/err"
  code=$?
  [ "$code" -eq 2 ] || fail "$bad: exit code $code, expected 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$bad: expected one line, got: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "$bad: unexpected standard output"
done
listing | cmp -s - "$work/before" ||
  fail "a refused run created a file: $(listing | diff - "$work/before")"
echo kept >"$work/kept.mkv"
cp "$work/kept.mkv" "$work/kept.wav"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$fade" --display=window \
  --record="$work/kept.mkv" --wav="$work/kept.wav" </dev/null >/dev/null 2>&1
code=$?
[ "$code" -eq 1 ] || fail "window without a display: exit code $code, expected 1"
[ "$(cat "$work/kept.mkv" "$work/kept.wav")" = "$(printf 'kept\nkept')" ] ||
  fail "a run that did not start changed existing files"

# --- 6. Ended by SIGTERM at the key prompt. -----------------------------------------------------
mkfifo "$work/input"
for kind in mkv mp4; do
  "$fade" --display=none --unpaced --record="$work/signal.$kind" --record-size=320x240 \
    <"$work/input" >/dev/null 2>&1 &
  pid=$!
  exec 3>"$work/input"  # keeps the input open and empty: the prompt waits on it
  sleep 2
  kill -TERM "$pid"
  wait "$pid"
  code=$?
  pid=""
  exec 3>&-
  [ "$code" -eq 0 ] || fail "SIGTERM ($kind): exit code $code, expected 0"
  ffmpeg -v error -xerror -i "$work/signal.$kind" -f null - 2>"$work/err" ||
    fail "SIGTERM ($kind): the recording does not decode: $(cat "$work/err")"
  [ -s "$work/err" ] && fail "SIGTERM ($kind): decoding complains: $(cat "$work/err")"
  seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/signal.$kind")
  awk -v s="$seconds" 'BEGIN { exit !(s > 5) }' || fail "SIGTERM ($kind): only $seconds s recorded"
done

# Killed while it waits at the key prompt: what was written plays, without an error. The run
# is killed once what is on the disk already plays past 12 s: that much must still play after.
# (A sanitizer's build takes far longer to get there: the bound is generous.)
written_to() {
  ffprobe -v error -select_streams v -show_entries packet=pts_time -of csv=p=0 "$1" 2>/dev/null |
    tail -1
}
for kind in mkv mp4; do
  "$fade" --display=none --unpaced --key-at=36000 --record="$work/killed.$kind" \
    --record-size=64x48 </dev/null >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 240); do
    awk -v s="$(written_to "$work/killed.$kind")" 'BEGIN { exit !(s > 12) }' && break
    sleep 0.5
  done
  awk -v s="$(written_to "$work/killed.$kind")" 'BEGIN { exit !(s > 12) }' ||
    fail "SIGKILL ($kind): the file did not grow while the run waited"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=""
  ffmpeg -v error -i "$work/killed.$kind" -f null - >"$work/out" 2>&1 ||
    fail "SIGKILL ($kind): the recording does not decode: $(head -3 "$work/out")"
  [ -s "$work/out" ] && fail "SIGKILL ($kind): decoding complains: $(head -3 "$work/out")"
  last=$(written_to "$work/killed.$kind")
  awk -v s="$last" 'BEGIN { exit !(s > 10) }' || fail "SIGKILL ($kind): plays only to $last s"
done

# --- 7. The encoders' module. ------------------------------------------------------------------
if command -v readelf >/dev/null; then
  readelf -d "$fade" | grep -E 'NEEDED.*lib(avcodec|avformat|avutil)' &&
    fail "the program links the media libraries itself"
fi
mkdir "$work/alone"
cp "$fade" "$work/alone/fade"
"$work/alone/fade" "${run[@]}" --record="$work/alone/a.mkv" </dev/null >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 2 ] || fail "no module: exit code $code, expected 2"
if ! grep -q "cannot write .*a.mkv: cannot load the video encoders" "$work/err" ||
  [ "$(wc -l <"$work/err")" -ne 1 ]; then
  fail "no module: expected one line, got: $(cat "$work/err")"
fi
[ -e "$work/alone/a.mkv" ] && fail "no module: a file was made"
"$work/alone/fade" "${run[@]}" --captions="$work/alone/a.vtt" </dev/null >/dev/null 2>"$work/err" ||
  fail "no module: a run without a video failed: $(cat "$work/err")"

# --- 8. Names that FFmpeg would read as protocols make exactly that file. ---------------------
mkdir "$work/names" "$work/names/dir:1"
for name in pipe:1.mkv md5:out.mkv file:x.mp4 'subfile:,,start,0,end,10,,:y.mkv' \
  'concat:a.mkv|b.mkv' 'data:,z.mp4' 'dir:1/in.mkv'; do
  (cd "$work/names" && "$fade" "${run[@]}" --record-size=64x48 "--record=$name" \
    </dev/null >"$work/out" 2>"$work/err") || fail "$name: exit code $?: $(cat "$work/err")"
  { [ -s "$work/out" ] || [ -s "$work/err" ]; } && fail "$name: unexpected output"
  [ -f "$work/names/$name" ] || fail "$name: no such file was made"
  ffprobe -v error "$work/names/$name" || fail "$name: the file is no recording"
done
[ "$(find "$work/names" -type f | wc -l)" -eq 7 ] || fail "other files were made: $(ls -R "$work/names")"

# --- 9. The MP4's sound lasts as long as the WAV's. -------------------------------------------
"$fade" "${run[@]}" --record-size=64x48 --record="$work/sound.mp4" --wav="$work/sound.wav" \
  </dev/null || fail "mp4 sound: exit code $?"
wav_samples=$((($(stat -c %s "$work/sound.wav") - 44) / 2))
# The samples a player presents: from time 0 to the end of the track.
ends=$(ffprobe -v error -select_streams a -show_entries stream=start_pts,duration_ts -of csv=p=0 \
  "$work/sound.mp4" | awk -F, '{ print $1 + $2 }')
[ "$ends" = "$wav_samples" ] || fail "the MP4's sound ends at sample $ends, the WAV's at $wav_samples"
echo ok
