// The program (fade.js and fade.wasm, an ES module factory) and what the page gives it: the
// imports it calls (page_imports.js hands each over to `page_imports`, which the program finds
// on the object its factory is given), and the facts it gives the page back.
import CreateProgram from "./fade.js";
import { Caption } from "./page_captions.js";
import { SetKeyTable, TakeKey } from "./page_keys.js";
import { OutlineBegin, OutlineEnd, OutlineScene, RunInputs, TranscriptBegin, TranscriptEnd,
  TranscriptText } from "./page_outline.js";
import { Show, UseScalingPlan } from "./page_picture.js";
import { Finished, Moved, RunStarts, UseRequests, WaitForRequest } from "./page_player.js";
import { Note, NoteFailure, run } from "./page_run.js";
import { Activity, AudioCalls, AudioHeld, AudioPlayed, SetSoundFormat, WriteSamples } from "./page_sound.js";
import { WaitForStart } from "./page_start.js";
import { Now, Sleep, TimeOfDay } from "./page_time.js";
import { UseTranscript } from "./page_transcript.js";

// A parameter of the page's link: ?name=value, or #name=value for a name that starts with '#'.
function LinkParameter(name) {
  if (name.startsWith("#")) return new URLSearchParams(location.hash.slice(1)).get(name.slice(1));
  return new URLSearchParams(location.search).get(name);
}

// One function for each of the program's imports (host/web/page_imports.h).
export const page_imports = {
  Now,
  Sleep,
  SetKeyTable,
  WaitForStart,
  TimeOfDay,
  LinkParameter,
  Note,
  TakeKey,
  Show,
  Refresh(cycles, seconds, changed) {
    run.machine_cycles = cycles;
    Moved(seconds);
    if (changed) Activity();
  },
  Caption,
  WriteSamples,
  AudioPlayed,
  AudioCalls,
  AudioHeld,
  Finished,
  WaitForRequest,
  RunStarts,
  RunInputs,
  OutlineBegin,
  OutlineScene,
  OutlineEnd,
  TranscriptBegin,
  TranscriptText,
  TranscriptEnd,
};

// The program's facts (host/web/page_exports.h), before it runs.
function TakeFacts(program) {
  UseScalingPlan((picture_w, picture_h, output_w, output_h, largest) => {
    const at = program._fade_plan_sharp_scaling(picture_w, picture_h, output_w, output_h, largest) >> 2;
    const [factor_x, factor_y, x, y, w, h] = program.HEAP32.subarray(at, at + 6);
    return { factor_x, factor_y, area: { x, y, w, h } };
  });
  UseRequests({
    seek: (seconds) => program._fade_seek(seconds) === 1,
    restart: () => program._fade_restart(),
  });
  UseTranscript(() => program._fade_tell_transcript());
  SetSoundFormat({
    sample_rate: program._fade_sample_rate_hz(),
    call_samples: program._fade_device_call_samples(),
    stall_ms: program._fade_device_stall_ms(),
    default_volume: program._fade_default_volume_percent(),
  });
}

// Loads and starts the program, which then waits on the title card. `imports` are the page's
// (page_imports, or what wraps them).
export function OpenProgram(imports) {
  const program = {
    page: imports,
    print: (text) => console.log(text),
    onAbort: () => Note("The intro stopped with an error."),
  };
  program.onRuntimeInitialized = () => TakeFacts(program);
  return CreateProgram(program).catch(NoteFailure("The intro could not load"));
}
