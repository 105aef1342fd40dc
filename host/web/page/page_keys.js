// Keys: physical keys typed on the canvas, looked up in the PC's key table; a tap or a click on
// the picture is the space bar.
(function (page) {
  "use strict";

  const kSpaceBarSet1 = 0x39;
  const kKeyQueueLength = 64;
  const screen = page.$("screen");

  // ---- Keys: only while the canvas has focus, and never the browser's own.
  let key_table = new Map();
  const keys = [];
  page.SetKeyTable = (text) => {
    key_table = new Map(
      text.split(";").map((pair) => {
        const [code, set1] = pair.split(":");
        return [code, Number(set1)];
      }),
    );
  };
  page.TakeKey = () => (keys.length ? keys.shift() : -1);
  function QueueKey(word) {
    if (page.state !== "running" || keys.length >= kKeyQueueLength) return;
    keys.push(word);
    page.Activity();
    page.Wake(); // a wait for input ends at once
  }
  // Leaving the canvas (Tab), reloading, the browser's full screen and tools, and every
  // shortcut with Ctrl or the system key stay the browser's.
  function IsBrowsersKey(event) {
    return event.ctrlKey || event.metaKey || ["Tab", "F5", "F11", "F12"].includes(event.code);
  }
  page.IsBrowsersKey = IsBrowsersKey;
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
      if (!event.repeat) page.ToggleFullscreen();
      return;
    }
    if (IsBrowsersKey(event) || !key_table.has(event.code)) return;
    event.preventDefault();
    QueueKey(key_table.get(event.code) | (Modifiers(event) << 16));
  });
  // A tap or a click on the picture is the space bar, so a phone gets past the key prompt.
  screen.addEventListener("pointerdown", (event) => {
    if (event.button !== 0) return;
    screen.focus();
    QueueKey(kSpaceBarSet1);
  });

})(FadePage);
