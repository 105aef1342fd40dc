#!/usr/bin/env bash
# Signals while the program waits for input at the key prompt:
#  1. SIGTERM, SIGINT and SIGHUP end it through its normal termination, with exit code 0 and
#     nothing printed;
#  2. SIGHUP and SIGINT that the parent left ignored (nohup) stay ignored: the run goes on, and
#     a key lets it play to its end, writing the same sound as a run that was never signalled;
#  3. SIGTERM while a write to standard output blocks (a full pipe nobody reads): the run ends
#     all the same, with exit code 0.
set -u
fade="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# wait_in PID WHAT NUMBER...: waits until the process sleeps in one of the system calls (x86-64
# numbers).
wait_in() {
  local pid="$1" what="$2" number
  shift 2
  for _ in $(seq 1 400); do
    read -r number _ <"/proc/$pid/syscall" 2>/dev/null || fail "the program ended before $what"
    for wanted in "$@"; do [ "$number" = "$wanted" ] && return 0; done
    sleep 0.05
  done
  fail "the program never came to $what"
}
# Waits until the process sleeps reading its input (read, poll or ppoll).
wait_for_input_wait() { wait_in "$1" "its prompt" 0 7 271; }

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
mkfifo "$dir/full"
exec 4<>"$dir/full"
# Fills the pipe until it takes nothing more.
dd if=/dev/zero of=/dev/fd/4 bs=4096 count=64 oflag=nonblock 2>/dev/null
NO87=hello "$fade" --display=none --unpaced </dev/null >&4 &
pid=$!
wait_in "$pid" "the write" 1
kill -TERM "$pid"
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "SIGTERM did not end a blocked write"; }
wait "$pid"
code=$?
exec 4>&-
[ "$code" -eq 0 ] || fail "SIGTERM in a blocked write: exit code $code, expected 0"
echo ok
