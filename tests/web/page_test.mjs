// End to end: the web page in headless Chromium, served by `python3 -m http.server`, against what
// the native rasteriser and synthesiser make for the same run (web_reference).
//   node page_test.mjs PAGE_DIR WEB_REFERENCE [WORD]   (WORD: only the tests whose name has it)
// Exits 77 (skipped) where Chromium or the page is missing.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync,
  writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve as AbsolutePath } from "node:path";
import { fileURLToPath } from "node:url";
import { Browser, chromiumMissing, ServePage } from "./browser.mjs";

const kSkipped = 77;
const kTimeOfDay = "12:00:00.00";
// The key prompt is complete at 6.4 s of machine time; the test key comes after it.
const kPromptDoneSeconds = 6.5;
const kKeyAtSeconds = 7;
const kPromptSize = { width: 640, height: 480 };

const [page_dir, web_reference, only] = process.argv.slice(2);
if (!page_dir || !web_reference) {
  console.error("usage: page_test.mjs PAGE_DIR WEB_REFERENCE");
  process.exit(2);
}
if (chromiumMissing()) {
  console.log("skipped: Chromium is missing (tools/setup.sh installs it)");
  process.exit(kSkipped);
}
if (!existsSync(join(page_dir, "index.html"))) {
  console.log(`skipped: no web page in ${page_dir} (tools/web.sh --test builds it)`);
  process.exit(kSkipped);
}

const kTimerClockHz = Number(execFileSync(web_reference, ["timer-clock-hz"]).toString());
const scratch = mkdtempSync(join(tmpdir(), "fade-web-test-"));

// What is served: the page as built, and next to it the page that hashes its samples
// (sample_hash.mjs in place of the page's own page.js).
const served = join(scratch, "page");
mkdirSync(served);
for (const name of readdirSync(page_dir)) symlinkSync(AbsolutePath(page_dir, name), join(served, name));
const kHashingPage = "sample_hash.html";
{
  const here = dirname(fileURLToPath(import.meta.url));
  symlinkSync(join(here, "sample_hash.mjs"), join(served, "sample_hash.mjs"));
  const index = readFileSync(join(page_dir, "index.html"), "utf8");
  const entry = '<script type="module" src="page.js"></script>';
  if (!index.includes(entry)) throw new Error(`index.html does not load its script with ${entry}`);
  writeFileSync(join(served, kHashingPage),
                index.replace(entry, '<script type="module" src="sample_hash.mjs"></script>'));
}
// Another site's page that frames the player, as the README's snippet does.
writeFileSync(join(served, "frame.html"),
              '<!doctype html><title>frame</title><link rel="icon" href="data:,">' +
              '<iframe style="position: absolute; left: 0; top: 0; border: 0" src="http://127.0.0.1:PORT/index.html?embed" ' +
              'allow="autoplay; fullscreen" width="640" height="560"></iframe>');
const server = await ServePage(served);
writeFileSync(join(served, "frame.html"), readFileSync(join(served, "frame.html"), "utf8")
  .replace("PORT", new URL(server.url).port));

function Seconds(cycles) {
  return (cycles / kTimerClockHz).toFixed(3);
}

// The page's modules a test reads, as `watch` in the page: watch.run (page_run.js),
// watch.sound (page_sound.js), watch.picture (page_picture.js), watch.player and watch.Seek
// (page_player.js), watch.outline (page_outline.js).
const kWatched = ["page_run.js", "page_sound.js", "page_picture.js", "page_player.js", "page_outline.js"];

// Opens `address` (a file of the served page and its query) in `page`, and waits for the
// program on its title card.
async function OpenPage(page, address, watched = kWatched) {
  await page.Open(`${server.url}/${address}`);
  await page.Watch(watched);
  await page.WaitFor("watch.run.ready", 15000, "the program");
}

// A fresh browser and page for each test, opened at `query`, with the program waiting on its
// title card.
async function WithPage(query, body, setup = async () => {}, host = server.url, switches = []) {
  const browser = await Browser.launch(switches);
  try {
    const page = await browser.NewPage();
    await setup(page);
    await page.Open(`${host}/index.html${query}`);
    await page.Watch(kWatched);
    await page.WaitFor("watch.run.ready", 15000, "the program");
    await body(page, browser);
  } finally {
    await browser.close();
  }
}

async function WaitForMachineTime(page, seconds, timeout_ms = 30000) {
  await page.WaitFor(`watch.run.machine_cycles >= ${seconds * kTimerClockHz}`, timeout_ms,
                     `machine time ${seconds} s`);
}

// The program's last picture, read through a canvas of the test's own that is made for reading.
async function PictureOf(page) {
  return page.Evaluate(`(() => {
    const picture = watch.picture;
    const copy = document.createElement("canvas");
    copy.width = picture.width;
    copy.height = picture.height;
    const context = copy.getContext("2d", { willReadFrequently: true });
    context.drawImage(picture, 0, 0);
    const bytes = context.getImageData(0, 0, picture.width, picture.height).data;
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return { width: picture.width, height: picture.height, rgba: btoa(text),
             cycles: watch.run.machine_cycles };
  })()`);
}

// What the native rasteriser draws at the first refresh from `cycles` on; `key_at` (seconds,
// as the page's link writes them) is the run's key.
function NativePicture(cycles, key_at = null, time_of_day = kTimeOfDay) {
  const out = join(scratch, "native.rgba");
  const key = key_at === null ? [] : [key_at];
  const [width, height] = execFileSync(web_reference, ["picture", time_of_day, String(cycles), out, ...key])
    .toString().trim().split(" ").map(Number);
  return { width, height, rgba: readFileSync(out) };
}

function ExpectSamePicture(web, native) {
  if (web.width !== native.width || web.height !== native.height) {
    throw new Error(`canvas ${web.width}x${web.height}, native ${native.width}x${native.height}`);
  }
  const bytes = Buffer.from(web.rgba, "base64");
  let differing = 0;
  let first = -1;
  for (let i = 0; i < bytes.length; i += 4) {
    if (bytes.readUInt32BE(i) !== native.rgba.readUInt32BE(i)) {
      if (first < 0) first = i / 4;
      ++differing;
    }
  }
  if (differing) {
    const x = first % web.width;
    const y = Math.floor(first / web.width);
    throw new Error(`${differing} pixels differ, first at (${x}, ${y}): canvas ` +
                    `${bytes.readUInt32BE(first * 4).toString(16)}, native ` +
                    `${native.rgba.readUInt32BE(first * 4).toString(16)}`);
  }
}

async function ExpectStillAtPrompt(page) {
  const size = await page.Evaluate("[watch.picture.width, watch.picture.height]");
  if (size[0] !== kPromptSize.width || size[1] !== kPromptSize.height) {
    throw new Error(`the picture left the prompt (${size[0]}x${size[1]})`);
  }
}

// The dialogue is in another screen mode than the prompt.
async function WaitForDialogue(page) {
  await page.WaitFor(`watch.picture.width !== ${kPromptSize.width}`, 10000, "the dialogue");
}

const tests = [
  ["a page served over HTTP loads and plays with no console errors, from this computer " +
   "through an AudioWorklet and from a plain web host through buffer sources", async () => {
    // A name of no loopback address is no secure context, as a plain web host is not.
    const port = new URL(server.url).port;
    const hosts = [
      [server.url, [], "worklet"],
      [`http://fade.test:${port}`, ["--host-resolver-rules=MAP fade.test 127.0.0.1"], "buffer sources"],
    ];
    for (const [host, switches, expected] of hosts) {
      await WithPage("", async (page) => {
        await page.ClickElement("#start");
        await WaitForMachineTime(page, 3);
        const sound = await page.Evaluate("watch.sound.kind");
        if (page.console_errors.length) throw new Error(page.console_errors.join("\n"));
        if (sound !== expected) throw new Error(`${host}: sound through ${sound}, not ${expected}`);
      }, async () => {}, host, switches);
    }
  }],

  ["the canvas at the key prompt is the native rasteriser's picture, pixel for pixel, and a " +
   "key on the canvas goes on to the dialogue", async () => {
    await WithPage(`?time-of-day=${kTimeOfDay}`, async (page) => {
      await page.ClickElement("#start");
      await WaitForMachineTime(page, kPromptDoneSeconds + 0.5);
      const web = await PictureOf(page);
      ExpectSamePicture(web, NativePicture(web.cycles));
      // A key typed outside the canvas stays the page's.
      await page.Evaluate("document.getElementById('volume').focus()");
      await page.PressKey("KeyA", "a", 65);
      await WaitForMachineTime(page, Number(Seconds(web.cycles)) + 1);
      await ExpectStillAtPrompt(page);
      await page.Evaluate("document.getElementById('screen').focus()");
      await page.PressKey("Space", " ", 32);
      await WaitForDialogue(page);
    });
  }],

  ["the polite live region reads the title, the credit, the key prompt and, after the key, " +
   "the first line of the dialogue, in that order", async () => {
    const expected = [
      "Vortexa #6, Cinnabar Demo", "coded by Rex Dorn Glimmerax", "[-Slam a key-]",
      "REX DORN GLIMMERAX (the pimp):",
    ];
    await WithPage(`?time-of-day=${kTimeOfDay}&key-at=${kKeyAtSeconds}`, async (page) => {
      const live = await page.Evaluate("document.getElementById('captions').getAttribute('aria-live')");
      if (live !== "polite") throw new Error(`the captions' region is aria-live="${live}"`);
      // What a screen reader is given: everything added to the region, with the machine time
      // by then.
      await page.Evaluate(`(() => {
        window.read_out = [];
        new MutationObserver((changes) => {
          for (const change of changes) {
            for (const node of change.addedNodes) {
              window.read_out.push({ text: node.textContent, cycles: watch.run.machine_cycles });
            }
          }
        }).observe(document.getElementById("captions"), { childList: true, subtree: true });
      })()`);
      await page.ClickElement("#start");
      try {
        await page.WaitFor(`window.read_out.length >= ${expected.length}`, 60000, "the dialogue's first caption");
      } catch (error) {
        const state = await page.Evaluate(
          "JSON.stringify({ read: window.read_out, cycles: watch.run.machine_cycles, hidden: document.hidden })");
        throw new Error(`${error.message}; by then ${state}`);
      }
      const read = await page.Evaluate("window.read_out");
      const texts = read.slice(0, expected.length).map((caption) => caption.text);
      if (JSON.stringify(texts) !== JSON.stringify(expected)) {
        throw new Error(`read out ${JSON.stringify(texts)}, expected ${JSON.stringify(expected)}`);
      }
      const line = read[expected.length - 1];
      if (line.cycles < kKeyAtSeconds * kTimerClockHz) {
        throw new Error(`the dialogue was read out at ${Seconds(line.cycles)} s, before the key`);
      }
    });
  }],

  ["on a phone, a tap starts the intro and a tap on the picture goes past the prompt", async () => {
    const phone = async (page) => {
      await page.Send("Emulation.setDeviceMetricsOverride",
                      { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
      await page.Send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    };
    await WithPage("", async (page) => {
      const start = await page.CenterOf("#start");
      await page.Tap(start.x, start.y);
      await WaitForMachineTime(page, kPromptDoneSeconds + 0.5);
      await ExpectStillAtPrompt(page);
      const screen = await page.CenterOf("#screen");
      await page.Tap(screen.x, screen.y);
      await WaitForDialogue(page);
    }, phone);
  }],

  ["while the page is hidden machine time stands still, and it goes on from there", async () => {
    await WithPage("", async (page, browser) => {
      await page.ClickElement("#start");
      await WaitForMachineTime(page, 2);
      const other = await browser.NewPage();
      await browser.Send("Target.activateTarget", { targetId: other.target });
      await page.WaitFor("document.hidden", 5000, "the page to be hidden");
      await new Promise((resolve) => setTimeout(resolve, 500));
      const hidden_at = await page.Evaluate("watch.run.machine_cycles");
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const still = await page.Evaluate("watch.run.machine_cycles");
      if (still !== hidden_at) {
        throw new Error(`machine time went on while hidden: ${Seconds(hidden_at)} s to ${Seconds(still)} s`);
      }
      await browser.Send("Target.activateTarget", { targetId: page.target });
      await page.WaitFor("!document.hidden", 5000, "the page to be shown");
      const shown_at = Date.now();
      await WaitForMachineTime(page, Number(Seconds(still)) + 1);
      const after = await page.Evaluate("watch.run.machine_cycles");
      const real_s = (Date.now() - shown_at) / 1000;
      // It goes on at its pace: the hidden spell is not made up by racing ahead.
      if ((after - still) / kTimerClockHz > real_s + 0.5) {
        throw new Error(`machine time raced ahead: ${Seconds(after - still)} s in ${real_s} s`);
      }
    });
  }],

  ["where the browser has no Web Audio, the page's time is the clock and the status line says " +
   "the intro plays silently", async () => {
    const without_web_audio = async (page) => {
      await page.Send("Page.enable");
      await page.Send("Page.addScriptToEvaluateOnNewDocument", {
        source: "delete window.AudioContext; delete window.webkitAudioContext;",
      });
    };
    await WithPage("", async (page) => {
      await page.ClickElement("#start");
      const started = Date.now();
      await WaitForMachineTime(page, 2);
      const cycles = await page.Evaluate("watch.run.machine_cycles");
      const real_s = (Date.now() - started) / 1000;
      const sound = await page.Evaluate("[watch.sound.kind, watch.sound.state]");
      if (sound.join() !== "none,stand-in") throw new Error(`sound through ${sound[0]}, ${sound[1]}`);
      // Paced, not as fast as it computes: a busy computer can only make it slower.
      if (cycles / kTimerClockHz > real_s + 0.5) {
        throw new Error(`machine time ${Seconds(cycles)} s after ${real_s} s`);
      }
      const status = await page.Evaluate("document.getElementById('status').textContent");
      if (!status.includes("plays silently")) throw new Error(`the status line says "${status}"`);
    }, without_web_audio);
  }],

  ["a link parameter that is not valid is ignored with a note in the status line, as the " +
   "command line would refuse it; the intro still plays", async () => {
    const cases = [
      ["key-at", "Infinity"], ["key-at", "1e300"], ["key-at", ""], ["key-at", "nan"],
      ["key-at", "-1"], ["key-at", "86400.5"], ["key-at", "0x10"], ["key-at", " 7"],
      ["time-of-day", "99:99:99.99"], ["time-of-day", ""], ["time-of-day", "12:00:00.123"],
      ["time-of-day", "<b>noon</b>"], ["#t", "abc"], ["#t", "1:75"], ["#t", "-3"],
      ["#t", "<i>1</i>"],
    ];
    const browser = await Browser.launch();
    try {
      const page = await browser.NewPage();
      for (const [name, value] of cases) {
        // A moment is in the fragment; each case is a page of its own.
        const written = name.startsWith("#") ? name : `?${name}`;
        const query = name.startsWith("#") ? `?case=${value.length}${name}=${encodeURIComponent(value)}`
          : `?${name}=${encodeURIComponent(value)}`;
        await OpenPage(page, `index.html${query}`);
        const status = await page.Evaluate("document.getElementById('status').textContent");
        if (!status.startsWith(`${written}=${value} is ignored`)) {
          throw new Error(`${query}: the status line says "${status}"`);
        }
      }
      // Valid ones leave no note, and the intro plays on with them.
      await OpenPage(page, `index.html?time-of-day=23:59:59.9&key-at=${kKeyAtSeconds}`);
      await page.ClickElement("#start");
      await WaitForMachineTime(page, 1);
      const status = await page.Evaluate("document.getElementById('status').textContent");
      if (status !== "") throw new Error(`valid parameters, yet the status line says "${status}"`);
      if (page.console_errors.length) throw new Error(page.console_errors.join("\n"));
    } finally {
      await browser.close();
    }
  }],

  ["Alt+Enter, a double click and the button toggle full screen, with a page-filling stage " +
   "where the browser has no full screen", async () => {
    const filled = "document.getElementById('stage').classList.contains('filling')";
    const full = `(document.fullscreenElement !== null || ${filled})`;
    for (const fullscreen_api of [true, false]) {
      const without_api = async (page) => {
        if (fullscreen_api) return;
        await page.Send("Page.enable");
        await page.Send("Page.addScriptToEvaluateOnNewDocument", {
          source: "delete Element.prototype.requestFullscreen;" +
                  "delete Element.prototype.webkitRequestFullscreen;" +
                  "Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });" +
                  "Object.defineProperty(Document.prototype, 'webkitFullscreenEnabled', { get: () => false });",
        });
      };
      await WithPage("", async (page) => {
        await page.ClickElement("#start");
        await page.Evaluate("document.getElementById('screen').focus()");
        await page.Send("Input.dispatchKeyEvent", {
          type: "keyDown", code: "Enter", key: "Enter", modifiers: 1, windowsVirtualKeyCode: 13,
        });
        await page.Send("Input.dispatchKeyEvent", {
          type: "keyUp", code: "Enter", key: "Enter", modifiers: 1, windowsVirtualKeyCode: 13,
        });
        await page.WaitFor(full, 5000, "full screen after Alt+Enter");
        if (!fullscreen_api && !(await page.Evaluate(filled))) throw new Error("no page-filling stage");
        const screen = await page.CenterOf("#screen");
        await page.Send("Input.dispatchMouseEvent",
                        { type: "mousePressed", x: screen.x, y: screen.y, button: "left", clickCount: 2 });
        await page.Send("Input.dispatchMouseEvent",
                        { type: "mouseReleased", x: screen.x, y: screen.y, button: "left", clickCount: 2 });
        await page.WaitFor(`!${full}`, 5000, "a window again after a double click");
        await page.ClickElement("#fullscreen");
        await page.WaitFor(full, 5000, "full screen after the button");
      }, without_api);
    }
  }],

  ["the canvas keeps the monitor's 4:3 shape at any window size", async () => {
    await WithPage("", async (page) => {
      for (const [width, height] of [[1000, 500], [500, 1000], [801, 601]]) {
        await page.Send("Emulation.setDeviceMetricsOverride",
                        { width, height, deviceScaleFactor: 1, mobile: false });
        await page.WaitFor(`window.innerWidth === ${width}`, 5000, "the new size");
        await new Promise((resolve) => setTimeout(resolve, 100));
        const box = await page.Evaluate(`(() => {
          const screen = document.getElementById('screen').getBoundingClientRect();
          const stage = document.getElementById('stage').getBoundingClientRect();
          return { w: screen.width, h: screen.height, sw: stage.width, sh: stage.height };
        })()`);
        const fits = Math.abs(box.w - box.sw) < 1 || Math.abs(box.h - box.sh) < 1;
        if (Math.abs(box.w * 3 - box.h * 4) > 4 || !fits) {
          throw new Error(`${width}x${height}: canvas ${box.w}x${box.h} in ${box.sw}x${box.sh}`);
        }
      }
    });
  }],

  ["paused, machine time and the sound device stand still; a seek then shows the native picture " +
   "of its moment at once, backward and forward, past the prompt with the key pressed at its " +
   "first poll, and with a key typed at the prompt replayed at its moment", async () => {
    await WithPage(`?time-of-day=${kTimeOfDay}`, async (page) => {
      await page.ClickElement("#start");
      await WaitForMachineTime(page, 2);
      await page.ClickElement("#play");
      await page.WaitFor("watch.player.state === 'paused' && document.getElementById('play').textContent === 'Play'",
                         5000, "the pause");
      // The device's reports on their way as it was suspended come in first.
      await new Promise((resolve) => setTimeout(resolve, 500));
      const paused = await page.Evaluate("[watch.run.machine_cycles, watch.sound.calls]");
      await new Promise((resolve) => setTimeout(resolve, 1500));
      const still = await page.Evaluate("[watch.run.machine_cycles, watch.sound.calls]");
      if (still.join() !== paused.join()) {
        throw new Error(`paused, yet machine time and device calls went on: ${paused} to ${still}`);
      }
      // Seek while paused: the picture is the first refresh's from that moment on.
      const SeekAndCompare = async (seconds) => {
        const runs = await page.Evaluate("watch.run.runs_shown");
        await page.Evaluate(`watch.Seek(${seconds})`);
        await page.WaitFor(`watch.run.runs_shown > ${runs} && watch.run.seek_picture_ms !== null`, 10000,
                           `the picture at ${seconds} s`);
        const web = await PictureOf(page);
        const key_at = await page.Evaluate("watch.outline.key_at");
        ExpectSamePicture(web, NativePicture(Math.round(seconds * kTimerClockHz), key_at || null));
        return key_at;
      };
      // Past the prompt with no key: the key counts as pressed at the prompt's first poll.
      const key_at = await SeekAndCompare(20);
      if (!(Number(key_at) > kPromptDoneSeconds - 0.2 && Number(key_at) < kPromptDoneSeconds)) {
        throw new Error(`the key after a seek past the prompt is at ${key_at} s`);
      }
      for (const seconds of [3, 50, 0.5]) await SeekAndCompare(seconds);
      if (await page.Evaluate("watch.player.state") !== "paused") throw new Error("a seek ended the pause");
      await page.ClickElement("#play");
      await WaitForMachineTime(page, 1.5);
    });
    // A key of the viewer's at the prompt is the run's from then on.
    await WithPage(`?time-of-day=${kTimeOfDay}`, async (page) => {
      await page.ClickElement("#start");
      await WaitForMachineTime(page, kPromptDoneSeconds + 0.5);
      await page.Evaluate("document.getElementById('screen').focus()");
      await page.PressKey("KeyQ", "q", 81);
      await page.WaitFor("watch.outline.key_at !== ''", 5000, "the key among the run's inputs");
      const key_at = await page.Evaluate("watch.outline.key_at");
      if (Number(key_at) < kPromptDoneSeconds + 0.5) throw new Error(`the key is at ${key_at} s`);
      await page.ClickElement("#play");
      for (const seconds of [30, 2, 12]) {
        const runs = await page.Evaluate("watch.run.runs_shown");
        await page.Evaluate(`watch.Seek(${seconds})`);
        await page.WaitFor(`watch.run.runs_shown > ${runs} && watch.run.seek_picture_ms !== null`, 10000,
                           `the picture at ${seconds} s`);
        ExpectSamePicture(await PictureOf(page), NativePicture(Math.round(seconds * kTimerClockHz), key_at));
        if (await page.Evaluate("watch.outline.key_at") !== key_at) throw new Error("the key moved");
      }
      if (page.console_errors.length) throw new Error(page.console_errors.join("\n"));
    });
  }],

  ["the timeline is a slider named Position that tells the time and the scene; its keys, the " +
   "scene list and the transcript seek", async () => {
    await WithPage(`?time-of-day=${kTimeOfDay}`, async (page) => {
      // The transcript is computed once it is opened.
      if (await page.Evaluate("watch.outline.texts") !== null) throw new Error("a transcript before it was opened");
      await page.Evaluate("document.getElementById('transcript').open = true");
      await page.WaitFor("watch.outline.texts !== null", 10000, "the transcript");
      const outline = await page.Evaluate("watch.outline");
      const names = outline.scenes.map((scene) => scene.name).join();
      if (names !== "title,fanfare,credit,key prompt,dialogue,motto") throw new Error(`scenes: ${names}`);
      const texts = outline.texts.map((entry) => entry.text);
      for (const text of [
        "Vortexa #6, Cinnabar Demo", "coded by Rex Dorn Glimmerax", "[-Slam a key-]",
        "nuttin but de 3l33t in us",
      ]) {
        if (!texts.includes(text)) throw new Error(`the transcript lacks "${text}"`);
      }
      await page.ClickElement("#start");
      await WaitForMachineTime(page, 1);
      await page.ClickElement("#play");
      const slider = await page.Evaluate(`(() => {
        const slider = document.getElementById("timeline");
        return [slider.getAttribute("role"), slider.getAttribute("aria-label")];
      })()`);
      if (slider.join() !== "slider,Position") throw new Error(`the timeline is ${slider}`);
      await page.Evaluate("document.getElementById('timeline').focus()");
      const scene = (name) => outline.scenes.find((s) => s.name === name).at;
      const cases = [
        ["End", outline.length],
        ["Home", 0],
        ["ArrowRight", 5],
        ["ArrowUp", 10],
        ["ArrowLeft", 5],
        ["PageUp", scene("key prompt")],
        ["PageUp", scene("dialogue")],
        ["PageUp", scene("motto")],
        ["PageDown", scene("dialogue")],
        // Just after a scene's start, the one before it.
        ["PageDown", scene("credit")],
      ];
      for (const [key, expected] of cases) {
        await page.PressKey(key, key, 0);
        const position = await page.Evaluate("watch.player.position");
        if (Math.abs(position - expected) > 1e-6) throw new Error(`${key}: at ${position} s, expected ${expected} s`);
      }
      await page.Evaluate("watch.Seek(83.5)");
      await page.WaitFor("document.getElementById('timeline').getAttribute('aria-valuetext') !== ''", 5000, "the text");
      const text = await page.Evaluate("document.getElementById('timeline').getAttribute('aria-valuetext')");
      if (text !== `1:23 of ${Math.floor(outline.length / 60)}:${String(Math.floor(outline.length % 60)).padStart(2, "0")}, dialogue`) {
        throw new Error(`aria-valuetext "${text}"`);
      }
      // A transcript entry and a scene seek to their moments.
      await page.ClickElement("#texts li:nth-child(4) button");
      await page.WaitFor(`Math.abs(watch.player.position - ${outline.texts[3].at}) < 1e-6`, 5000, "the transcript's seek");
      await page.ClickElement("#scenes li:nth-child(6) button");
      await page.WaitFor(`Math.abs(watch.player.position - ${scene("motto")}) < 1e-6`, 5000, "the scene's seek");
    });
  }],

  ["a link to a moment opens the same run there: Copy link gives the inputs and the moment, and " +
   "where the clipboard is refused the link is shown in a field; Restart is a fresh run", async () => {
    const browser = await Browser.launch();
    try {
      const page = await browser.NewPage();
      const origin = server.url;
      await browser.Send("Browser.grantPermissions",
                         { origin, permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"] });
      await OpenPage(page, "index.html");
      await page.ClickElement("#start");
      await WaitForMachineTime(page, 1);
      await page.Evaluate("watch.Seek(40)");
      await page.ClickElement("#play");
      await page.WaitFor("watch.player.state === 'paused'", 5000, "the pause");
      const first = await page.Evaluate("({ ...watch.outline, position: watch.player.position })");
      await page.ClickElement("#copy-link");
      await page.WaitFor("document.getElementById('copy-note').textContent === 'Link copied.'", 5000, "the copy");
      const link = await page.Evaluate("navigator.clipboard.readText()");
      const expected = `?time-of-day=${first.time_of_day}&key-at=${first.key_at}#t=${Number(first.position.toFixed(2))}`;
      if (!link.endsWith(expected)) throw new Error(`copied ${link}, expected it to end ${expected}`);
      // Opened, it shows that run at that moment.
      await page.Open(link);
      await page.Watch(kWatched);
      await page.WaitFor("watch.run.ready", 15000, "the program");
      const second = await page.Evaluate("watch.outline");
      if (second.time_of_day !== first.time_of_day || second.key_at !== first.key_at ||
          second.length !== first.length) {
        throw new Error(`the link's run differs: ${JSON.stringify([first, second])}`);
      }
      await page.ClickElement("#start");
      await page.WaitFor("watch.run.first_picture_ms !== null", 10000, "the first picture");
      await page.ClickElement("#play");
      const web = await PictureOf(page);
      if (web.cycles < 40 * kTimerClockHz) throw new Error(`opened at ${Seconds(web.cycles)} s`);
      // The clipboard refused: the link in a field, selected.
      await page.Evaluate("navigator.clipboard.writeText = () => Promise.reject(new Error('refused'))");
      await page.ClickElement("#copy-link");
      await page.WaitFor("!document.getElementById('link').hidden", 5000, "the link's field");
      const field = await page.Evaluate(`(() => {
        const field = document.getElementById("link");
        return [field.value, document.activeElement === field, field.selectionEnd - field.selectionStart];
      })()`);
      if (!field[0].includes(`key-at=${first.key_at}`) || !field[1] || field[2] !== field[0].length) {
        throw new Error(`the field: ${JSON.stringify(field)}`);
      }
      // Restart: a new run from the start, with no key yet.
      const runs = await page.Evaluate("watch.run.runs_shown");
      await page.Evaluate("document.getElementById('restart').click()");
      await page.WaitFor(`watch.run.runs_shown > ${runs}`, 10000, "the new run");
      const fresh = await page.Evaluate("[watch.outline.key_at, watch.run.machine_seconds < 2, watch.player.state]");
      if (fresh.join() !== `${first.key_at},true,playing`) {
        // The link fixed the key; a plain link's run would have none.
        throw new Error(`after Restart: ${fresh}`);
      }
      if (page.console_errors.length) throw new Error(page.console_errors.join("\n"));
    } finally {
      await browser.close();
    }
  }],

  ["?embed shows the player alone, and the page works in another site's frame", async () => {
    await WithPage("?embed", async (page) => {
      const shown = await page.Evaluate(`["more", "stage", "controls"].map(
        (id) => getComputedStyle(document.getElementById(id)).display !== "none")`);
      if (shown.join() !== "false,true,true") throw new Error(`shown: ${shown}`);
    });
    // Another site's page with the player in a frame: its own process unless told otherwise, so
    // the frame is reached through a world of its own.
    const port = new URL(server.url).port;
    const parent = `http://fade.test:${port}/frame.html`;
    const browser = await Browser.launch(["--host-resolver-rules=MAP fade.test 127.0.0.1",
                                          "--disable-site-isolation-trials"]);
    try {
      const page = await browser.NewPage();
      await page.Open(parent);
      const tree = await page.Send("Page.getFrameTree");
      const frame = tree.frameTree.childFrames?.[0]?.frame;
      if (!frame || !frame.url.startsWith(`${server.url}/index.html?embed`)) throw new Error("no frame");
      const { executionContextId } = await page.Send("Page.createIsolatedWorld", { frameId: frame.id });
      const InFrame = async (expression) => (await page.Send("Runtime.evaluate",
        { expression, contextId: executionContextId, returnByValue: true })).result.value;
      const until = Date.now() + 15000;
      while (!(await InFrame("document.getElementById('card-length').textContent !== '1:30'"))) {
        if (Date.now() > until) throw new Error("the framed page did not load");
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      // A real click, so that the frame has the gesture Web Audio waits for.
      const start = await InFrame(`(() => {
        const box = document.getElementById("start").getBoundingClientRect();
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      })()`);
      await page.Click(start.x, start.y);
      while (await InFrame("document.getElementById('elapsed').textContent") === "0:00") {
        if (Date.now() > until + 15000) throw new Error("the framed intro did not play");
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      if (page.console_errors.length) throw new Error(page.console_errors.join("\n"));
    } finally {
      await browser.close();
    }
  }],

  ["the samples handed to the sound device are the native sound file's: over a whole run paused " +
   "once in the fanfare, the samples on either side of the pause join; after a seek, from the " +
   "seek's sample to the end", async () => {
    const wav_path = join(scratch, "native.wav");
    execFileSync(web_reference, ["sound", kTimeOfDay, String(kKeyAtSeconds), wav_path]);
    const native = readFileSync(wav_path).subarray(44);
    const kSeekSeconds = 80;
    const cases = [
      ["paused once", 0, async (page) => {
        await WaitForMachineTime(page, 2.5);
        await page.ClickElement("#play");
        await page.WaitFor("watch.player.state === 'paused'", 5000, "the pause");
        await new Promise((resolve) => setTimeout(resolve, 1000));
        await page.ClickElement("#play");
      }],
      [`from ${kSeekSeconds} s`, kSeekSeconds, async (page) => {
        await WaitForMachineTime(page, 1);
        await page.Evaluate(`watch.Seek(${kSeekSeconds})`);
      }],
    ];
    for (const [name, from_seconds, act] of cases) {
      const browser = await Browser.launch();
      try {
        const page = await browser.NewPage();
        await OpenPage(page, `${kHashingPage}?time-of-day=${kTimeOfDay}&key-at=${kKeyAtSeconds}`,
                       [...kWatched, "sample_hash.mjs"]);
        await page.ClickElement("#start");
        await act(page);
        await page.WaitFor("watch.run.state === 'ended'", 240000, `${name}: the end of the intro`);
        // The final screen stays: the closing motto in text mode.
        const last = await PictureOf(page);
        const rgba = Buffer.from(last.rgba, "base64");
        let lit = false;
        for (let i = 0; i < rgba.length && !lit; i += 4) lit = (rgba[i] | rgba[i + 1] | rgba[i + 2]) !== 0;
        if (last.width !== 720 || last.height !== 400 || !lit) {
          throw new Error(`${name}: the final screen is not there: ${last.width}x${last.height}, lit: ${lit}`);
        }
        const web = await page.Evaluate(
          "({ hash: watch.heard.hash, samples: watch.heard.samples, unheard: watch.heard.unheard_at_end })");
        if (web.unheard !== 0) throw new Error(`${name}: ${web.unheard} samples were not played out by the end`);
        // The run's first heard sample: the one nearest the moment.
        const first = Math.round(Math.round(from_seconds * kTimerClockHz) * 48000 / kTimerClockHz);
        const data = native.subarray(first * 2);
        let hash = 0x811c9dc5;
        for (const byte of data) hash = Math.imul(hash ^ byte, 0x01000193);
        hash >>>= 0;
        if (web.samples !== data.length / 2 || web.hash !== hash) {
          throw new Error(`${name}: page ${web.samples} samples, hash ${web.hash.toString(16)}; native ` +
                          `${data.length / 2} samples, hash ${hash.toString(16)}`);
        }
      } finally {
        await browser.close();
      }
    }
  }],
];

let failed = 0;
const chosen = tests.filter(([name]) => !only || name.includes(only));
try {
  for (const [name, run] of chosen) {
    const started = Date.now();
    try {
      await run();
      console.log(`ok - ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      ++failed;
      console.log(`not ok - ${name}\n  ${error.stack || error}`);
    }
  }
} finally {
  server.close();
  rmSync(scratch, { recursive: true, force: true });
}
console.log(`${chosen.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
