// The run as the page sees it, which anyone may watch from outside (the page's tests import this
// module to read it), and the status line that tells the reader what the page could not do.

export const run = {
  state: "title", // then "running", "ended"
  ready: false, // the program waits on the title card for the start gesture
  machine_cycles: 0, // at the last display refresh
  started_at_ms: null, // the start gesture, in performance.now()'s time
  first_picture_ms: null, // after the start gesture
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
