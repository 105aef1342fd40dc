// The transcript: every text of the run with its moment, as the program computed them with the
// tracker that feeds the live region; each entry shows the run from there. Set as text, never
// as markup.
import { OnOutline, outline } from "./page_outline.js";
import { Seek } from "./page_player.js";
import { Clock } from "./page_run.js";

const list = document.getElementById("texts");

OnOutline(() => {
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
});
