// The page's time, which stands still while the page is hidden or the viewer has paused it, and
// the program's sleep on it. A page whose time stands still is a paused machine: the program
// sleeps on and its sound device stops with it.

let stopped_since = null;
let stopped_total = 0;
let paused = false;
const stop_listeners = [];

// The program's sleep: until a time of the page, or until something wakes it.
let sleeper = null;
let sleep_until = 0;
let sleep_timer = null;

// Milliseconds of the page's time.
export function Now() {
  return (stopped_since !== null ? stopped_since : performance.now()) - stopped_total;
}

// Whether the page's time stands still.
export function Stopped() {
  return stopped_since !== null;
}

// `listener(stopped)` hears each time the page's time stops or goes on.
export function OnStoppedChange(listener) {
  stop_listeners.push(listener);
}

function Follow() {
  const stop = document.hidden || paused;
  if (stop === Stopped()) return;
  if (stop) {
    stopped_since = performance.now();
    clearTimeout(sleep_timer); // going on wakes the sleep
  } else {
    stopped_total += performance.now() - stopped_since;
    stopped_since = null;
  }
  for (const listener of stop_listeners) listener(stop);
  if (!stop) ArmSleepTimer();
}

// The viewer's pause: the page's time stands still as while it is hidden.
export function SetPaused(pause) {
  paused = pause;
  Follow();
}

document.addEventListener("visibilitychange", Follow);
Follow();

export function Wake() {
  clearTimeout(sleep_timer);
  const wake_up = sleeper;
  sleeper = null;
  if (wake_up) wake_up();
}

function ArmSleepTimer() {
  clearTimeout(sleep_timer);
  if (Stopped() || !sleeper) return; // going on wakes it
  sleep_timer = setTimeout(() => {
    if (!Stopped() && Now() >= sleep_until) Wake();
    else ArmSleepTimer();
  }, Math.max(0, sleep_until - Now()));
}

export function Sleep(until_ms, wake_up) {
  sleeper = wake_up;
  sleep_until = until_ms;
  ArmSleepTimer();
}

// The local time of day by the browser's clock: hour, minute, second, hundredth.
export function TimeOfDay() {
  const now = new Date();
  return [now.getHours(), now.getMinutes(), now.getSeconds(), Math.floor(now.getMilliseconds() / 10)];
}
