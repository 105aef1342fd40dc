#!/usr/bin/env bash
# Signals while the program waits for input at the key prompt:
#  1. SIGTERM, SIGINT and SIGHUP end it through its normal termination, with exit code 0 and
#     nothing printed;
#  2. SIGHUP and SIGINT that the parent left ignored (nohup) stay ignored: the run goes on, and
#     a key lets it play to its end, writing the same sound as a run that was never signalled.
set -u
fade="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Waits until the process sleeps reading its input (read, poll or ppoll on x86-64).
wait_for_input_wait() {
  local number
  for _ in $(seq 1 400); do
    read -r number _ <"/proc/$1/syscall" 2>/dev/null || fail "the program ended before its prompt"
    case "$number" in 0 | 7 | 271) return 0 ;; esac
    sleep 0.05
  done
  fail "the program never waited for input"
}

# start ENV-OPTION: the program at its prompt, its input a pipe kept open and empty. A shell
# starts background jobs with SIGINT ignored: the option says what the signal does.
start() {
  rm -f "$dir/input"
  mkfifo "$dir/input"
  env "$@" "$fade" --display=none --unpaced --wav="$dir/run.wav" <"$dir/input" >"$dir/out" &
  pid=$!
  exec 3>"$dir/input"
  wait_for_input_wait "$pid"
}

for signal in TERM INT HUP; do
  start --default-signal="$signal"
  kill -"$signal" "$pid"
  wait "$pid"
  code=$?
  exec 3>&-
  [ "$code" -eq 0 ] || fail "SIG$signal: exit code $code, expected 0"
  [ -s "$dir/out" ] && fail "SIG$signal: unexpected standard output: $(od -c "$dir/out" | head)"
done

printf x | "$fade" --display=none --unpaced --wav="$dir/keyed.wav" >/dev/null ||
  fail "the run with a key failed"
for signal in HUP INT; do
  start --ignore-signal="$signal"
  kill -"$signal" "$pid"
  printf x >&3
  exec 3>&-
  wait "$pid"
  code=$?
  [ "$code" -eq 0 ] || fail "ignored SIG$signal: exit code $code, expected 0"
  cmp -s "$dir/keyed.wav" "$dir/run.wav" || fail "ignored SIG$signal ended the run"
done
echo ok
