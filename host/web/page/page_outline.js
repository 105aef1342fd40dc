// The run as a timeline, as the program computed it ahead: where each scene starts, every text
// with the moment it becomes readable, the length; and the run's inputs as a link gives them.
// Whoever shows them hears of each change.

export const outline = {
  scenes: [], // { name, at } in the order they come, `at` in seconds
  texts: null, // { text, at }, once the transcript was asked for; null since the inputs changed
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
  coming = [];
}
export function OutlineScene(name, at) {
  coming.push({ name, at });
}
export function OutlineEnd(length) {
  Object.assign(outline, { scenes: coming, length });
  coming = null;
  Tell();
}

// The run's inputs; its transcript is another run's from now on.
export function RunInputs(time_of_day, key_at) {
  Object.assign(outline, { time_of_day, key_at, texts: null });
  Tell();
}

let coming_texts = null;
export function TranscriptBegin() {
  coming_texts = [];
}
export function TranscriptText(text, at) {
  coming_texts.push({ text, at });
}
export function TranscriptEnd() {
  outline.texts = coming_texts;
  coming_texts = null;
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
