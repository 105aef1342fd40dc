// The page around the program: the title card, the canvas with its sharp 4:3 scaling, full
// screen, keys, the sound device and the page's own time. Built into fade.js ahead of the
// program, which reaches it through page_imports.js.
var FadePage = (function () {
  "use strict";

  const kSampleRate = 48000;
  // Samples the device takes between two reports to the program (about 11 ms), as
  // WebAudioOutput expects.
  const kCallSamples = 512;
  const kWorkletBlockSamples = 128;
  // Volume in percent as on the desktop, where 40 is the default loudness.
  const kDefaultVolume = 40;
  const kLargestCanvas = 8192;
  const kSpaceBarSet1 = 0x39;
  const kKeyQueueLength = 64;
  // Web Audio opens after the first picture, or after this long at the latest.
  const kOpenSoundLatestMs = 250;

  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const stage = $("stage");
  const screen = $("screen");
  const start_button = $("start");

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
    picture: document.createElement("canvas"), // the picture at the display mode's own size
  };

  // ---- The page's time: it stands still while the page is hidden.
  let hidden_since = document.hidden ? performance.now() : null;
  let hidden_total = 0;
  page.Now = () => (hidden_since !== null ? hidden_since : performance.now()) - hidden_total;

  let sleeper = null;
  let sleep_until = 0;
  let sleep_timer = null;
  function Wake() {
    clearTimeout(sleep_timer);
    const wake_up = sleeper;
    sleeper = null;
    if (wake_up) wake_up();
  }
  function ArmSleepTimer() {
    clearTimeout(sleep_timer);
    if (document.hidden) return; // the return to the page wakes it
    sleep_timer = setTimeout(() => {
      if (!document.hidden && page.Now() >= sleep_until) Wake();
      else ArmSleepTimer();
    }, Math.max(0, sleep_until - page.Now()));
  }
  page.Sleep = (until_ms, wake_up) => {
    sleeper = wake_up;
    sleep_until = until_ms;
    ArmSleepTimer();
  };

  // ---- The picture: enlarged by whole pixels, then smoothed onto the 4:3 canvas.
  const enlarged = document.createElement("canvas");
  let enlarged_valid = false;

  function WholeFactor(from, to) {
    const factor = Math.max(1, Math.ceil(to / from));
    return Math.max(1, Math.min(factor, Math.floor(kLargestCanvas / from)));
  }

  // The largest 4:3 area of the stage, in device pixels, as the desktop window plans it.
  function Layout() {
    const ratio = window.devicePixelRatio || 1;
    const stage_w = stage.clientWidth;
    const stage_h = stage.clientHeight;
    let w = stage_w;
    let h = (stage_w * 3) / 4;
    if (h > stage_h) {
      h = stage_h;
      w = (stage_h * 4) / 3;
    }
    screen.style.width = `${w}px`;
    screen.style.height = `${h}px`;
    screen.style.left = `${(stage_w - w) / 2}px`;
    screen.style.top = `${(stage_h - h) / 2}px`;
    const device_w = Math.max(1, Math.round(w * ratio));
    const device_h = Math.max(1, Math.round(h * ratio));
    if (screen.width !== device_w || screen.height !== device_h) {
      screen.width = device_w;
      screen.height = device_h;
      enlarged_valid = false;
    }
    Draw();
  }

  function Draw() {
    const picture = page.picture;
    const context = screen.getContext("2d");
    context.fillStyle = "#000";
    context.fillRect(0, 0, screen.width, screen.height);
    if (page.frames_shown === 0) return;
    if (!enlarged_valid) {
      const w = picture.width * WholeFactor(picture.width, screen.width);
      const h = picture.height * WholeFactor(picture.height, screen.height);
      if (enlarged.width !== w || enlarged.height !== h) {
        enlarged.width = w;
        enlarged.height = h;
      }
      const big = enlarged.getContext("2d");
      big.imageSmoothingEnabled = false;
      big.drawImage(picture, 0, 0, w, h);
      enlarged_valid = true;
    }
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "low"; // linear, as the window smooths
    context.drawImage(enlarged, 0, 0, screen.width, screen.height);
  }

  page.Show = (pixels, width, height) => {
    const picture = page.picture;
    if (picture.width !== width || picture.height !== height) {
      picture.width = width;
      picture.height = height;
    }
    picture.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
    enlarged_valid = false;
    Draw();
    if (page.frames_shown++ === 0) {
      page.first_picture_ms = performance.now() - page.started_at;
      // Opening Web Audio holds the page up for a while; the first picture goes first.
      requestAnimationFrame(() => setTimeout(OpenSoundOnce));
    }
  };

  new ResizeObserver(Layout).observe(stage);

  // ---- Full screen, with a page-filling stage where the browser has no full screen for it.
  function FullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  function ToggleFullscreen() {
    if (FullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    if (stage.classList.contains("filling")) {
      stage.classList.remove("filling");
      return;
    }
    const request = stage.requestFullscreen || stage.webkitRequestFullscreen;
    const enabled = document.fullscreenEnabled || document.webkitFullscreenEnabled;
    const fill = () => stage.classList.add("filling");
    if (!request || !enabled) {
      fill();
      return;
    }
    try {
      Promise.resolve(request.call(stage)).catch(fill);
    } catch (error) {
      fill();
    }
  }
  $("fullscreen").addEventListener("click", ToggleFullscreen);
  screen.addEventListener("dblclick", ToggleFullscreen);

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
    Activity();
    Wake(); // a wait for input ends at once
  }
  // Leaving the canvas (Tab), reloading, the browser's full screen and tools, and every
  // shortcut with Ctrl or the system key stay the browser's.
  function IsBrowsersKey(event) {
    return event.ctrlKey || event.metaKey || ["Tab", "F5", "F11", "F12"].includes(event.code);
  }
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
      if (!event.repeat) ToggleFullscreen();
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

  // ---- The sound device, and the clock of the run.
  //
  // While Web Audio plays, its device is the clock: it takes the program's samples block by
  // block and reports every kCallSamples how many it has taken. Where it cannot play (before it
  // has started, where it cannot start, and while it rests) a stand-in takes the samples at the
  // page's time instead. It rests after kRestAfterMs with no picture change, no sound and no key:
  // Web Audio is suspended and the program is woken only every kRestCallMs, so that a page
  // waiting at the key prompt costs close to nothing. A key, a picture or a sound ends the rest.
  const kRestAfterMs = 1000;
  // Well within the half second after which the pacer takes a silent device for a stopped one.
  const kRestCallMs = 200;
  // How long the stand-in holds a sound back for the device to start (as the desktop waits for
  // a sound card before it counts as stopped).
  const kDeviceWaitMs = 500;
  const sound = {
    context: null,
    gain: null,
    send: null, // hands samples to the device once it plays
    real: false, // Web Audio is the clock (else the stand-in)
    draining: false, // the device plays out what it has before resting
    asked_at_ms: null, // when the device was asked to play, while it has not yet
    written: 0, // every sample the program has handed over
    sent: 0, // of those, the ones the device got
    taken: 0, // of those, the ones it has taken (its last report)
    skipped: 0, // samples the stand-in took: played = taken + skipped while real
    calls: 0,
    held: 0, // samples taken but not heard yet, at the last report
    reported_at_ms: 0,
    virtual_from: 0, // the stand-in's start: the sample it started at, and the page's time
    virtual_at_ms: 0,
    unsent: [], // what the program handed over while the device was not taking
    first_sound: Infinity, // the first unsent sample that is not silence
    volume: kDefaultVolume,
    muted: false,
  };
  let last_activity_ms = 0;
  let call_timer = null;

  function Idle() {
    return page.Now() - last_activity_ms >= kRestAfterMs;
  }
  // The samples the device has played, counted among all the program has handed over.
  function Played() {
    if (sound.real || sound.draining) return sound.taken + sound.skipped;
    const elapsed = Math.floor(((page.Now() - sound.virtual_at_ms) * kSampleRate) / 1000);
    // The stand-in plays no sound while the device is on its way; one that does not come in
    // time is given up, and the intro goes on silently.
    const waiting = sound.asked_at_ms !== null && page.Now() - sound.asked_at_ms < kDeviceWaitMs;
    const limit = waiting ? Math.min(sound.written, sound.first_sound) : sound.written;
    return Math.max(sound.virtual_from, Math.min(sound.virtual_from + elapsed, limit));
  }
  // Of the samples played, those not heard yet: what the device held at its last report, less
  // what it has played out since.
  function Held() {
    if (!sound.real && !sound.draining) return 0;
    const since = ((page.Now() - sound.reported_at_ms) * kSampleRate) / 1000;
    return Math.max(0, Math.round(sound.held - since));
  }
  page.SoundStatus = () => ({ played: Played(), calls: sound.calls, held: Held(), real: sound.real });
  page.Refresh = (cycles, changed) => {
    page.machine_cycles = cycles;
    if (changed) Activity();
  };

  // The stand-in's calls: at the device's pace while the page is busy, rarely while it rests.
  function ArmStandInCall() {
    clearTimeout(call_timer);
    if (sound.real || sound.draining || document.hidden || page.state === "ended") return;
    const delay = Idle() ? kRestCallMs : (kCallSamples * 1000) / kSampleRate;
    call_timer = setTimeout(() => {
      ++sound.calls;
      Wake();
      ArmStandInCall();
    }, delay);
  }

  // The device has played all it was sent (or never started): the stand-in takes over there.
  function StartStandIn() {
    sound.virtual_from = sound.taken + sound.skipped;
    sound.virtual_at_ms = page.Now();
    sound.held = 0;
    sound.real = false;
    sound.draining = false;
    ArmStandInCall();
  }

  // The device plays again, from where the stand-in has got to.
  function GoReal() {
    const played = Played();
    sound.asked_at_ms = null;
    const context = sound.context;
    if (sound.real || !context || page.state === "ended") return;
    if (document.hidden) {
      context.suspend();
      return;
    }
    let from;
    if (sound.draining) {
      from = sound.sent + sound.skipped; // it still holds what it was sent
    } else {
      const latency = (context.baseLatency || 0) + (context.outputLatency || 0);
      sound.held = kWorkletBlockSamples + Math.round(latency * kSampleRate);
      sound.reported_at_ms = page.Now();
      // What would be heard by now had it been playing is left out, up to the first sound,
      // so that the picture goes on without a halt. (It has taken all it was sent.)
      from = Math.max(played, Math.min(played + sound.held, sound.first_sound, sound.written));
      sound.skipped = from - sound.taken;
    }
    sound.real = true;
    sound.draining = false;
    clearTimeout(call_timer);
    for (const chunk of sound.unsent) {
      const start = Math.max(0, from - chunk.at);
      if (start < chunk.samples.length) Send(chunk.samples.subarray(start));
    }
    sound.unsent = [];
    sound.first_sound = Infinity;
  }
  function Send(samples) {
    sound.sent += samples.length;
    sound.send(samples.slice());
  }

  function Activity() {
    last_activity_ms = page.Now();
    if (sound.real) return;
    if (sound.draining) {
      GoReal();
    } else if (sound.context && sound.asked_at_ms === null && !document.hidden) {
      sound.asked_at_ms = page.Now();
      sound.context.resume().then(GoReal, () => (sound.asked_at_ms = null));
      ArmStandInCall();
    } else {
      ArmStandInCall();
    }
  }

  function OnDeviceCall(taken, buffered_samples) {
    // While the device runs short it plays out what it holds.
    if (taken !== sound.taken || sound.reported_at_ms === 0) {
      const latency = (sound.context.baseLatency || 0) + (sound.context.outputLatency || 0);
      sound.held = buffered_samples + Math.round(latency * kSampleRate);
      sound.reported_at_ms = page.Now();
    }
    sound.taken = taken;
    ++sound.calls;
    if (sound.real && Idle()) {
      sound.real = false;
      sound.draining = true; // what it holds is played out first
    }
    if (sound.draining && sound.taken === sound.sent && !document.hidden) {
      sound.context.suspend();
      StartStandIn();
    }
    Wake();
  }

  page.WriteSamples = (samples) => {
    let hash = page.sound_hash;
    const floats = new Float32Array(samples.length);
    let silent = true;
    for (let i = 0; i < samples.length; ++i) {
      const sample = samples[i];
      hash = Math.imul(hash ^ (sample & 0xff), 0x01000193);
      hash = Math.imul(hash ^ ((sample >> 8) & 0xff), 0x01000193);
      floats[i] = sample / 32768;
      if (sample !== 0 && silent) {
        silent = false;
        if (!sound.real) sound.first_sound = Math.min(sound.first_sound, sound.written + i);
      }
    }
    page.sound_hash = hash >>> 0;
    page.samples_handed += samples.length;
    if (sound.real) {
      Send(floats);
    } else {
      // Kept until the device plays (again); what the stand-in has passed is not needed.
      if (!sound.draining) {
        const played = Played();
        while (sound.unsent.length && sound.unsent[0].at + sound.unsent[0].samples.length <= played) {
          sound.unsent.shift();
        }
      }
      sound.unsent.push({ at: sound.written, samples: floats });
    }
    sound.written += samples.length;
    if (!silent) Activity();
  };

  function ApplyVolume() {
    if (!sound.gain) return;
    const level = sound.muted ? 0 : sound.volume / kDefaultVolume;
    sound.gain.gain.setTargetAtTime(level, sound.context.currentTime, 0.01);
  }
  $("mute").addEventListener("click", (event) => {
    sound.muted = !sound.muted;
    event.currentTarget.setAttribute("aria-pressed", String(sound.muted));
    ApplyVolume();
  });
  $("volume").addEventListener("input", (event) => {
    sound.volume = Number(event.currentTarget.value);
    ApplyVolume();
  });

  // What the device runs: a queue of the program's samples, taken block by block, with a
  // report of how many it has taken after every kCallSamples of output. Its source goes into
  // the AudioWorklet as text, so it stands on its own.
  function SpeakerQueue(call_samples) {
    const chunks = [];
    let chunk = null;
    let offset = 0;
    let taken = 0;
    let since_report = 0;
    return {
      Push(samples) {
        chunks.push(samples);
      },
      // Fills `out`; returns the count taken so far when a report is due, else -1.
      Fill(out) {
        let i = 0;
        while (i < out.length) {
          if (!chunk || offset === chunk.length) {
            chunk = chunks.length ? chunks.shift() : null;
            offset = 0;
            if (!chunk) break;
          }
          const n = Math.min(out.length - i, chunk.length - offset);
          out.set(chunk.subarray(offset, offset + n), i);
          i += n;
          offset += n;
          taken += n;
        }
        out.fill(0, i); // running short: silence, not counted as taken
        since_report += out.length;
        if (since_report < call_samples) return -1;
        since_report -= call_samples;
        return taken;
      },
    };
  }
  function WorkletSource() {
    return `const SpeakerQueue = ${SpeakerQueue.toString()};
class SpeakerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.queue = SpeakerQueue(options.processorOptions.call_samples);
    this.port.onmessage = (event) => this.queue.Push(event.data);
  }
  process(inputs, outputs) {
    const taken = this.queue.Fill(outputs[0][0]);
    if (taken >= 0) this.port.postMessage(taken);
    return true;
  }
}
registerProcessor("fade-speaker", SpeakerProcessor);`;
  }

  // Opens Web Audio, still within the start gesture's activation; the stand-in is the clock
  // until it plays.
  let sound_opened = false;
  function OpenSoundOnce() {
    if (sound_opened || page.state !== "running") return;
    sound_opened = true;
    OpenSound()
      .catch(() => {
        if (sound.context) sound.context.close();
        sound.context = null;
        sound.asked_at_ms = null;
      })
      .finally(() => {
        if (!sound.context) $("status").textContent = "No sound: playing silently.";
      });
  }
  async function OpenSound() {
    if (params.get("sound") === "off") return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const context = new Context({ sampleRate: kSampleRate, latencyHint: "interactive" });
    if (context.sampleRate !== kSampleRate) {
      context.close();
      return;
    }
    sound.asked_at_ms = page.Now();
    const resumed = context.resume();
    const gain = context.createGain();
    gain.connect(context.destination);
    // An AudioWorklet needs a secure context; a plain web host gets buffers played one after
    // the other, each reporting as it ends.
    if (context.audioWorklet && typeof AudioWorkletNode === "function") {
      const url = URL.createObjectURL(new Blob([WorkletSource()], { type: "text/javascript" }));
      await context.audioWorklet.addModule(url);
      URL.revokeObjectURL(url);
      const node = new AudioWorkletNode(context, "fade-speaker", {
        numberOfInputs: 0,
        outputChannelCount: [1],
        processorOptions: { call_samples: kCallSamples },
      });
      node.port.onmessage = (event) => OnDeviceCall(event.data, kWorkletBlockSamples);
      sound.send = (samples) => node.port.postMessage(samples, [samples.buffer]);
      page.sound = "worklet";
      node.connect(gain);
    } else {
      let next_at = 0;
      let taken = 0;
      sound.send = (samples) => {
        const buffer = context.createBuffer(1, samples.length, kSampleRate);
        buffer.copyToChannel(samples, 0);
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(gain);
        source.onended = () => {
          taken += samples.length;
          OnDeviceCall(taken, 0);
        };
        // Running short leaves a gap of silence, not counted as taken.
        next_at = Math.max(next_at, context.currentTime);
        source.start(next_at);
        next_at += samples.length / kSampleRate;
      };
      page.sound = "buffer sources";
    }
    sound.gain = gain;
    sound.context = context;
    ApplyVolume();
    await resumed;
    if (page.state !== "ended") GoReal();
  }

  // ---- A hidden page: the sound stops with the machine and both go on where they were.
  document.addEventListener("visibilitychange", () => {
    const context = sound.context;
    if (document.hidden) {
      if (hidden_since === null) hidden_since = performance.now();
      clearTimeout(call_timer);
      if (context && (sound.real || sound.draining)) context.suspend();
    } else {
      if (hidden_since !== null) hidden_total += performance.now() - hidden_since;
      hidden_since = null;
      if (context && (sound.real || sound.draining)) context.resume();
      ArmStandInCall();
      // A sound that came as the page was hidden still waits for the device.
      if (sound.first_sound !== Infinity) Activity();
      Wake();
    }
  });

  // ---- The title card and the start gesture.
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
    last_activity_ms = page.Now();
    // A sound waits for Web Audio, which opens after the first picture.
    if (params.get("sound") !== "off") sound.asked_at_ms = page.Now();
    StartStandIn();
    setTimeout(OpenSoundOnce, kOpenSoundLatestMs);
    if (start_waiter) start_waiter();
  }
  start_button.addEventListener("click", Start);
  start_button.addEventListener("keydown", (event) => {
    if (IsBrowsersKey(event) || event.altKey) return;
    event.preventDefault();
    Start();
  });

  page.Finished = (exit_code) => {
    page.state = "ended";
    page.exit_code = exit_code;
    page.unheard_at_end = sound.written - (Played() - Held());
    // The last picture stays; the sound has played out and the device is let go.
    clearTimeout(call_timer);
    if (sound.context) sound.context.close();
    sound.context = null;
    sound.real = false;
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

  // Captions of the dialogue go here, for screen readers, once the program makes them.
  page.Caption = (text) => {
    $("captions").textContent = text;
  };

  Module["print"] = (text) => console.log(text);
  Module["onAbort"] = () => {
    $("status").textContent = "The intro stopped with an error.";
  };

  return page;
})();
