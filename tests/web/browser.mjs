// Headless Chromium driven through the DevTools protocol over a pipe: no WebSocket client and
// no package beyond node itself.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const kChromium = process.env.FADE_CHROMIUM || "/usr/bin/chromium";

export function chromiumMissing() {
  return !existsSync(kChromium);
}

// One browser with a fresh profile; closed with close().
export class Browser {
  // `extra` adds command-line switches.
  static async launch(extra = []) {
    const profile = mkdtempSync(join(tmpdir(), "fade-chromium-"));
    const child = spawn(
      kChromium,
      [
        "--headless",
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        `--user-data-dir=${profile}`,
        "--remote-debugging-pipe",
        ...extra,
        "about:blank",
      ],
      // A group of its own, so that closing it ends every process it started.
      { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true },
    );
    const browser = new Browser(child, profile);
    // Should this script end early, the browser ends with it.
    const end = () => {
      try {
        process.kill(-child.pid, "SIGKILL");
      } catch {
        // already gone
      }
    };
    process.on("exit", end);
    child.on("exit", () => process.off("exit", end));
    child.stderr.on("data", (chunk) => {
      browser.stderr += chunk.toString();
    });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = "";
    this.next_id = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = "";
    this.exited = new Promise((resolve) => child.on("exit", resolve));
    child.stdio[4].on("data", (chunk) => this.Receive(chunk.toString()));
  }

  Receive(text) {
    this.buffer += text;
    let end;
    while ((end = this.buffer.indexOf("\0")) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id !== undefined && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  // A command; `session` addresses a page attached with attach().
  Send(method, params = {}, session = undefined) {
    const id = this.next_id++;
    const message = { id, method, params };
    if (session) message.sessionId = session;
    this.child.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  OnEvent(listener) {
    this.listeners.push(listener);
  }

  // A new page (tab), attached; returns a Page.
  async NewPage() {
    const { targetId } = await this.Send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.Send("Target.attachToTarget", { targetId, flatten: true });
    return new Page(this, targetId, sessionId);
  }

  async close() {
    try {
      await Promise.race([this.Send("Browser.close"), this.exited]);
    } catch {
      // already gone
    }
    try {
      process.kill(-this.child.pid, "SIGKILL");
    } catch {
      // the group has ended
    }
    await this.exited;
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

export class Page {
  constructor(browser, target, session) {
    this.browser = browser;
    this.target = target;
    this.session = session;
    this.console_errors = [];
    browser.OnEvent((message) => {
      if (message.sessionId !== session) return;
      if (message.method === "Runtime.exceptionThrown") {
        this.console_errors.push(message.params.exceptionDetails.exception?.description ??
          message.params.exceptionDetails.text);
      } else if (message.method === "Runtime.consoleAPICalled" &&
                 (message.params.type === "error" || message.params.type === "warning")) {
        this.console_errors.push(message.params.args.map((a) => a.value ?? a.description).join(" "));
      } else if (message.method === "Log.entryAdded" &&
                 (message.params.entry.level === "error" || message.params.entry.level === "warning")) {
        this.console_errors.push(`${message.params.entry.text} ${message.params.entry.url ?? ""}`);
      }
    });
  }

  Send(method, params = {}) {
    return this.browser.Send(method, params, this.session);
  }

  async Open(url) {
    await this.Send("Runtime.enable");
    await this.Send("Log.enable");
    await this.Send("Page.enable");
    const loaded = new Promise((resolve) => {
      this.browser.OnEvent((message) => {
        if (message.sessionId === this.session && message.method === "Page.loadEventFired") resolve();
      });
    });
    await this.Send("Page.navigate", { url });
    await loaded;
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async Evaluate(expression) {
    const { result, exceptionDetails } = await this.Send("Runtime.evaluate", {
      expression,
      awaitPromise: true,
      returnByValue: true,
    });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  // Polls `expression` until it is truthy; fails after `timeout_ms`.
  async WaitFor(expression, timeout_ms, what = expression) {
    const until = Date.now() + timeout_ms;
    for (;;) {
      const value = await this.Evaluate(expression);
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  // Imports the page's own modules (file names next to the page) into the page as one object,
  // `watch`, holding what they export: how a test reads a page that has no globals.
  async Watch(modules) {
    const imports = modules.map((name) => `import(${JSON.stringify(`./${name}`)})`).join(", ");
    await this.Evaluate(`(async () => {
      window.watch = Object.assign({}, ...await Promise.all([${imports}]));
    })()`);
  }

  async Click(x, y) {
    for (const type of ["mousePressed", "mouseReleased"]) {
      await this.Send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
    }
  }

  // The middle of the element `selector` picks, in CSS pixels of the page, scrolled into view.
  async CenterOf(selector) {
    return this.Evaluate(`(() => {
      const element = document.querySelector(${JSON.stringify(selector)});
      element.scrollIntoView({ block: "nearest" });
      const box = element.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    })()`);
  }

  async ClickElement(selector) {
    const { x, y } = await this.CenterOf(selector);
    await this.Click(x, y);
  }

  async Tap(x, y) {
    await this.Send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await this.Send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async PressKey(code, key, key_code) {
    const common = { code, key, windowsVirtualKeyCode: key_code, nativeVirtualKeyCode: key_code };
    await this.Send("Input.dispatchKeyEvent", { type: "keyDown", ...common });
    await this.Send("Input.dispatchKeyEvent", { type: "keyUp", ...common });
  }
}

// Serves `dir` with `python3 -m http.server` on a free loopback port; close() stops it.
export async function ServePage(dir) {
  const child = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  const port = await new Promise((resolve, reject) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk.toString();
      const match = / port (\d+) /.exec(text);
      if (match) resolve(Number(match[1]));
    });
    child.on("exit", () => reject(new Error("the page server did not start")));
  });
  const end = () => child.kill();
  process.on("exit", end);
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => {
      process.off("exit", end);
      child.kill();
    },
  };
}
