// The page as the tests open it to compare its sound with the native synthesiser's: the
// product's own modules, with the imports the program calls wrapped to count and hash the
// samples the program hands the sound device (FNV-1a over their little-endian bytes) from the
// start of the run shown (each seek or restart counts afresh), and to note how many were not
// played out when the run ended.
import { OpenProgram, page_imports } from "./page_program.js";

export const heard = { samples: 0, hash: 0x811c9dc5, unheard_at_end: null };

OpenProgram({
  ...page_imports,
  RunStarts(start_seconds) {
    Object.assign(heard, { samples: 0, hash: 0x811c9dc5, unheard_at_end: null });
    page_imports.RunStarts(start_seconds);
  },
  WriteSamples(samples) {
    let hash = heard.hash;
    for (const sample of samples) {
      hash = Math.imul(hash ^ (sample & 0xff), 0x01000193);
      hash = Math.imul(hash ^ ((sample >> 8) & 0xff), 0x01000193);
    }
    heard.hash = hash >>> 0;
    heard.samples += samples.length;
    page_imports.WriteSamples(samples);
  },
  Finished(exit_code) {
    heard.unheard_at_end = heard.samples - (page_imports.AudioPlayed() - page_imports.AudioHeld());
    page_imports.Finished(exit_code);
  },
});
