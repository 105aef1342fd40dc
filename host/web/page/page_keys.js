// Keys: physical keys typed on the canvas, looked up in the PC's key table; a tap or a click on
// the picture is the space bar.
import { ToggleFullscreen } from "./page_picture.js";
import { run } from "./page_run.js";
import { Activity } from "./page_sound.js";
import { Wake } from "./page_time.js";

const kKeyQueueLength = 64;
const screen = document.getElementById("screen");

// KeyboardEvent.code to the key's set-1 code, from the program (DomKeyTable).
let key_table = new Map();
const keys = [];

// `text` is the program's table: "code:set1" pairs joined by ';'.
export function SetKeyTable(text) {
  key_table = new Map(
    text.split(";").map((pair) => {
      const [code, set1] = pair.split(":");
      return [code, Number(set1)];
    }),
  );
}

// The next key as its set-1 code | modifiers << 16, or -1.
export function TakeKey() {
  return keys.length ? keys.shift() : -1;
}

function QueueKey(word) {
  if (run.state !== "running" || keys.length >= kKeyQueueLength) return;
  keys.push(word);
  Activity();
  Wake(); // a wait for input ends at once
}

// Leaving the canvas (Tab), reloading, the browser's full screen and tools, and every shortcut
// with Ctrl or the system key stay the browser's.
export function IsBrowsersKey(event) {
  return event.ctrlKey || event.metaKey || ["Tab", "F5", "F11", "F12"].includes(event.code);
}

function Modifiers(event) {
  return (
    (event.shiftKey ? 1 : 0) |
    (event.ctrlKey ? 2 : 0) |
    (event.altKey ? 4 : 0) |
    (event.getModifierState("CapsLock") ? 8 : 0) |
    (event.getModifierState("NumLock") ? 16 : 0)
  );
}

screen.addEventListener("keydown", (event) => {
  if (event.altKey && (event.code === "Enter" || event.code === "NumpadEnter")) {
    event.preventDefault();
    if (!event.repeat) ToggleFullscreen();
    return;
  }
  if (IsBrowsersKey(event) || !key_table.has(event.code)) return;
  event.preventDefault();
  QueueKey(key_table.get(event.code) | (Modifiers(event) << 16));
});

// A tap or a click on the picture is the space bar, so a phone gets past the key prompt.
screen.addEventListener("pointerdown", (event) => {
  if (event.button !== 0 || !key_table.has("Space")) return;
  screen.focus();
  QueueKey(key_table.get("Space"));
});
