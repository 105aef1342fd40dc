#!/usr/bin/env bash
# The manual page and --help list the same options: an option added to one of them only, or
# dropped from one of them only, fails here.
set -u
fade="$1"
manual="$2"
fail() { echo "$*"; exit 1; }

# --help: an option starts a line indented by two spaces; its explanation is indented more.
help_options=$("$fade" --help | sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p' | sort -u)
[ -n "$help_options" ] || fail "--help lists no options"

# The manual: the tag line after each .TP in the OPTIONS section, its first option word.
manual_options=$(awk '
  /^\.SH/ { in_options = ($2 == "OPTIONS"); next }
  in_options && tag { print; tag = 0; next }
  in_options && /^\.TP/ { tag = 1 }
' "$manual" | sed 's/\\-/-/g' | grep -o -- '--[a-z0-9-]*' | sort -u)
[ -n "$manual_options" ] || fail "$manual lists no options"

only_help=$(comm -23 <(echo "$help_options") <(echo "$manual_options"))
only_manual=$(comm -13 <(echo "$help_options") <(echo "$manual_options"))
[ -n "$only_help" ] && echo "in --help but not in the manual page: ${only_help//$'\n'/ }"
[ -n "$only_manual" ] && echo "in the manual page but not in --help: ${only_manual//$'\n'/ }"
[ -z "$only_help$only_manual" ] || exit 1
echo ok
