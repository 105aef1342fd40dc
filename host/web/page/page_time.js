// The page's time, which stands still while the page is hidden, and the program's sleep on it.

let hidden_since = document.hidden ? performance.now() : null;
let hidden_total = 0;

// Milliseconds of the page's time.
export function Now() {
  return (hidden_since !== null ? hidden_since : performance.now()) - hidden_total;
}

document.addEventListener("visibilitychange", () => {
  if (document.hidden) {
    if (hidden_since === null) hidden_since = performance.now();
  } else {
    if (hidden_since !== null) hidden_total += performance.now() - hidden_since;
    hidden_since = null;
  }
});

// The program's sleep: until a time of the page, or until something wakes it.
let sleeper = null;
let sleep_until = 0;
let sleep_timer = null;

export function Wake() {
  clearTimeout(sleep_timer);
  const wake_up = sleeper;
  sleeper = null;
  if (wake_up) wake_up();
}

function ArmSleepTimer() {
  clearTimeout(sleep_timer);
  if (document.hidden) return; // the return to the page wakes it
  sleep_timer = setTimeout(() => {
    if (!document.hidden && Now() >= sleep_until) Wake();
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
