// The run as a timeline, as the program computed it ahead: where each scene starts, every text
// with the moment it becomes readable, the length; and the run's inputs as a link gives them.
// Whoever shows them hears of each change.

export const outline = {
  scenes: [], // { name, at } in the order they come, `at` in seconds
  texts: [], // { text, at }
  length: 0, // seconds
  time_of_day: "", // HH:MM:SS.cc
  key_at: "", // seconds, written so that the key's cycle reads back exactly; "" for none yet
};

const listeners = [];
let coming = null;

// `listener()` hears of each new outline and of new inputs.
export function OnOutline(listener) {
  listeners.push(listener);
}

function Tell() {
  for (const listener of listeners) listener();
}

export function OutlineBegin() {
  coming = { scenes: [], texts: [] };
}
export function OutlineScene(name, at) {
  coming.scenes.push({ name, at });
}
export function OutlineText(text, at) {
  coming.texts.push({ text, at });
}
export function OutlineEnd(length) {
  Object.assign(outline, coming, { length });
  coming = null;
  Tell();
}

export function RunInputs(time_of_day, key_at) {
  Object.assign(outline, { time_of_day, key_at });
  Tell();
}

// The scene a moment lies in (the last one started by then), or null before the first.
export function SceneAt(seconds) {
  let scene = null;
  for (const candidate of outline.scenes) {
    if (candidate.at <= seconds) scene = candidate;
  }
  return scene;
}
