#!/usr/bin/env bash
# The build's font tool given console fonts whose headers promise more than the files hold, or
# glyphs of no use: it refuses each one with a message and exit code 1, reading nothing beyond
# the file.
set -u
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

le32() {  # a 32-bit little-endian number as printf escapes
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) \
    $(($1 >> 24 & 255))
}
psf2() {  # header size, glyph count, bytes per glyph, height; then the rest of the file
  local header
  header="\x72\xb5\x4a\x86$(le32 0)$(le32 "$1")$(le32 1)$(le32 "$2")$(le32 "$3")"
  header+="$(le32 "$4")$(le32 8)"
  # The header and the rest are escapes for printf to turn into bytes.
  printf '%b' "$header$5" >"$dir/font.psf"
}

failed=0
check() {  # name, expected message, then the arguments of psf2
  local name="$1" message="$2"
  shift 2
  psf2 "$@"
  "$tool" "$dir/out.cpp" kFont 16 "$dir/font.psf" 2>"$dir/err"
  local code=$?
  if [ "$code" -ne 1 ] || ! grep -q "$message" "$dir/err"; then
    echo "$name: exit code $code (expected 1), standard error:"
    cat "$dir/err"
    failed=1
  fi
}
check "glyphs past the end" "truncated" 32 268435456 16 16 ''
check "header past the end" "truncated" 2147483647 1 16 16 ''
check "glyphs of no height" "no height" 32 1 0 0 '\x00\xe2\x98\xba\xff'
# One glyph of one byte, listed as the smiling face (U+263A) that the set's code 1 shows.
check "glyphs shorter than their height" "smaller than" 32 1 1 16 '\x00\xe2\x98\xba\xff'

[ "$failed" -eq 0 ] && echo ok
exit "$failed"
