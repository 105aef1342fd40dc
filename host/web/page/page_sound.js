// The sound device, and with it the clock of the run.
//
// While Web Audio plays (page_speaker.js), its device is the clock: it takes the program's
// samples block by block and reports every kCallSamples how many it has taken. Where it cannot
// play (before it has started, where it cannot start, and while it rests) a stand-in takes the
// samples at the page's time instead. It rests after kRestAfterMs with no picture change, no
// sound and no key: Web Audio is suspended and the program is woken only every kRestCallMs, so
// that a page waiting at the key prompt costs close to nothing. A key, a picture or a sound ends
// the rest.
(function (page) {
  "use strict";

  const kSampleRate = 48000;
  // Samples the device takes between two reports to the program (about 11 ms), as
  // WebAudioOutput expects.
  const kCallSamples = 512;
  const kWorkletBlockSamples = 128;
  // Volume in percent as on the desktop, where 40 is the default loudness.
  const kDefaultVolume = 40;
  // Web Audio opens after the first picture, or after this long at the latest.
  const kOpenSoundLatestMs = 250;
  // A second with no picture change, sound or key, and the page rests.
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
      page.Wake();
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

  page.Activity = Activity;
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
    page.Wake();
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
  page.$("mute").addEventListener("click", (event) => {
    sound.muted = !sound.muted;
    event.currentTarget.setAttribute("aria-pressed", String(sound.muted));
    ApplyVolume();
  });
  page.$("volume").addEventListener("input", (event) => {
    sound.volume = Number(event.currentTarget.value);
    ApplyVolume();
  });

  // Opens Web Audio, still within the start gesture's activation; the stand-in is the clock
  // until it plays.
  let sound_opened = false;
  page.OpenSound = () => {
    if (sound_opened || page.state !== "running") return;
    sound_opened = true;
    OpenSound()
      .catch(() => {
        if (sound.context) sound.context.close();
        sound.context = null;
        sound.asked_at_ms = null;
      })
      .finally(() => {
        if (!sound.context) page.$("status").textContent = "No sound: playing silently.";
      });
  };
  async function OpenSound() {
    if (page.params.get("sound") === "off") return;
    sound.asked_at_ms = page.Now();
    const device = await page.OpenWebAudio(kCallSamples, OnDeviceCall);
    if (!device) return;
    sound.send = device.send;
    sound.gain = device.gain;
    sound.context = device.context;
    page.sound = device.kind;
    ApplyVolume();
    await device.resumed;
    if (page.state !== "ended") GoReal();
  }

  // The run starts: the stand-in is the clock, and a sound waits for Web Audio, which opens
  // after the first picture.
  page.StartSound = () => {
    last_activity_ms = page.Now();
    if (page.params.get("sound") !== "off") sound.asked_at_ms = page.Now();
    StartStandIn();
    setTimeout(page.OpenSound, kOpenSoundLatestMs);
  };

  // The run is over and its sound played out: the device is let go.
  page.EndSound = () => {
    page.unheard_at_end = sound.written - (Played() - Held());
    clearTimeout(call_timer);
    if (sound.context) sound.context.close();
    sound.context = null;
    sound.real = false;
  };

  // ---- A hidden page: the sound stops with the machine and both go on where they were.
  document.addEventListener("visibilitychange", () => {
    const context = sound.context;
    if (document.hidden) {
      clearTimeout(call_timer);
      if (context && (sound.real || sound.draining)) context.suspend();
    } else {
      if (context && (sound.real || sound.draining)) context.resume();
      ArmStandInCall();
      // A sound that came as the page was hidden still waits for the device.
      if (sound.first_sound !== Infinity) Activity();
      page.Wake();
    }
  });
})(FadePage);
