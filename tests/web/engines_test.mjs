// The page's behaviour in Firefox ESR and WebKitGTK, as tests/web/page_test.mjs checks it in
// Chromium: start, the key prompt and its caption, a key, pause and play, a seek, a link to a
// moment, and no errors on the page's console.
//   node engines_test.mjs PAGE_DIR firefox|webkit
// Exits 77 (skipped) where the engine, its driver or the page is missing.
import { existsSync } from "node:fs";
import { join } from "node:path";
import { ServePage } from "./browser.mjs";
import { EngineMissing, LaunchEngine } from "./engines.mjs";

const kSkipped = 77;
const kTimeOfDay = "12:00:00.00";
const kPromptDoneSeconds = 6.5;

const [page_dir, engine_name] = process.argv.slice(2);
if (!page_dir || !["firefox", "webkit"].includes(engine_name)) {
  console.error("usage: engines_test.mjs PAGE_DIR firefox|webkit");
  process.exit(2);
}
const missing = EngineMissing(engine_name);
if (missing) {
  console.log(`skipped: ${missing}`);
  process.exit(kSkipped);
}
if (!existsSync(join(page_dir, "index.html"))) {
  console.log(`skipped: no web page in ${page_dir} (tools/web.sh --test builds it)`);
  process.exit(kSkipped);
}

// What the test reads of the page, through the page's own modules.
const kProbe = `(async () => {
  const [{ run }, { player }, { outline }, { sound }] = await Promise.all(
    ["./page_run.js", "./page_player.js", "./page_outline.js", "./page_sound.js"].map((m) => import(m)));
  return { ready: run.ready, state: run.state, seconds: run.machine_seconds, runs: run.runs_shown,
           seek_ms: run.seek_picture_ms, first_ms: run.first_picture_ms, player: player.state,
           key_at: outline.key_at, length: outline.length, sound: sound.kind + ", " + sound.state,
           status: document.getElementById("status").textContent,
           captions: document.getElementById("captions").textContent };
})()`;

async function WaitFor(engine, test, timeout_ms, what) {
  const until = Date.now() + timeout_ms;
  for (;;) {
    const probe = await engine.Evaluate(kProbe);
    if (test(probe)) return probe;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}; the page: ${JSON.stringify(probe)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const server = await ServePage(page_dir);
let engine = null;
let failed = false;
const step = (text) => console.log(`  ${engine_name}: ${text}`);
try {
  engine = await LaunchEngine(engine_name);
  await engine.Open(`${server.url}/index.html?time-of-day=${kTimeOfDay}`);
  await WaitFor(engine, (p) => p.ready && p.length > 80, 30000, "the program on its card");

  await engine.Click("#start");
  let probe = await WaitFor(engine, (p) => p.seconds > kPromptDoneSeconds + 0.5 && p.captions.includes("[-Slam a key-]"),
                            30000, "the key prompt and its caption");
  // Headless, an engine may have no sound output: the page then says so and plays silently.
  step(`started; sound through ${probe.sound}${probe.status ? `; the status line: ${probe.status}` : ""}`);
  if (probe.key_at !== "") throw new Error("a key before any was typed");

  await engine.Type("#screen", "q");
  probe = await WaitFor(engine, (p) => p.key_at !== "" && p.captions.includes("REX DORN"), 15000,
                        "the key and the dialogue's first caption");
  step(`the key at ${probe.key_at} s, the dialogue read out`);

  await engine.Click("#play");
  await WaitFor(engine, (p) => p.player === "paused", 5000, "the pause");
  // The device's reports on their way as it stopped come in first.
  await new Promise((resolve) => setTimeout(resolve, 500));
  const paused_at = (await engine.Evaluate(kProbe)).seconds;
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const still_at = (await engine.Evaluate(kProbe)).seconds;
  if (still_at !== paused_at) throw new Error(`paused, machine time went from ${paused_at} s to ${still_at} s`);
  await engine.Click("#play");
  await WaitFor(engine, (p) => p.player === "playing" && p.seconds > still_at + 0.5, 10000, "play again");
  step("paused and played on");

  const runs = (await engine.Evaluate(kProbe)).runs;
  await engine.Evaluate("import('./page_player.js').then((player) => player.Seek(30))");
  probe = await WaitFor(engine, (p) => p.runs > runs && p.seek_ms !== null && p.seconds >= 30, 15000, "the seek");
  step(`seek to 30 s: its picture ${probe.seek_ms.toFixed(0)} ms after the ask`);

  // A link to a moment, with the run's inputs.
  await engine.Open(`${server.url}/index.html?time-of-day=${kTimeOfDay}&key-at=${probe.key_at}#t=40`);
  await WaitFor(engine, (p) => p.ready && p.key_at === probe.key_at, 30000, "the linked page");
  await engine.Click("#start");
  const linked = await WaitFor(engine, (p) => p.first_ms !== null, 15000, "the linked moment's picture");
  if (linked.seconds < 40) throw new Error(`the link to 40 s opened at ${linked.seconds} s`);
  step(`a link to 40 s opened at ${linked.seconds.toFixed(2)} s`);

  const errors = await engine.Errors();
  if (errors.length) throw new Error(`the page's console: ${errors.join("\n")}`);
  console.log(`ok - ${engine.name}: start, prompt, caption, key, pause and play, seek, a link to a moment, no errors`);
} catch (error) {
  failed = true;
  console.log(`not ok - ${engine_name}\n  ${error.stack || error}`);
} finally {
  if (engine) await engine.Close().catch((error) => console.log(`  closing: ${error}`));
  server.close();
}
process.exit(failed ? 1 : 0);
