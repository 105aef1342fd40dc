#!/usr/bin/env bash
# Writes the pictures of docs/pictures/ with the program itself: a still of each scene at the
# mode's own pixels, and a short animated preview (WebP) assembled from stills. The time of day
# and the key are fixed, so the pictures come out the same every time.
#   tools/make-pictures.sh [PATH_TO_FADE]   (default: build/release/fade)
set -euo pipefail
cd "$(dirname "$0")/.."
fade="${1:-build/release/fade}"
command -v img2webp >/dev/null || { echo "img2webp is missing: apt-get install webp" >&2; exit 1; }
out=docs/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

run=(--display=none --unpaced --time-of-day=21:30:00 --key-at=12)

# still NAME SECONDS [SIZE]: the picture shown at that moment; NAME.png is the mode's own
# pixels, NAME-4x3.png the enlargement at SIZE.
still() {
  "$fade" "${run[@]}" --record-size="${3:-640x480}" --screenshot="$work/$1.png" \
    --screenshot-at="$2" </dev/null
}
# cue_time TEXT FIELD: when the caption TEXT starts (FIELD 1) or ends (FIELD 3), in seconds.
cue_time() {
  grep -B1 -x -F "$1" "$work/captions.vtt" | head -1 |
    awk -v field="$2" '{ split($field, t, /[:.]/); printf "%.3f", (t[1] * 60 + t[2]) * 60 + t[3] + t[4] / 1000 }'
}
"$fade" "${run[@]}" --captions="$work/captions.vtt" </dev/null
line="this is for vortexa #6"
line_start=$(cue_time "$line" 1)
line_end=$(cue_time "$line" 3)
motto=$(cue_time "nuttin but de 3l33t in us" 1)

# The scenes.
still title 0.5
still credit-and-prompt 11
still dialogue "$(awk -v a="$line_start" -v b="$line_end" 'BEGIN { printf "%.3f", (a + b) / 2 }')"
still motto "$(awk -v a="$motto" 'BEGIN { printf "%.3f", a + 0.02 }')"
for scene in title credit-and-prompt dialogue motto; do cp "$work/$scene.png" "$out/$scene.png"; done

# The preview: moments and how long each frame stays, in milliseconds.
frames=()
add() {  # SECONDS MILLISECONDS
  local n=${#frames[@]}
  still "frame$n" "$1" 320x240
  frames+=(-d "$2" "$work/frame$n-4x3.png")
}
for t in 0.30 0.35 0.40 0.45 0.50 0.55 0.60 0.65 0.70; do add "$t" 120; done
for t in 5.2 5.4 5.6 5.8 6.0 6.2; do add "$t" 150; done
add 11 1500
awk -v a="$line_start" -v b="$line_end" 'BEGIN { for (i = -3; i <= 24; i++) printf "%.3f\n", a + i * (b - a) / 21 }' >"$work/fade"
while read -r t; do add "$t" 90; done <"$work/fade"
add "$(awk -v a="$motto" 'BEGIN { printf "%.3f", a + 0.02 }')" 2500
img2webp -loop 0 -lossless -q 100 -m 6 "${frames[@]}" -o "$out/preview.webp" >/dev/null
ls -l "$out"
