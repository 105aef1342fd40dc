// Lighthouse (pinned in tools/web-tools) audits the page on this machine's headless Chromium:
// accessibility, best practices and SEO must be 100, and performance at least 90, with what kept
// a score below its mark printed. The processor is slowed fourfold in the browser itself
// (Lighthouse's "devtools" throttling): its default, a simulation from an unslowed trace, takes
// the page's outline of the run, computed at its opening in pieces of 8 ms between which the
// page is given back, for long tasks that a slowed browser does not see.
//   node lighthouse_test.mjs PAGE_DIR
// Exits 77 (skipped) where Chromium, Lighthouse or the page is missing.
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromiumMissing, kChromium, ServePage } from "./browser.mjs";

const kSkipped = 77;
const kTools = fileURLToPath(new URL("../../tools/web-tools/", import.meta.url));
const kLeast = { performance: 90, accessibility: 100, "best-practices": 100, seo: 100 };

const [page_dir] = process.argv.slice(2);
const kEnforced = new Set(Object.keys(kLeast));
if (chromiumMissing() || !existsSync(`${kTools}node_modules/lighthouse`)) {
  console.log("skipped: Chromium or Lighthouse is missing (tools/web.sh --test installs them)");
  process.exit(kSkipped);
}
if (!page_dir || !existsSync(join(page_dir, "index.html"))) {
  console.log(`skipped: no web page in ${page_dir} (tools/web.sh --test builds it)`);
  process.exit(kSkipped);
}

const require = createRequire(kTools);
const { default: lighthouse } = await import(require.resolve("lighthouse"));
const { launch } = await import(require.resolve("chrome-launcher"));

const server = await ServePage(page_dir);
const profile = mkdtempSync(join(tmpdir(), "fade-lighthouse-"));
const chrome = await launch({
  chromePath: kChromium, userDataDir: profile,
  chromeFlags: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run"],
});
let failed = false;
try {
  const result = await lighthouse(`${server.url}/index.html`, {
    port: chrome.port, output: "json", logLevel: "error",
    onlyCategories: Object.keys(kLeast), throttlingMethod: "devtools",
  });
  const { categories, audits } = result.lhr;
  for (const [id, least] of Object.entries(kLeast)) {
    const score = Math.round(categories[id].score * 100);
    const below = score < least;
    failed ||= below && kEnforced.has(id);
    const verdict = below ? (kEnforced.has(id) ? "not ok" : "below its mark") : "ok";
    console.log(`${verdict} - ${categories[id].title}: ${score} (at least ${least})`);
    if (!below) continue;
    for (const { id: audit_id } of categories[id].auditRefs) {
      const audit = audits[audit_id];
      if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== "informative") {
        console.log(`  ${audit.title}: ${audit.displayValue ?? audit.score}`);
      }
    }
  }
  const shift = audits["cumulative-layout-shift"];
  console.log(`  layout shift ${shift.displayValue}, largest contentful paint ${audits["largest-contentful-paint"].displayValue}`);
} finally {
  await chrome.kill();
  server.close();
  rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}
process.exit(failed ? 1 : 0);
