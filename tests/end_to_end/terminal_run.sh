#!/usr/bin/env bash
# The program in a terminal, the way a user plays it over SSH: in panes of a private tmux
# server, read back with capture-pane.
#  1. truecolor: the credit and the key prompt at their rows, columns and colours; a key
#     starts the dialogue; a terminal too small for the picture asks to be enlarged, and the
#     picture comes back when it fits;
#  2. 256 colours: the prompt's colours; SIGTERM ends the program with exit code 0 and leaves
#     the terminal cooked, on its normal screen, with the cursor shown;
#  3. a full run (faster): the closing motto stays on the normal screen, the next output
#     right below it;
#  3b. started at a moment past the prompt: the dialogue shows at once, the key pressed;
#  3c. keys set by --key-at: Ctrl-C (in a terminal) and Ctrl-\ (without a picture, keys from
#      the terminal) end the program through its normal termination;
#  4. no picture (--display=none) with the terminal as input: its keys are read raw while the
#     program runs, and it is cooked again afterwards;
#  5. TERM dumb or unset: --display=terminal says why it cannot, in one line with code 1; auto
#     shows no picture and reads the terminal's keys.
set -u
fade="$1"
command -v tmux >/dev/null || { echo "tmux is missing (tools/setup.sh installs it)"; exit 1; }

work=$(mktemp -d)
socket="fade-terminal-test-$$"
tm() { env -u TMUX tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
session=""
fail() {
  echo "FAIL: $*"
  [ -n "$session" ] && { echo "--- pane:"; tm capture-pane -p -t "$session" 2>/dev/null; }
  exit 1
}

# The server stays up between sessions: one that exits as its last session is killed could
# still take the connection of the next session's client, which then fails to start.
cat >"$work/tmux.conf" <<'EOF'
set -g exit-empty off
set -g status off
set -g default-size 100x32
set -g default-shell /bin/sh
EOF

# start NAME COMMAND: a detached 100 x 32 pane running COMMAND under sh.
start() {
  session="$1"
  tm new-session -d -s "$1" -x 100 -y 32 "$2" || fail "tmux cannot start"
}
row() { tm capture-pane -p -t "$session" | sed -n "${1}p"; }
row_with_colours() { tm capture-pane -e -p -t "$session" | sed -n "${1}p"; }
pane() { tm display -p -t "$session" "$1"; }
# wait_for SECONDS DESCRIPTION TEST...: polls until the test command succeeds.
wait_for() {
  local seconds="$1" what="$2"
  shift 2
  for _ in $(seq 1 $((seconds * 4))); do
    "$@" && return 0
    sleep 0.25
  done
  fail "timed out waiting for $what"
}
prompt_shown() { [ "$(row 2 | cut -c33-46)" = "[-Slam a key-]" ]; }
# pane_has TEXT: the pane shows TEXT somewhere, or as a whole line with -x.
pane_has() { tm capture-pane -p -t "$session" | grep -qF "$@"; }
dashes_shown() { pane_has -- '--------------------'; }
# The program: the pane's process itself when the shell ran it with exec, else its child.
fade_pid() {
  local shell_pid child
  shell_pid=$(pane '#{pane_pid}')
  [ "$(cat "/proc/$shell_pid/comm")" = fade ] && { echo "$shell_pid"; return; }
  local children
  read -r -a children <"/proc/$shell_pid/task/$shell_pid/children"
  for child in "${children[@]}"; do
    [ "$(cat "/proc/$child/comm")" = fade ] && echo "$child"
  done
}

E=$'\e'
# The prompt's pieces: yellow brackets, light-magenta dashes, magenta S and y, dark-grey
# middle; then the same in the 256-colour palette.
PROMPT_TRUE="${E}[38;2;255;255;85m[${E}[38;2;255;85;255m-${E}[38;2;170;0;170mS${E}[38;2;85;85;85mlam a ke${E}[38;2;170;0;170my${E}[38;2;255;85;255m-${E}[38;2;255;255;85m]"
PROMPT_256="${E}[38;5;227m[${E}[38;5;207m-${E}[38;5;127mS${E}[38;5;240mlam a ke${E}[38;5;127my${E}[38;5;207m-${E}[38;5;227m]"

# --- 1. Truecolor: credit, prompt, a key, a too-small terminal. ----------------------------
start prompt "COLORTERM=truecolor '$fade' --display=terminal --speed=4"
wait_for 60 "the key prompt" prompt_shown
[ "$(pane '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"
[ "$(pane '#{cursor_flag}')" = 0 ] || fail "the cursor is shown"
[ "$(row 1 | cut -c1-27)" = "coded by Rex Dorn Glimmerax" ] || fail "row 1 is '$(row 1)'"
[ -z "$(row 1 | cut -c28- | tr -d ' ')" ] || fail "more than the credit on row 1"
row_with_colours 1 | grep -qF "${E}[38;2;85;85;85m" || fail "the credit is not dark grey"
row_with_colours 2 | grep -qF "$PROMPT_TRUE" || fail "the prompt's colours: $(row_with_colours 2 | od -c | head)"

tm send-keys -t prompt x
wait_for 30 "the dialogue" dashes_shown

tm resize-window -t prompt -x 60 -y 20
wait_for 10 "the request to enlarge" pane_has 'Enlarge the terminal to at least 80x25'
pane_has 'it is 60x20 now' || fail "the request does not say the size"
tm resize-window -t prompt -x 100 -y 32
wait_for 10 "the picture back" dashes_shown
kill -0 "$(fade_pid)" 2>/dev/null || fail "the program did not go on"
tm kill-session -t prompt

# --- 2. 256 colours, then SIGTERM. -----------------------------------------------------------
start term "env -u COLORTERM '$fade' --display=terminal --speed=4; echo \$? >'$work/term_code'; stty -a >'$work/stty'; sleep 60"
wait_for 60 "the key prompt" prompt_shown
row_with_colours 2 | grep -qF "$PROMPT_256" || fail "the prompt's 256 colours: $(row_with_colours 2 | od -c | head)"
pid=$(fade_pid)
[ -n "$pid" ] || fail "no program running"
kill -TERM "$pid"
wait_for 10 "the end after SIGTERM" test -s "$work/stty"
[ "$(cat "$work/term_code")" = 0 ] || fail "exit code $(cat "$work/term_code") after SIGTERM"
for mode in icanon echo isig icrnl ixon; do
  grep -Eq "(^| )$mode( |$)" "$work/stty" || fail "$mode is off after SIGTERM: $(cat "$work/stty")"
done
wait_for 10 "the normal screen after SIGTERM" test "$(pane '#{alternate_on}')" = 0
wait_for 10 "the cursor after SIGTERM" test "$(pane '#{cursor_flag}')" = 1
tm kill-session -t term

# --- 3. A full run: the motto stays. ---------------------------------------------------------
start full "COLORTERM=truecolor '$fade' --display=terminal --speed=20; echo \$? >'$work/full_code'; echo 'next\$'; sleep 60"
wait_for 60 "the key prompt" prompt_shown
tm send-keys -t full Enter
wait_for 120 "the end of the run" test -s "$work/full_code"
[ "$(cat "$work/full_code")" = 0 ] || fail "exit code $(cat "$work/full_code")"
wait_for 10 "the output after the end" pane_has -x 'next$'
[ "$(pane '#{alternate_on}')" = 0 ] || fail "still on the alternate screen at the end"
motto_row=$(tm capture-pane -p -t full | grep -n 'nuttin but de 3l33t in us' | cut -d: -f1 | head -1)
[ -n "$motto_row" ] || fail "the motto is not on the screen"
[ "$(row "$motto_row" | cut -c25-49)" = "nuttin but de 3l33t in us" ] || fail "the motto is not at column 25"
[ "$(row $((motto_row + 1)))" = 'next$' ] || fail "the next output is not right below the motto"
row_with_colours "$motto_row" | grep -qF "${E}[38;2;85;85;85mnuttin" || fail "the motto is not dark grey"
tm kill-session -t full

# --- 3b. Started in the dialogue, at its pace. -----------------------------------------------
start late "COLORTERM=truecolor '$fade' --display=terminal --mute --start-at=40; echo \$? >'$work/late_code'; sleep 60"
wait_for 10 "the dialogue at once" dashes_shown
prompt_shown && fail "the prompt is shown in a run started past it"
kill -0 "$(fade_pid)" 2>/dev/null || fail "the program started in the dialogue did not go on"
tm kill-session -t late

# --- 3c. Keys set by --key-at: Ctrl-C and Ctrl-\ are the way out. --------------------------
start interrupt "'$fade' --display=terminal --mute --key-at=86400; echo \$? >'$work/interrupt_code'; sleep 60"
wait_for 30 "the key prompt" prompt_shown
tm send-keys -t interrupt C-c
wait_for 10 "the end after Ctrl-C" test -s "$work/interrupt_code"
[ "$(cat "$work/interrupt_code")" = 0 ] || fail "Ctrl-C: exit code $(cat "$work/interrupt_code")"
wait_for 10 "the normal screen after Ctrl-C" test "$(pane '#{alternate_on}')" = 0
tm kill-session -t interrupt
start quit "'$fade' --display=none --mute --key-at=86400; echo \$? >'$work/quit_code'; sleep 60"
tty=$(pane '#{pane_tty}')
wait_for 30 "raw keys" eval "stty -a -F '$tty' | grep -Eq '(^| )-icanon( |$)'"
tm send-keys -t quit "C-\\"
wait_for 10 "the end after Ctrl-\\" test -s "$work/quit_code"
[ "$(cat "$work/quit_code")" = 0 ] || fail "Ctrl-\\: exit code $(cat "$work/quit_code")"
tm kill-session -t quit

# --- 4. No picture, keys from the terminal. ------------------------------------------------
start none "'$fade' --display=none --speed=20 >'$work/none_out'; echo \$? >'$work/none_code'; stty -a >'$work/none_stty'; sleep 60"
tty=$(pane '#{pane_tty}')
raw() { stty -a -F "$tty" | grep -Eq '(^| )-icanon( |$)' && stty -a -F "$tty" | grep -Eq '(^| )-isig( |$)'; }
wait_for 30 "raw keys" raw
tm send-keys -t none x
wait_for 120 "the end of the run without a picture" test -s "$work/none_stty"
[ "$(cat "$work/none_code")" = 0 ] || fail "exit code $(cat "$work/none_code") without a picture"
[ -s "$work/none_out" ] && fail "unexpected standard output without a picture"
for mode in icanon echo isig; do
  grep -Eq "(^| )$mode( |$)" "$work/none_stty" || fail "$mode is off after a run without a picture"
done
tm kill-session -t none

# --- 5. TERM dumb or unset. --------------------------------------------------------------------
for term in dumb unset; do
  if [ "$term" = unset ]; then term_env="-u TERM"; else term_env="TERM=dumb"; fi
  start "$term" "env $term_env '$fade' --display=terminal 2>'$work/${term}_err'; echo \$? >'$work/${term}_code'; sleep 60"
  wait_for 20 "the refusal with TERM $term" test -s "$work/${term}_code"
  [ "$(cat "$work/${term}_code")" = 1 ] || fail "TERM $term: exit code $(cat "$work/${term}_code")"
  [ "$(wc -l <"$work/${term}_err")" -eq 1 ] || fail "TERM $term: $(cat "$work/${term}_err")"
  grep -q "TERM" "$work/${term}_err" || fail "TERM $term: no reason given: $(cat "$work/${term}_err")"
  tm kill-session -t "$term"
done
start auto "env -u TERM -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '$fade' --unpaced; echo \$? >'$work/auto_code'; sleep 60"
tty=$(pane '#{pane_tty}')
wait_for 30 "raw keys without TERM" raw
tm send-keys -t auto x
wait_for 60 "the end of the run without TERM" test -s "$work/auto_code"
[ "$(cat "$work/auto_code")" = 0 ] || fail "auto without TERM: exit code $(cat "$work/auto_code")"
pane_has 'nuttin but de 3l33t in us' && fail "auto without TERM drew the intro in the terminal"
echo ok
