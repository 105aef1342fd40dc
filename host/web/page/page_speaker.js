// Web Audio as the sound device: an AudioWorklet that takes the program's samples block by
// block and reports every call_samples how many it has taken, or, where the page is not a secure
// context (a plain web host has no AudioWorklet), buffers played one after the other that report
// as each ends.

// Web Audio's render quantum: what the worklet holds of the samples it has taken.
export const kRenderQuantumSamples = 128;

// What the device runs: a queue of the program's samples, taken block by block, with a report
// of how many it has taken after every `call_samples` of output. Its source goes into the
// AudioWorklet as text, so it stands on its own.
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

// A "flush" drops what the queue holds and counts afresh; each report says which count it is
// of, so that one on its way at a flush is known for an old one.
function WorkletSource() {
  return `const SpeakerQueue = ${SpeakerQueue.toString()};
class SpeakerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.call_samples = options.processorOptions.call_samples;
    this.queue = SpeakerQueue(this.call_samples);
    this.count = 0;
    this.port.onmessage = (event) => {
      if (event.data === "flush") {
        this.queue = SpeakerQueue(this.call_samples);
        ++this.count;
      } else {
        this.queue.Push(event.data);
      }
    };
  }
  process(inputs, outputs) {
    const taken = this.queue.Fill(outputs[0][0]);
    if (taken >= 0) this.port.postMessage([this.count, taken]);
    return true;
  }
}
registerProcessor("fade-speaker", SpeakerProcessor);`;
}

// Opens Web Audio (within the start gesture's activation) at `sample_rate`. Resolves to the
// device, { context, gain, send(samples), flush(), resumed, kind }, or null where Web Audio
// cannot play at that rate; rejects where it fails on the way. `on_call(taken,
// buffered_samples)` is each report; flush() drops what the device holds, and its count of
// samples taken starts again from 0.
export async function OpenWebAudio(sample_rate, call_samples, on_call) {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return null;
  const context = new Context({ sampleRate: sample_rate, latencyHint: "interactive" });
  if (context.sampleRate !== sample_rate) {
    await context.close();
    return null;
  }
  try {
    const resumed = context.resume();
    const gain = context.createGain();
    gain.connect(context.destination);
    if (context.audioWorklet && typeof AudioWorkletNode === "function") {
      const { send, flush } = await OpenWorklet(context, gain, call_samples, on_call);
      return { context, gain, send, flush, resumed, kind: "worklet" };
    }
    const { send, flush } = BufferSources(context, gain, sample_rate, on_call);
    return { context, gain, send, flush, resumed, kind: "buffer sources" };
  } catch (error) {
    await context.close();
    throw error;
  }
}

// The worklet's input: the program's samples, sent as they come.
async function OpenWorklet(context, gain, call_samples, on_call) {
  const url = URL.createObjectURL(new Blob([WorkletSource()], { type: "text/javascript" }));
  try {
    await context.audioWorklet.addModule(url);
  } finally {
    URL.revokeObjectURL(url);
  }
  const node = new AudioWorkletNode(context, "fade-speaker", {
    numberOfInputs: 0,
    outputChannelCount: [1],
    processorOptions: { call_samples },
  });
  let count = 0;
  node.port.onmessage = (event) => {
    const [of_count, taken] = event.data;
    if (of_count === count) on_call(taken, kRenderQuantumSamples);
  };
  node.connect(gain);
  return {
    send: (samples) => node.port.postMessage(samples, [samples.buffer]),
    flush: () => {
      ++count;
      node.port.postMessage("flush");
    },
  };
}

// Buffers played one after the other: a report as each ends.
function BufferSources(context, gain, sample_rate, on_call) {
  let next_at = 0;
  let taken = 0;
  let sources = new Set();
  const send = (samples) => {
    const buffer = context.createBuffer(1, samples.length, sample_rate);
    buffer.copyToChannel(samples, 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(gain);
    sources.add(source);
    source.onended = () => {
      sources.delete(source);
      taken += samples.length;
      on_call(taken, 0);
    };
    // Running short leaves a gap of silence, not counted as taken.
    next_at = Math.max(next_at, context.currentTime);
    source.start(next_at);
    next_at += samples.length / sample_rate;
  };
  const flush = () => {
    const dropped = sources;
    sources = new Set();
    for (const source of dropped) {
      source.onended = null;
      source.stop();
    }
    taken = 0;
    next_at = 0;
  };
  return { send, flush };
}
