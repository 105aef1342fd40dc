// The run as the page sees it, which anyone may watch from outside (the page's tests import this
// module to read it), and the status line that tells the reader what the page could not do.

export const run = {
  state: "title", // then "running", "ended"; "running" again at each run shown afresh
  ready: false, // the program waits on the title card for the start gesture
  machine_cycles: 0, // at the last display refresh
  machine_seconds: 0, // the same moment in seconds
  started_at_ms: null, // the start gesture, in performance.now()'s time
  first_picture_ms: null, // after the start gesture
  runs_shown: 0, // runs shown so far: the first, then one for each seek or restart
  seek_asked_ms: null, // the last seek or restart asked for, in performance.now()'s time
  seek_picture_ms: null, // from then to its first picture
  exit_code: null,
};

const notes = [];

// A short note in the status line, after those already there.
export function Note(text) {
  if (notes.includes(text)) return;
  notes.push(text);
  document.getElementById("status").textContent = notes.join(" ");
}

// A promise's failure the page can go on without, said in the status line: what was tried, and
// why it failed.
export function NoteFailure(what) {
  return (error) => Note(`${what} (${error instanceof Error ? error.message : String(error)}).`);
}

// A moment as the page writes it: M:SS.
export function Clock(seconds) {
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}
