// A link to the moment shown, with the run's inputs, so that whoever opens it sees the same run:
// ?time-of-day= and ?key-at= as the program wrote them, and #t= for the moment.
import { outline } from "./page_outline.js";
import { player } from "./page_player.js";

const copy_button = document.getElementById("copy-link");
const link_field = document.getElementById("link");
const copy_note = document.getElementById("copy-note");

// The link to `seconds` of the run shown.
export function LinkToMoment(seconds) {
  const url = new URL(location.href);
  const query = new URLSearchParams();
  if (outline.time_of_day) query.set("time-of-day", outline.time_of_day);
  if (outline.key_at) query.set("key-at", outline.key_at);
  url.search = query.toString().replaceAll("%3A", ":");
  url.hash = `t=${Number(Math.max(0, seconds).toFixed(2))}`;
  return url.href;
}

// Where the browser refuses the clipboard, the link is shown to be copied by hand.
function ShowLink(link, why) {
  link_field.value = link;
  link_field.hidden = false;
  link_field.focus();
  link_field.select();
  copy_note.textContent = `${why} Copy the link from the field.`;
}

copy_button.addEventListener("click", () => {
  const link = LinkToMoment(player.position);
  if (!navigator.clipboard || !navigator.clipboard.writeText) {
    ShowLink(link, "This browser gives the page no clipboard.");
    return;
  }
  navigator.clipboard.writeText(link).then(
    () => {
      link_field.value = link;
      copy_note.textContent = "Link copied.";
    },
    () => ShowLink(link, "The browser refused the clipboard."),
  );
});
