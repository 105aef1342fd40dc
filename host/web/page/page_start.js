// The title card, the start gesture and the end of the run.
import { IsBrowsersKey } from "./page_keys.js";
import { run } from "./page_run.js";
import { EndSound, StartSound } from "./page_sound.js";

const start_button = document.getElementById("start");
const screen = document.getElementById("screen");

let start_waiter = null;

// The program waits on the title card; `wake_up` goes on at the start gesture.
export function WaitForStart(wake_up) {
  run.ready = true;
  if (run.state === "running") wake_up();
  else start_waiter = wake_up;
}

function Start() {
  if (run.state !== "title") return;
  run.state = "running";
  run.started_at_ms = performance.now();
  start_button.hidden = true;
  screen.focus();
  StartSound();
  if (start_waiter) start_waiter();
}
start_button.addEventListener("click", Start);
start_button.addEventListener("keydown", (event) => {
  if (IsBrowsersKey(event) || event.altKey) return;
  event.preventDefault();
  Start();
});

export function Finished(exit_code) {
  run.state = "ended";
  run.exit_code = exit_code;
  // The last picture stays; the sound has played out.
  EndSound();
}
