// The intro's texts as they become readable, for screen readers: each a paragraph of its own in
// the polite live region, so that two that come together are both read. Only the last few are
// kept. The text is set as text, never as markup.

const kCaptionsKept = 4;
const region = document.getElementById("captions");

export function Caption(text) {
  const line = document.createElement("p");
  line.textContent = text;
  region.append(line);
  while (region.childElementCount > kCaptionsKept) region.firstElementChild.remove();
}
