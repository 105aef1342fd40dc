// Measures the web page's budgets on this machine's headless Chromium: its transfer size
// (gzip-compressed), the time from the start gesture to the first picture, the processor time
// the whole browser takes while the intro waits at its key prompt and while it is paused (each
// against the same browser showing the title card), and the time from a seek to its picture, there and
// in Firefox ESR. A measurement, not a test: it fails only when it cannot measure.
//   node bench/web_budgets.mjs [build/web]
import { readdirSync, readFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { Browser, chromiumMissing, ServePage } from "../tests/web/browser.mjs";
import { EngineMissing, LaunchEngine } from "../tests/web/engines.mjs";

const kMeasureSeconds = 10;
const kWindows = 3;
const kFirstPictureRuns = 5;
// Seeks to moments across the whole run, in an order that goes back and forth.
const kSeekMoments = [10, 80, 25, 60, 5, 90, 40, 70, 15, 50, 85, 30, 1, 65, 45];
const page_dir = process.argv[2] || fileURLToPath(new URL("../build/web", import.meta.url));

if (!existsSync(join(page_dir, "index.html"))) {
  console.error(`web_budgets: no page in ${page_dir}: build it with tools/web.sh --build`);
  process.exit(1);
}
if (chromiumMissing()) {
  console.error("web_budgets: Chromium is missing (tools/setup.sh installs it)");
  process.exit(1);
}

let transfer = 0;
for (const name of readdirSync(page_dir)) {
  const size = gzipSync(readFileSync(join(page_dir, name)), { level: 9 }).length;
  console.log(`transfer ${name}: ${(size / 1024).toFixed(1)} KB gzip`);
  transfer += size;
}
console.log(`transfer total: ${(transfer / 1024).toFixed(1)} KB gzip (budget 150 KB)`);

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

// Each seek's time from the ask to its picture, in ms, in a page already playing.
async function SeekTimes(Evaluate) {
  const times = [];
  for (const seconds of kSeekMoments) {
    const runs = await Evaluate("import('./page_run.js').then(({ run }) => run.runs_shown)");
    await Evaluate(`import('./page_player.js').then((player) => player.Seek(${seconds}))`);
    const until = Date.now() + 10000;
    for (;;) {
      const ms = await Evaluate(`import('./page_run.js').then(({ run }) =>
        run.runs_shown > ${runs} && run.seek_picture_ms !== null ? run.seek_picture_ms : null)`);
      if (ms !== null) {
        times.push(ms);
        break;
      }
      if (Date.now() > until) throw new Error(`no picture after a seek to ${seconds} s`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }
  return times;
}

// Processor time of a process and its descendants, in seconds.
function TreeCpuSeconds(root) {
  const ticks = Number(process.env.CLK_TCK || 100);
  const children = new Map();
  const own = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const parent = Number(fields[1]);
    own.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
  }
  let total = 0;
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    total += own.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return total;
}

// The whole browser's processor time in percent of one core: the median of kWindows windows of
// kMeasureSeconds each, since other work on this computer makes single windows vary.
async function CpuOver(browser) {
  const windows = [];
  for (let i = 0; i < kWindows; ++i) {
    const before = TreeCpuSeconds(browser.child.pid);
    await new Promise((resolve) => setTimeout(resolve, kMeasureSeconds * 1000));
    windows.push(((TreeCpuSeconds(browser.child.pid) - before) / kMeasureSeconds) * 100);
  }
  return windows.sort((a, b) => a - b)[kWindows >> 1];
}

const server = await ServePage(page_dir);
try {
  // Processor time at the key prompt, against the same browser showing the title card.
  {
    const browser = await Browser.launch();
    try {
      const page = await browser.NewPage();
      // The same browser with a blank page, for the paused page to be measured against.
      await page.Open("about:blank");
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const blank = await CpuOver(browser);
      await page.Open(`${server.url}/index.html`);
      await page.Watch(["page_run.js", "page_sound.js"]);
      await page.WaitFor("watch.run.ready", 10000, "the page");
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const title = await CpuOver(browser);
      await page.ClickElement("#start");
      // The key prompt is up, and the page has come to rest there.
      await page.WaitFor("document.getElementById('captions').textContent.includes('Slam a key')",
                         30000, "the prompt");
      await page.WaitFor("['resting', 'stand-in'].includes(watch.sound.state)", 10000, "the rest");
      const status = "[watch.sound.calls, watch.sound.state, watch.sound.kind]";
      const [calls_before] = await page.Evaluate(status);
      const prompt = await CpuOver(browser);
      const [calls_after, state, kind] = await page.Evaluate(status);
      console.log(`key prompt: sound through ${kind}, ${state} at the end, ` +
                  `${calls_after - calls_before} device calls`);
      console.log(`CPU over ${kMeasureSeconds} s (median of ${kWindows}), the whole browser: ` +
                  `${prompt.toFixed(2)} % of one core at the ` +
                  `key prompt, ${title.toFixed(2)} % on the title card; the page's share ` +
                  `${(prompt - title).toFixed(2)} % (budget 1 %)`);
      // Paused in the dialogue: the page's share against the title card's.
      await page.PressKey("Space", " ", 32);
      await page.WaitFor("watch.run.machine_cycles > 9 * 1193180", 10000, "the dialogue");
      await page.ClickElement("#play");
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const paused = await CpuOver(browser);
      console.log(`paused: the whole browser ${paused.toFixed(2)} % of one core, ` +
                  `${blank.toFixed(2)} % with a blank page; the page's share ` +
                  `${(paused - blank).toFixed(2)} % (budget 0.1 %)`);
      await page.ClickElement("#play");
      const seeks = await SeekTimes((expression) => page.Evaluate(expression));
      console.log(`Chromium seek to its picture: median ${Median(seeks).toFixed(0)} ms, slowest ` +
                  `${Math.max(...seeks).toFixed(0)} ms over ${seeks.length} moments (budget 50 ms)`);
    } finally {
      await browser.close();
    }
  }
  const first_pictures = [];
  for (let run = 0; run < kFirstPictureRuns; ++run) {
    const browser = await Browser.launch();
    try {
      const page = await browser.NewPage();
      await page.Open(`${server.url}/index.html`);
      await page.Watch(["page_run.js"]);
      await page.WaitFor("watch.run.ready", 10000, "the page");
      await page.ClickElement("#start");
      await page.WaitFor("watch.run.first_picture_ms !== null", 10000, "the first picture");
      first_pictures.push(await page.Evaluate("watch.run.first_picture_ms"));
    } finally {
      await browser.close();
    }
  }
  const missing = EngineMissing("firefox");
  if (missing) {
    console.log(`Firefox: not measured (${missing})`);
  } else {
    const firefox = await LaunchEngine("firefox");
    try {
      await firefox.Open(`${server.url}/index.html`);
      const Evaluate = (expression) => firefox.Evaluate(expression);
      const until = Date.now() + 30000;
      while (!(await Evaluate("import('./page_run.js').then(({ run }) => run.ready)"))) {
        if (Date.now() > until) throw new Error("Firefox: the page did not load");
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      await firefox.Click("#start");
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const seeks = await SeekTimes(Evaluate);
      console.log(`Firefox ESR seek to its picture: median ${Median(seeks).toFixed(0)} ms, slowest ` +
                  `${Math.max(...seeks).toFixed(0)} ms over ${seeks.length} moments (budget 100 ms)`);
    } finally {
      await firefox.Close();
    }
  }
  first_pictures.sort((a, b) => a - b);
  console.log(`first picture after the start gesture: median ${first_pictures[kFirstPictureRuns >> 1].toFixed(0)} ms, ` +
              `all ${first_pictures.map((ms) => ms.toFixed(0)).join(", ")} ms (budget 300 ms)`);
} finally {
  server.close();
}
