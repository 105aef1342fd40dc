// The title card, the start gesture and the end of the run.
(function (page) {
  "use strict";

  const start_button = page.$("start");
  const screen = page.$("screen");

  let start_waiter = null;
  page.WaitForStart = (wake_up) => {
    page.ready = true;
    if (page.state === "running") wake_up();
    else start_waiter = wake_up;
  };
  function Start() {
    if (page.state !== "title") return;
    page.state = "running";
    page.started_at = performance.now();
    start_button.hidden = true;
    screen.focus();
    page.StartSound();
    if (start_waiter) start_waiter();
  }
  start_button.addEventListener("click", Start);
  start_button.addEventListener("keydown", (event) => {
    if (page.IsBrowsersKey(event) || event.altKey) return;
    event.preventDefault();
    Start();
  });

  page.Finished = (exit_code) => {
    page.state = "ended";
    page.exit_code = exit_code;
    // The last picture stays; the sound has played out.
    page.EndSound();
  };
})(FadePage);
