// The player: play and pause, the timeline with the scenes, seeking, a new run, and the
// system's media controls. A seek asks the program for the run at a moment; it ends the run it
// shows through its normal termination and computes the run from its start to that moment.
import { OnOutline, outline, SceneAt } from "./page_outline.js";
import { Clock, Note, run } from "./page_run.js";
import { EndSound, RestartSound } from "./page_sound.js";
import { OnStart, Start } from "./page_start.js";
import { SetPaused, Wake } from "./page_time.js";

// The arrow keys on the timeline move by this much.
const kArrowStepSeconds = 5;
// Page Down goes to the start of the scene the position is in, unless it is this close to it.
const kSceneStartSlackSeconds = 1;

// The player's states, and where each may go.
const kNextStates = {
  card: ["playing"], // the title card, before the start
  playing: ["paused", "ended"],
  paused: ["playing", "ended"], // the page's time stands still
  ended: ["playing", "paused"], // the run is over; the last picture stays
};

// What a reader (or a test) may watch.
export const player = {
  state: "card",
  position: 0, // seconds shown on the timeline
};

const play_button = document.getElementById("play");
const timeline = document.getElementById("timeline");
const played_bar = document.getElementById("played");
const marks = document.getElementById("marks");
const elapsed = document.getElementById("elapsed");
const total = document.getElementById("total");
const scene_list = document.getElementById("scenes");

// The program's requests (page_requests.h), once it is there.
let requests = null;
let request_waiter = null;
let dragging = false;
let asked_ms = null; // when the last seek or restart was asked for
let pause_wanted = false; // a run ended while paused is paused again at a seek

function Enter(state) {
  if (state === player.state) return;
  if (!kNextStates[player.state].includes(state)) {
    throw new Error(`the player cannot go from ${player.state} to ${state}`);
  }
  player.state = state;
  const playing = state === "playing";
  play_button.textContent = playing ? "Pause" : "Play";
  SetPaused(state === "paused");
  if ("mediaSession" in navigator) navigator.mediaSession.playbackState = playing ? "playing" : "paused";
}

export function UseRequests(program_requests) {
  requests = program_requests;
}

// The program sleeps after a run's end until the page asks for a moment or a new run.
export function WaitForRequest(wake_up) {
  request_waiter = wake_up;
}

function Asked() {
  asked_ms = performance.now();
  const waiter = request_waiter;
  request_waiter = null;
  if (waiter) waiter();
  else Wake();
}

// Shows the run from `seconds` on (within its length): playing on from there, or paused still.
export function Seek(seconds) {
  if (!requests || !Number.isFinite(seconds)) return;
  const at = Math.min(Math.max(0, seconds), outline.length);
  if (!requests.seek(at)) return;
  ShowPosition(at);
  if (player.state === "card") {
    Start();
    return;
  }
  if (player.state === "ended") Enter(pause_wanted ? "paused" : "playing");
  Asked();
}

// A new run from the start: the link's inputs, else a fresh time of day and no key yet.
export function Restart() {
  if (!requests) return;
  requests.restart();
  ShowPosition(0);
  if (player.state === "card") {
    Start();
    return;
  }
  pause_wanted = false;
  Asked();
  Enter("playing");
}

export function Play() {
  pause_wanted = false;
  if (player.state === "card") {
    Start();
  } else if (player.state === "ended") {
    Seek(0);
  } else {
    Enter("playing");
  }
}

export function Pause() {
  if (player.state !== "playing") return;
  pause_wanted = true;
  Enter("paused");
}

OnStart(() => Enter("playing"));

// ---- What the program tells: a run shown afresh, each refresh's moment, the end.
export function RunStarts(start_seconds) {
  run.state = "running";
  ++run.runs_shown;
  // The new run's first picture tells how long the seek took.
  run.seek_asked_ms = asked_ms;
  run.seek_picture_ms = null;
  asked_ms = null;
  RestartSound();
  if (!dragging) ShowPosition(start_seconds);
}

// Paused, the timeline stays where it was asked to be: the machine has run on only as far as
// the sound the device holds.
// Until its key comes, the run waits at the prompt, and so does its timeline: the outline's run
// has the key there, and nothing on the page needs drawing while the intro waits.
function ShownMoment(seconds) {
  if (outline.key_at !== "") return seconds;
  const prompt = outline.scenes.find((scene) => scene.name === "key prompt");
  return prompt && seconds > prompt.at ? prompt.at : seconds;
}

export function Moved(seconds) {
  run.machine_seconds = seconds;
  if (!dragging && player.state === "playing") ShowPosition(ShownMoment(seconds));
}

export function Finished(exit_code) {
  run.state = "ended";
  run.exit_code = exit_code;
  // The last picture stays; the sound has played out.
  EndSound();
  if (player.state !== "card") Enter("ended");
}

// ---- The timeline. The bar moves in steps of a fifth of a percent, so that a page waiting at
// the prompt does not draw it anew at every refresh.
const kBarSteps = 500;
let shown_second = -1;
let shown_step = -1;

function ShowPosition(seconds) {
  player.position = seconds;
  const step = Math.round(Math.min(1, seconds / (outline.length || 1)) * kBarSteps);
  if (step !== shown_step) {
    shown_step = step;
    played_bar.style.width = `${(step / kBarSteps) * 100}%`;
  }
  // The text and the media controls change once a second.
  const second = Math.floor(seconds);
  if (second === shown_second) return;
  shown_second = second;
  DescribePosition();
}

function DescribePosition() {
  const seconds = player.position;
  const scene = SceneAt(seconds);
  elapsed.textContent = Clock(seconds);
  total.textContent = Clock(outline.length);
  timeline.setAttribute("aria-valuemax", String(Math.floor(outline.length)));
  timeline.setAttribute("aria-valuenow", String(Math.floor(seconds)));
  timeline.setAttribute("aria-valuetext",
                        `${Clock(seconds)} of ${Clock(outline.length)}${scene ? `, ${scene.name}` : ""}`);
  if ("mediaSession" in navigator && outline.length > 0) {
    try {
      navigator.mediaSession.setPositionState({
        duration: outline.length, playbackRate: 1, position: Math.min(seconds, outline.length),
      });
    } catch (error) {
      Note(`The system's media controls cannot show the position (${error.message}).`);
    }
  }
}

OnOutline(() => {
  marks.replaceChildren();
  scene_list.replaceChildren();
  for (const scene of outline.scenes) {
    const mark = document.createElement("span");
    mark.className = "mark";
    mark.style.left = `${(scene.at / (outline.length || 1)) * 100}%`;
    marks.append(mark);
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    const name = document.createElement("span");
    name.className = "scene-name";
    name.textContent = scene.name;
    const at = document.createElement("span");
    at.className = "at";
    at.textContent = Clock(scene.at);
    button.append(name, " ", at);
    button.addEventListener("click", () => Seek(scene.at));
    item.append(button);
    scene_list.append(item);
  }
  shown_second = -1;
  shown_step = -1;
  ShowPosition(player.position);
});

function SecondsAtPointer(event) {
  const box = timeline.getBoundingClientRect();
  const fraction = Math.min(1, Math.max(0, (event.clientX - box.left) / (box.width || 1)));
  return fraction * outline.length;
}

timeline.addEventListener("pointerdown", (event) => {
  if (event.button !== 0) return;
  dragging = true;
  timeline.setPointerCapture(event.pointerId);
  timeline.focus();
  Seek(SecondsAtPointer(event));
});
timeline.addEventListener("pointermove", (event) => {
  if (dragging) Seek(SecondsAtPointer(event));
});
for (const type of ["pointerup", "pointercancel"]) {
  timeline.addEventListener(type, () => {
    dragging = false;
  });
}

// The scene start before the position (that of its own scene unless it has just begun), or
// after it.
function SceneStart(direction) {
  const here = player.position;
  if (direction > 0) {
    const next = outline.scenes.find((scene) => scene.at > here + 0.001);
    return next ? next.at : outline.length;
  }
  const before = outline.scenes.filter((scene) => scene.at < here - kSceneStartSlackSeconds);
  return before.length ? before[before.length - 1].at : 0;
}

timeline.addEventListener("keydown", (event) => {
  const moves = {
    ArrowLeft: () => player.position - kArrowStepSeconds,
    ArrowDown: () => player.position - kArrowStepSeconds,
    ArrowRight: () => player.position + kArrowStepSeconds,
    ArrowUp: () => player.position + kArrowStepSeconds,
    PageUp: () => SceneStart(1),
    PageDown: () => SceneStart(-1),
    Home: () => 0,
    End: () => outline.length,
  };
  if (!(event.key in moves) || event.altKey || event.ctrlKey || event.metaKey) return;
  event.preventDefault();
  Seek(moves[event.key]());
});

play_button.addEventListener("click", () => (player.state === "playing" ? Pause() : Play()));
document.getElementById("restart").addEventListener("click", Restart);

// ---- The system's media controls and hardware keys.
if ("mediaSession" in navigator) {
  const session = navigator.mediaSession;
  if (typeof MediaMetadata === "function") {
    session.metadata = new MediaMetadata({ title: "Vortexa #6", artist: "fade", album: "A PC intro of the 1990s" });
  }
  const actions = {
    play: () => Play(),
    pause: () => Pause(),
    seekto: (details) => Seek(details.seekTime),
    seekforward: (details) => Seek(player.position + (details.seekOffset || kArrowStepSeconds)),
    seekbackward: (details) => Seek(player.position - (details.seekOffset || kArrowStepSeconds)),
  };
  for (const [action, handler] of Object.entries(actions)) {
    try {
      session.setActionHandler(action, handler);
    } catch {
      // This browser has no such action; the page's own controls still do it.
    }
  }
}
