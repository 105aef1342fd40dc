// The title card, which says what this is and how long it lasts, and the start gesture.
import { OnOutline, outline } from "./page_outline.js";
import { IsBrowsersKey } from "./page_keys.js";
import { Clock, run } from "./page_run.js";

const start_button = document.getElementById("start");
const screen = document.getElementById("screen");

let start_waiter = null;
const start_listeners = [];

// `listener()` hears of the start.
export function OnStart(listener) {
  start_listeners.push(listener);
}

// The program waits on the title card; `wake_up` goes on at the start gesture.
export function WaitForStart(wake_up) {
  run.ready = true;
  if (run.state === "running") wake_up();
  else start_waiter = wake_up;
}

// The start gesture, or a control used before it; the program's first run then shows.
export function Start() {
  if (run.state !== "title") return;
  run.state = "running";
  run.started_at_ms = performance.now();
  start_button.hidden = true;
  screen.focus();
  for (const listener of start_listeners) listener();
  if (start_waiter) start_waiter();
}
start_button.addEventListener("click", Start);
start_button.addEventListener("keydown", (event) => {
  if (IsBrowsersKey(event) || event.altKey) return;
  event.preventDefault();
  Start();
});

// The card has the focus, so that a key starts the intro; a browser lets no frame of another
// site take it.
if (window.self === window.top) start_button.focus();

OnOutline(() => {
  if (outline.length > 0) document.getElementById("card-length").textContent = Clock(outline.length);
});
