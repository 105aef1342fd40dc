// Measures the web page's budgets on this machine's headless Chromium: its transfer size
// (gzip-compressed), the time from the start gesture to the first picture, and the processor
// time the whole browser takes while the intro waits at its key prompt. A measurement, not a
// test: it fails only when it cannot measure.
//   node bench/web_budgets.mjs [build/web]
import { readdirSync, readFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { Browser, chromiumMissing, ServePage } from "../tests/web/browser.mjs";

const kMeasureSeconds = 10;
const kWindows = 3;
const kFirstPictureRuns = 5;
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
console.log(`transfer total: ${(transfer / 1024).toFixed(1)} KB gzip (budget 400 KB)`);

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
                  `${(prompt - title).toFixed(2)} % (budget 2 %)`);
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
  first_pictures.sort((a, b) => a - b);
  console.log(`first picture after the start gesture: median ${first_pictures[kFirstPictureRuns >> 1].toFixed(0)} ms, ` +
              `all ${first_pictures.map((ms) => ms.toFixed(0)).join(", ")} ms (budget 300 ms)`);
} finally {
  server.close();
}
