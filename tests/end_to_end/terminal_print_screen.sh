#!/usr/bin/env bash
# Print Screen in a terminal, in a pane of a private tmux server: the key as a terminal that
# speaks the kitty keyboard protocol sends it (ESC [ 57361 u) saves the picture shown in the
# next numbered files, the intro never sees it (the prompt waits on), and the files are named
# on standard error once the terminal is given back.
set -u
fade=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is missing (tools/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
socket="fade-print-screen-test-$$"
tm() { env -u TMUX tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
wait_for() {  # SECONDS DESCRIPTION TEST...
  local seconds="$1" what="$2"
  shift 2
  for _ in $(seq 1 $((seconds * 4))); do
    "$@" && return 0
    sleep 0.25
  done
  fail "timed out waiting for $what"
}
printf 'set -g status off\nset -g default-shell /bin/sh\n' >"$work/tmux.conf"
prompt_shown() { tm capture-pane -p -t print | sed -n 2p | grep -qF '[-Slam a key-]'; }

tm new-session -d -s print -x 100 -y 32 \
  "cd '$work' && '$fade' --display=terminal --speed=4 2>err; echo \$? >code; sleep 60" ||
  fail "tmux cannot start"
wait_for 60 "the key prompt" prompt_shown
tm send-keys -t print -H 1b 5b 35 37 33 36 31 75
wait_for 20 "the still" test -s "$work/fade-001-4x3.png"
[ -s "$work/fade-001.png" ] || fail "no still at the mode's own size"
sleep 1
prompt_shown || fail "the intro took Print Screen as a key"
[ -s "$work/err" ] && grep -q saved "$work/err" && fail "a line was written over the picture"
tm send-keys -t print Escape
wait_for 120 "the end of the run" test -s "$work/code"
[ "$(cat "$work/code")" = 0 ] || fail "exit code $(cat "$work/code")"
grep -qx 'fade: saved fade-001.png and fade-001-4x3.png' "$work/err" ||
  fail "the still was not named: $(cat "$work/err")"
echo ok
