// The page in the other browser engines, each through the driver it speaks: Firefox ESR over
// WebDriver BiDi (puppeteer-core, pinned in tools/web-tools), WebKitGTK's MiniBrowser over plain
// WebDriver (WebKitWebDriver, spoken with fetch) under a virtual X display. Both give the same
// few operations: open a link, evaluate an expression (awaited), click an element, type a key on
// one, and the errors the page's console showed.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { createServer } from "node:net";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

export const kFirefox = process.env.FADE_FIREFOX || "/usr/bin/firefox-esr";
export const kWebKitDriver = process.env.FADE_WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver";
export const kMiniBrowser = process.env.FADE_MINIBROWSER ||
  "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const kTools = fileURLToPath(new URL("../../tools/web-tools/", import.meta.url));

// What is missing for an engine, or null.
export function EngineMissing(engine) {
  if (engine === "firefox") {
    if (!existsSync(kFirefox)) return `${kFirefox} is missing (tools/setup.sh web installs firefox-esr)`;
    if (!existsSync(`${kTools}node_modules/puppeteer-core`)) return "puppeteer-core is not installed (tools/web.sh --test installs it)";
    return null;
  }
  if (!existsSync(kWebKitDriver) || !existsSync(kMiniBrowser)) {
    return "WebKitWebDriver or MiniBrowser is missing (tools/setup.sh web installs webkit2gtk-driver)";
  }
  if (!existsSync("/usr/bin/xvfb-run")) return "xvfb-run is missing (tools/setup.sh web installs xvfb)";
  return null;
}

// A page's errors: what it threw and what it said as an error, from the moment it is opened.
const kErrorCatcher = `(() => {
  if (window.caught_errors) return;
  window.caught_errors = [];
  addEventListener("error", (event) => window.caught_errors.push(String(event.message)));
  addEventListener("unhandledrejection", (event) => window.caught_errors.push(String(event.reason)));
  const error = console.error.bind(console);
  console.error = (...args) => { window.caught_errors.push(args.join(" ")); error(...args); };
})()`;

class FirefoxPage {
  static async Launch() {
    const require = createRequire(kTools);
    const puppeteer = require("puppeteer-core");
    const browser = await puppeteer.launch({
      browser: "firefox", executablePath: kFirefox, headless: true,
      extraPrefsFirefox: { "media.autoplay.default": 0, "media.autoplay.blocking_policy": 0 },
    });
    const page = await browser.newPage();
    const engine = new FirefoxPage(browser, page);
    page.on("console", (message) => {
      if (message.type() === "error") engine.errors.push(message.text());
    });
    page.on("pageerror", (error) => engine.errors.push(String(error)));
    return engine;
  }
  constructor(browser, page) {
    this.name = "Firefox ESR";
    this.browser = browser;
    this.page = page;
    this.errors = [];
  }
  async Open(url) {
    await this.page.goto(url, { waitUntil: "load" });
  }
  async Evaluate(expression) {
    return this.page.evaluate(`(async () => (${expression}))()`);
  }
  async Click(selector) {
    await this.page.click(selector);
  }
  // Over BiDi the space bar is the key " ".
  async Type(selector, key) {
    await this.page.focus(selector);
    await this.page.keyboard.press(key === "Space" ? " " : key);
  }
  async Errors() {
    return this.errors;
  }
  async Close() {
    await this.browser.close();
  }
}

function FreePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

const kElement = "element-6066-11e4-a52e-4f735466cecf";

class WebKitPage {
  static async Launch() {
    const port = await FreePort();
    const child = spawn("xvfb-run", ["-a", kWebKitDriver, `--port=${port}`],
                        { stdio: "ignore", detached: true });
    const end = () => {
      try {
        process.kill(-child.pid, "SIGKILL");
      } catch {
        // already gone
      }
    };
    process.on("exit", end);
    const engine = new WebKitPage(`http://127.0.0.1:${port}`, child, end);
    const until = Date.now() + 20000;
    for (;;) {
      try {
        const status = await (await fetch(`${engine.driver}/status`)).json();
        if (status.value && status.value.ready) break;
      } catch {
        // not listening yet
      }
      if (Date.now() > until) throw new Error("WebKitWebDriver did not start");
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const { sessionId } = await engine.Command("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: kMiniBrowser, args: ["--automation"] } } },
    });
    engine.session = `/session/${sessionId}`;
    return engine;
  }
  constructor(driver, child, end) {
    this.name = "WebKitGTK";
    this.driver = driver;
    this.child = child;
    this.end = end;
    this.session = null;
  }
  async Command(method, path, body = undefined) {
    const response = await fetch(`${this.driver}${path}`, {
      method, headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${reply.value?.message ?? response.status}`);
    return reply.value;
  }
  async Open(url) {
    await this.Command("POST", `${this.session}/url`, { url });
    // Plain WebDriver hears nothing of the console: the page's errors are caught from here on.
    await this.Command("POST", `${this.session}/execute/sync`, { script: kErrorCatcher, args: [] });
  }
  async Evaluate(expression) {
    return this.Command("POST", `${this.session}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        (async () => (${expression}))().then(done, (error) => done({ thrown: String(error) }));`,
      args: [],
    }).then((value) => {
      if (value && typeof value === "object" && "thrown" in value) throw new Error(`${expression}: ${value.thrown}`);
      return value;
    });
  }
  async Find(selector) {
    const element = await this.Command("POST", `${this.session}/element`, { using: "css selector", value: selector });
    return element[kElement];
  }
  async Click(selector) {
    await this.Command("POST", `${this.session}/element/${await this.Find(selector)}/click`, {});
  }
  async Type(selector, key) {
    const text = key === "Space" ? " " : key;
    await this.Command("POST", `${this.session}/element/${await this.Find(selector)}/value`, { text });
  }
  async Errors() {
    return this.Evaluate("window.caught_errors || []");
  }
  async Close() {
    try {
      if (this.session) await this.Command("DELETE", this.session);
    } finally {
      this.end();
    }
  }
}

export function LaunchEngine(engine) {
  return engine === "firefox" ? FirefoxPage.Launch() : WebKitPage.Launch();
}
