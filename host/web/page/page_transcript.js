// The transcript: every text of the run with its moment, as the program computed them with the
// tracker that feeds the live region (a whole run, so only once it is opened, and again when the
// run's inputs change); each entry shows the run from there. Set as text, never as markup.
import { OnOutline, outline } from "./page_outline.js";
import { Seek } from "./page_player.js";
import { Clock } from "./page_run.js";

const disclosure = document.getElementById("transcript");
const list = document.getElementById("texts");
let ask_program = null;
let shown_texts = null;

// The program's request for the transcript, once it is there.
export function UseTranscript(ask) {
  ask_program = ask;
  Follow();
}

function Follow() {
  if (!disclosure.open || !ask_program) return;
  if (outline.texts === null) {
    ask_program();
    return;
  }
  if (outline.texts === shown_texts) return;
  shown_texts = outline.texts;
  list.replaceChildren();
  for (const entry of outline.texts) {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    const at = document.createElement("span");
    at.className = "at";
    at.textContent = Clock(entry.at);
    const text = document.createElement("span");
    text.textContent = entry.text;
    button.append(at, " ", text);
    button.addEventListener("click", () => Seek(entry.at));
    item.append(button);
    list.append(item);
  }
}

disclosure.addEventListener("toggle", Follow);
OnOutline(Follow);
