// The sound device, and with it the clock of the run.
//
// While Web Audio plays (page_speaker.js), its device is the clock: it takes the program's
// samples block by block and reports every call_samples how many it has taken. Where it does not
// play (before it has opened, where it cannot, while it rests) a stand-in takes the samples at
// the page's time instead. It rests after kRestAfterMs with no picture change, no sound and no
// key: Web Audio is suspended and the program is woken only every kRestCallMs, so that a page
// waiting at the key prompt costs close to nothing. A key, a picture or a sound ends the rest.
import { Note, NoteFailure } from "./page_run.js";
import { kRenderQuantumSamples, OpenWebAudio } from "./page_speaker.js";
import { Now, OnStoppedChange, Stopped, Wake } from "./page_time.js";

// Web Audio opens after the first picture, or after this long at the latest.
const kOpenSoundLatestMs = 250;
// A second with no picture change, sound or key, and the page rests.
const kRestAfterMs = 1000;
// Well within the time after which the pacer takes a silent device for a stopped one.
const kRestCallMs = 200;

// The device's states, and where each may go. In the first five the stand-in is the clock;
// in "playing" and "draining" Web Audio is.
const kNextStates = {
  closed: ["waiting"], // before the run
  waiting: ["opening", "ended"], // the run has started; Web Audio opens after the first picture
  opening: ["playing", "resting", "stand-in", "ended"], // Web Audio is on its way
  resting: ["waking", "ended"], // Web Audio is suspended
  waking: ["playing", "resting", "ended"], // Web Audio is asked to play again
  "stand-in": ["ended"], // no Web Audio: the stand-in for good, silently
  playing: ["draining", "ended"],
  draining: ["playing", "resting", "ended"], // Web Audio plays out what it holds, then rests
  ended: ["resting", "stand-in"], // the run is over; a moment or a new run is shown again
};
// While Web Audio is on its way the stand-in holds a sound back, for at most as long as the
// desktop waits for a sound card before it counts as stopped, so that no tone is lost to it.
const kHoldingStates = ["waiting", "opening", "waking"];

// What a reader (or a test) may watch: the state, what plays the sound and how often the device
// has come for samples.
export const sound = {
  state: "closed",
  kind: "none", // or "worklet", "buffer sources"
  calls: 0,
};

// The program's facts (page_exports.h), set before it runs.
const format = { sample_rate: 0, call_samples: 0, stall_ms: 0, default_volume: 0 };

const device = {
  context: null,
  gain: null,
  send: null, // hands samples to Web Audio while it plays
  flush: null, // drops what Web Audio holds, for a run shown afresh
  asked_at_ms: 0, // when Web Audio was asked to play, in a holding state
  written: 0, // every sample the program has handed over
  sent: 0, // of those, the ones Web Audio got
  taken: 0, // of those, the ones it has taken (its last report)
  skipped: 0, // samples the stand-in took: played = taken + skipped while Web Audio plays
  held: 0, // samples taken but not heard yet, at the last report
  reported_at_ms: 0,
  stand_in_from: 0, // the stand-in's start: the sample it started at, and the page's time
  stand_in_at_ms: 0,
  unsent: [], // what the program handed over while Web Audio was not taking
  first_sound: Infinity, // the first unsent sample that is not silence
  volume: 0,
  muted: false,
};
let last_activity_ms = 0;
let call_timer = null;

function Enter(state) {
  if (!kNextStates[sound.state].includes(state)) {
    throw new Error(`the sound device cannot go from ${sound.state} to ${state}`);
  }
  sound.state = state;
}
function WebAudioIsClock() {
  return sound.state === "playing" || sound.state === "draining";
}

// The program's facts: its sample rate, the samples between two of the device's reports, how
// long a silent device may take, and the default loudness.
export function SetSoundFormat(facts) {
  Object.assign(format, facts);
  device.volume = format.default_volume;
  document.getElementById("volume").value = String(format.default_volume);
}

function Idle() {
  return Now() - last_activity_ms >= kRestAfterMs;
}

// The samples the device has played, counted among all the program has handed over.
function Played() {
  if (WebAudioIsClock()) return device.taken + device.skipped;
  const elapsed = Math.floor(((Now() - device.stand_in_at_ms) * format.sample_rate) / 1000);
  // The stand-in plays no sound while Web Audio is on its way; one that does not come in time
  // is given up, and the intro goes on silently.
  const holding = kHoldingStates.includes(sound.state) && Now() - device.asked_at_ms < format.stall_ms;
  const limit = holding ? Math.min(device.written, device.first_sound) : device.written;
  return Math.max(device.stand_in_from, Math.min(device.stand_in_from + elapsed, limit));
}

// Of the samples played, those not heard yet: what Web Audio held at its last report, less what
// it has played out since.
function Held() {
  if (!WebAudioIsClock()) return 0;
  const since = ((Now() - device.reported_at_ms) * format.sample_rate) / 1000;
  return Math.max(0, Math.round(device.held - since));
}

export function AudioPlayed() {
  return Played();
}
export function AudioCalls() {
  return sound.calls;
}
export function AudioHeld() {
  return Held();
}

// The stand-in's calls: at the device's pace while the page is busy, rarely while it rests.
function ArmStandInCall() {
  clearTimeout(call_timer);
  if (WebAudioIsClock() || Stopped() || sound.state === "ended") return;
  const delay = Idle() ? kRestCallMs : (format.call_samples * 1000) / format.sample_rate;
  call_timer = setTimeout(() => {
    ++sound.calls;
    Wake();
    ArmStandInCall();
  }, delay);
}

// The stand-in takes over where Web Audio has got to (all it was sent, or nothing).
function StartStandIn() {
  device.stand_in_from = device.taken + device.skipped;
  device.stand_in_at_ms = Now();
  device.held = 0;
  ArmStandInCall();
}

function Latency() {
  return (device.context.baseLatency || 0) + (device.context.outputLatency || 0);
}

function Suspend() {
  device.context.suspend().catch(NoteFailure("The sound could not pause"));
}

// Web Audio plays (again), from where the stand-in has got to, or, draining, from what it was
// sent.
function Play() {
  if (!["opening", "waking", "draining"].includes(sound.state)) return;
  if (Stopped()) {
    // The return to the page brings it back (a sound still waiting asks again).
    if (sound.state !== "draining") {
      Suspend();
      Enter("resting");
    }
    return;
  }
  let from;
  if (sound.state === "draining") {
    from = device.sent + device.skipped; // it still holds what it was sent
  } else {
    const played = Played();
    device.held = kRenderQuantumSamples + Math.round(Latency() * format.sample_rate);
    device.reported_at_ms = Now();
    // What would be heard by now had it been playing is left out, up to the first sound, so
    // that the picture goes on without a halt. (It has taken all it was sent.)
    from = Math.max(played, Math.min(played + device.held, device.first_sound, device.written));
    device.skipped = from - device.taken;
  }
  Enter("playing");
  clearTimeout(call_timer);
  for (const chunk of device.unsent) {
    const start = Math.max(0, from - chunk.at);
    if (start < chunk.samples.length) Send(chunk.samples.subarray(start));
  }
  device.unsent = [];
  device.first_sound = Infinity;
}

function Send(samples) {
  device.sent += samples.length;
  device.send(samples.slice());
}

// A picture change, a sound or a key: the page does not rest, and Web Audio plays again.
export function Activity() {
  last_activity_ms = Now();
  if (sound.state === "draining") {
    Play();
  } else if (sound.state === "resting" && !Stopped()) {
    Enter("waking");
    device.asked_at_ms = Now();
    device.context.resume().then(Play, (error) => {
      if (sound.state !== "waking") return;
      Enter("resting");
      NoteFailure("The sound could not go on")(error);
    });
    ArmStandInCall();
  } else if (sound.state !== "playing") {
    ArmStandInCall();
  }
}

function OnDeviceCall(taken, buffered_samples) {
  // While the device runs short it plays out what it holds.
  if (taken !== device.taken || device.reported_at_ms === 0) {
    device.held = buffered_samples + Math.round(Latency() * format.sample_rate);
    device.reported_at_ms = Now();
  }
  device.taken = taken;
  ++sound.calls;
  if (sound.state === "playing" && Idle()) Enter("draining"); // what it holds is played out first
  if (sound.state === "draining" && device.taken === device.sent && !Stopped()) {
    Suspend();
    Enter("resting");
    StartStandIn();
  }
  Wake();
}

// The program's samples, 16-bit.
export function WriteSamples(samples) {
  const floats = new Float32Array(samples.length);
  let silent = true;
  for (let i = 0; i < samples.length; ++i) {
    const sample = samples[i];
    floats[i] = sample / 32768;
    if (sample !== 0 && silent) {
      silent = false;
      if (sound.state !== "playing") device.first_sound = Math.min(device.first_sound, device.written + i);
    }
  }
  if (sound.state === "playing") {
    Send(floats);
  } else {
    // Kept until Web Audio plays (again); what the stand-in has passed is not needed.
    if (sound.state !== "draining") {
      const played = Played();
      while (device.unsent.length && device.unsent[0].at + device.unsent[0].samples.length <= played) {
        device.unsent.shift();
      }
    }
    device.unsent.push({ at: device.written, samples: floats });
  }
  device.written += samples.length;
  if (!silent) Activity();
}

function ApplyVolume() {
  if (!device.gain) return;
  const level = device.muted ? 0 : device.volume / format.default_volume;
  device.gain.gain.setTargetAtTime(level, device.context.currentTime, 0.01);
}
document.getElementById("mute").addEventListener("click", (event) => {
  device.muted = !device.muted;
  event.currentTarget.setAttribute("aria-pressed", String(device.muted));
  ApplyVolume();
});
document.getElementById("volume").addEventListener("input", (event) => {
  device.volume = Number(event.currentTarget.value);
  ApplyVolume();
});

// Opens Web Audio, still within the start gesture's activation; the stand-in is the clock until
// it plays.
export function OpenSound() {
  if (sound.state !== "waiting") return;
  Enter("opening");
  device.asked_at_ms = Now();
  OpenWebAudio(format.sample_rate, format.call_samples, OnDeviceCall)
    .then(async (opened) => {
      if (!opened) {
        if (sound.state === "ended") return;
        Enter("stand-in");
        Note("No sound: this browser cannot play it, so the intro plays silently.");
        return;
      }
      Object.assign(device, { context: opened.context, gain: opened.gain, send: opened.send,
                              flush: opened.flush });
      sound.kind = opened.kind;
      ApplyVolume();
      await opened.resumed;
      // Over before Web Audio came: it waits, suspended, for a run shown again.
      if (sound.state === "ended") Suspend();
      else Play();
    })
    .catch((error) => {
      if (device.context) device.context.close().catch(NoteFailure("The sound could not close"));
      device.context = null;
      device.gain = null;
      sound.kind = "none";
      if (sound.state === "opening") Enter("stand-in");
      NoteFailure("No sound: Web Audio failed, so the intro plays silently")(error);
    });
}

// The run starts: the stand-in is the clock, and a sound waits for Web Audio, which opens after
// the first picture.
export function StartSound() {
  last_activity_ms = Now();
  Enter("waiting");
  device.asked_at_ms = Now();
  StartStandIn();
  setTimeout(OpenSound, kOpenSoundLatestMs);
}

// The run is over and its sound played out: Web Audio is suspended until a run is shown again.
export function EndSound() {
  clearTimeout(call_timer);
  Enter("ended");
  if (device.context) Suspend();
}

// A run is shown afresh (another moment, or a new run): what the device holds of the last one
// is dropped, and it counts from the new run's first sample. Web Audio plays on where it was
// the clock; else the stand-in takes the samples until it plays again.
export function RestartSound() {
  if (sound.state === "closed") {
    StartSound();
    return;
  }
  if (device.flush) device.flush();
  Object.assign(device, {
    written: 0, sent: 0, taken: 0, skipped: 0, held: 0, reported_at_ms: 0, unsent: [],
    first_sound: Infinity,
  });
  last_activity_ms = Now();
  if (sound.state === "ended") {
    Enter(device.context ? "resting" : "stand-in");
    if (device.context) Activity();
  }
  if (!WebAudioIsClock()) StartStandIn();
}

// ---- A hidden or paused page: the sound stops with the machine and both go on where they
// were.
OnStoppedChange((stopped) => {
  if (stopped) {
    clearTimeout(call_timer);
    if (WebAudioIsClock()) Suspend();
  } else {
    if (WebAudioIsClock()) device.context.resume().catch(NoteFailure("The sound could not go on"));
    ArmStandInCall();
    // A sound that came as the page was hidden still waits for Web Audio.
    if (device.first_sound !== Infinity) Activity();
    Wake();
  }
});
