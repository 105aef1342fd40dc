// The page around the program, in the files built into fade.js ahead of it (in this order):
// page.js (what the page shows of the run, its time and sleep, what only tests set),
// page_picture.js, page_keys.js, page_speaker.js, page_sound.js and page_start.js. The program
// reaches them through page_imports.js; they share the one object FadePage.
var FadePage = (function () {
  "use strict";

  const params = new URLSearchParams(location.search);

  // What a test or a curious reader can watch from outside.
  const page = {
    state: "title", // then "running", "ended"
    ready: false, // the program waits for the start gesture
    machine_cycles: 0,
    frames_shown: 0,
    first_picture_ms: null,
    sound: "none", // or "worklet", "buffer sources": what plays the sound
    samples_handed: 0,
    sound_hash: 0x811c9dc5, // FNV-1a over the samples' little-endian bytes
    exit_code: null,
    unheard_at_end: null, // samples the program made that were not played out by its end
    params,
    $: (id) => document.getElementById(id),
  };

  // ---- The page's time: it stands still while the page is hidden.
  let hidden_since = document.hidden ? performance.now() : null;
  let hidden_total = 0;
  page.Now = () => (hidden_since !== null ? hidden_since : performance.now()) - hidden_total;
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      if (hidden_since === null) hidden_since = performance.now();
    } else {
      if (hidden_since !== null) hidden_total += performance.now() - hidden_since;
      hidden_since = null;
    }
  });

  // The program's sleep: until a time of the page, or until something wakes it.
  let sleeper = null;
  let sleep_until = 0;
  let sleep_timer = null;
  page.Wake = () => {
    clearTimeout(sleep_timer);
    const wake_up = sleeper;
    sleeper = null;
    if (wake_up) wake_up();
  };
  function ArmSleepTimer() {
    clearTimeout(sleep_timer);
    if (document.hidden) return; // the return to the page wakes it
    sleep_timer = setTimeout(() => {
      if (!document.hidden && page.Now() >= sleep_until) page.Wake();
      else ArmSleepTimer();
    }, Math.max(0, sleep_until - page.Now()));
  }
  page.Sleep = (until_ms, wake_up) => {
    sleeper = wake_up;
    sleep_until = until_ms;
    ArmSleepTimer();
  };

  // ---- What only tests set: a fixed time of day ("12:00:00.00") and a key at a machine time.
  const fixed_time = /^(\d\d):(\d\d):(\d\d)\.(\d\d)$/.exec(params.get("time") || "");
  page.TimeOfDay = () => {
    if (fixed_time) return fixed_time.slice(1).map(Number);
    const now = new Date();
    return [now.getHours(), now.getMinutes(), now.getSeconds(), Math.floor(now.getMilliseconds() / 10)];
  };
  const key_at = Number(params.get("key-at"));
  page.key_at_seconds = params.has("key-at") && key_at >= 0 ? key_at : -1;

  // The intro's texts as they become readable, for screen readers: each a paragraph of its own
  // in the polite live region, so that two that come together are both read. Only the last few
  // are kept. The text is set as text, never as markup.
  const kCaptionsKept = 4;
  page.Caption = (text) => {
    const region = page.$("captions");
    const line = document.createElement("p");
    line.textContent = text;
    region.append(line);
    while (region.childElementCount > kCaptionsKept) region.firstElementChild.remove();
  };

  Module["print"] = (text) => console.log(text);
  Module["onAbort"] = () => {
    page.$("status").textContent = "The intro stopped with an error.";
  };

  return page;
})();
