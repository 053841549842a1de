// A small WebDriver client that starts the real quorvane window through WebKitWebDriver, each
// run with its own temporary HOME and XDG folders. Used by the end-to-end tests under Xvfb.
import { spawn, spawnSync } from "node:child_process";
import { chmodSync, copyFileSync, existsSync, mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";

const binDir = process.env.QUORVANE_BIN_DIR;
if (!binDir) throw new Error("QUORVANE_BIN_DIR must name the folder holding quorvane");
export const programPath = join(binDir, "quorvane");

// Only a Debug build trusts the local release server's CA and key; elsewhere the tests that
// need that server are skipped with this reason.
export const releaseServerSkip =
  process.env.QUORVANE_BUILD_TYPE === "Debug" ? false : "the local release server is trusted only by a Debug build";

// A sanitizer build on a loaded machine can take many times a quiet machine's time for any
// step, so no wait gives up sooner than this.
const patienceMs = 60000;

// Polls `check` until it answers something truthy, or fails after `ms` (at least `patienceMs`).
export async function waitFor(check, ms = patienceMs, what = "condition") {
  const deadline = Date.now() + Math.max(ms, patienceMs);
  let last;
  for (;;) {
    try {
      last = await check();
      if (last) return last;
    } catch (err) {
      last = err;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}: ${last}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// WebDriver key values of the keys the tests press.
export const keys = { control: "\uE009", alt: "\uE00A", shift: "\uE008", enter: "\uE007", escape: "\uE00C" };

// Presses the keys together, then lets them go in reverse order.
export function chord(s, ...pressed) {
  return s.call("POST", "/actions", {
    actions: [
      {
        type: "key",
        id: "keyboard",
        actions: [
          ...pressed.map((value) => ({ type: "keyDown", value })),
          ...[...pressed].reverse().map((value) => ({ type: "keyUp", value })),
        ],
      },
    ],
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

// A fresh home for one program run: HOME and the XDG folders inside one temporary folder.
export function makeHome() {
  const root = mkdtempSync(join(tmpdir(), "quorvane-e2e-"));
  const env = {
    HOME: join(root, "home"),
    XDG_DATA_HOME: join(root, "home", ".local", "share"),
    XDG_CONFIG_HOME: join(root, "home", ".config"),
    XDG_CACHE_HOME: join(root, "home", ".cache"),
    XDG_RUNTIME_DIR: join(root, "run"),
  };
  for (const dir of Object.values(env)) mkdirSync(dir, { recursive: true, mode: 0o700 });
  return { root, env, dataDir: join(env.XDG_DATA_HOME, "dev.quorvane.app"), remove: () => {
    // The webview's helpers may still be writing their caches while they wind down.
    try { rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }); } catch {}
  } };
}

// Every process: its pid, parent, command name and processor time so far (ms).
function processes() {
  const out = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // The command name in parentheses may hold spaces; the parent follows the state field,
      // user and system time (in clock ticks of 1/100 s) are the 12th and 13th after it.
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      const fields = stat.slice(close + 2).split(" ");
      out.push({
        pid: Number(entry),
        parent: Number(fields[1]),
        name: stat.slice(stat.indexOf("(") + 1, close),
        cpuMs: (Number(fields[11]) + Number(fields[12])) * 10,
      });
    } catch {
      // Gone meanwhile.
    }
  }
  return out;
}

// The processes whose parent is `pid`.
function childrenOf(pid) {
  return processes().filter((p) => p.parent === pid).map((p) => p.pid);
}

function killChildren(pid) {
  for (const child of childrenOf(pid)) {
    try {
      process.kill(child, "SIGKILL");
    } catch {
      // Ended meanwhile.
    }
  }
}

// What the driver's processes were doing when a session never came up: each descendant with its
// processor time, and the program's threads' stacks where gdb is installed, so a hang that only
// a loaded machine shows can be explained from the test's log.
function describeStart(pid) {
  const all = processes();
  const lines = [];
  let program = null;
  const walk = (parent, depth) => {
    for (const p of all.filter((q) => q.parent === parent)) {
      lines.push(`${"  ".repeat(depth)}${p.pid} ${p.name} ${p.cpuMs} ms`);
      if (p.name === "quorvane") program ??= p.pid;
      walk(p.pid, depth + 1);
    }
  };
  walk(pid, 0);
  if (program) {
    const gdb = spawnSync("gdb", ["-p", String(program), "-batch", "-ex", "thread apply all bt 25"], {
      encoding: "utf8", timeout: 90000,
    });
    if (gdb.stdout) lines.push(gdb.stdout.split("\n").filter((l) => /^(Thread|#)/.test(l)).join("\n"));
  }
  return lines.join("\n") || "no process under the driver";
}

const onboardedKey = "updates.onboarded";
const updateModes = ["automatic", "notify", "off"];

function installMemoryTool(home, programDir) {
  const bundled = join(programDir, "quorvane-memory");
  const bin = join(home.env.HOME, ".local", "bin");
  const target = join(bin, "quorvane-memory");
  if (!existsSync(bundled) || existsSync(target)) return;
  mkdirSync(bin, { recursive: true });
  copyFileSync(bundled, target);
  chmodSync(target, 0o755);
}

export class Session {
  // `firstRun` is the answer given to the first-run question about updates, which is modal in
  // every start of a fresh HOME; null leaves it open for the test. "off" keeps the updater from
  // checking on its own while a test runs. `binary` is the program to start: the build's own,
  // or one a test installed elsewhere. Unless `memoryTool` is "fresh", the home already holds
  // this build's quorvane-memory in ~/.local/bin, as after any earlier start, so no installation
  // notice covers the window.
  static async start({ home, extraEnv = {}, args = [], firstRun = "off", binary = programPath, memoryTool = "installed" } = {}) {
    if (memoryTool !== "fresh") installMemoryTool(home, dirname(binary));
    const port = await freePort();
    // The updater's automatic check (30 s after start) must not reach the real release server:
    // a closed local port unless a test names its own server.
    const env = {
      QUORVANE_UPDATE_BASE_URL: "https://127.0.0.1:9",
      ...process.env,
      ...home.env,
      ...extraEnv,
      ASAN_OPTIONS: "detect_leaks=0",
    };
    delete env.WAYLAND_DISPLAY;
    const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "pipe", "pipe"] });
    let log = "";
    driver.stdout.on("data", (d) => (log += d));
    driver.stderr.on("data", (d) => (log += d));
    const base = `http://127.0.0.1:${port}`;
    await waitFor(async () => (await fetch(`${base}/status`)).ok, 10000, "WebKitWebDriver");
    // The driver waits for the program without a limit of its own: a program that never comes
    // up would otherwise hold the test until the fetch gives up, five minutes later, unexplained.
    // A sanitizer build starts in half a minute to a minute on a machine at load 20-25.
    const refused = (why) => {
      const started = describeStart(driver.pid);
      killChildren(driver.pid);
      driver.kill("SIGKILL");
      return new Error(`session refused: ${why}\n${log}\n${started}`);
    };
    let res;
    let body;
    try {
      res = await fetch(`${base}/session`, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({
          capabilities: {
            // A starved page may take longer than WebDriver's default half a minute for a script.
            alwaysMatch: {
              "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] },
              timeouts: { script: patienceMs * 2 },
            },
          },
        }),
        signal: AbortSignal.timeout(patienceMs * 3),
      });
      body = await res.json();
    } catch (error) {
      throw refused(error.message);
    }
    if (!res.ok) throw refused(JSON.stringify(body));
    const session = new Session(base, body.value.sessionId, driver, () => log);
    if (firstRun === null) return session;
    try {
      await session.answerFirstRun(firstRun);
    } catch (error) {
      await session.close();
      throw error;
    }
    return session;
  }

  constructor(base, id, driver, log) {
    this.base = base;
    this.id = id;
    this.driver = driver;
    this.log = log;
  }

  async call(method, path, body) {
    const res = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json();
    if (!res.ok) throw new Error(`${method} ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  }

  // Runs `script` in the page; its last statement must call the callback `done` with a value.
  async run(script, ...args) {
    return this.call("POST", "/execute/async", {
      script: `const done = arguments[arguments.length - 1]; ${script}`,
      args,
    });
  }

  // Invokes a command through the page's bridge: {ok, value} or {ok: false, error}.
  async invoke(cmd, args) {
    return this.run(
      `window.__QUORVANE__.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value: value instanceof Uint8Array ? Array.from(value) : value }),
         (error) => done({ ok: false, error }))`,
      cmd,
      args,
    );
  }

  // The stored answer to the first-run question, or null.
  async onboarded() {
    const reply = await this.invoke("ui_state_get", { key: onboardedKey });
    if (!reply.ok) throw new Error(`ui_state_get: ${JSON.stringify(reply.error)}`);
    const value = reply.value;
    return value && typeof value === "object" && updateModes.includes(value.mode) ? value : null;
  }

  // Answers the first-run question as a user would, unless an answer is stored already. Choice
  // and Continue are pressed in two calls, so the page has taken the choice before Continue.
  async answerFirstRun(mode) {
    await waitFor(() => this.run("done(document.readyState === 'complete' && !!window.__QUORVANE__)"), 30000, "the page");
    if (await this.onboarded()) return;
    await waitFor(() => this.run(`
      const choice = document.querySelector('.update-onboarding input[value="' + arguments[0] + '"]');
      if (choice) choice.click();
      done(!!choice && choice.checked);`, mode), 30000, "the first-run question");
    await this.run("document.querySelector('.update-onboarding .btn--primary').click(); done(true)");
    await waitFor(async () => (await this.onboarded())?.mode === mode, 10000, "the first-run answer stored");
  }

  async title() {
    return this.call("GET", "/title");
  }

  // Processor time (ms) the program and its web helpers have used so far; the shells and
  // commands it runs are not counted.
  cpuMs() {
    const all = processes();
    let total = 0;
    const walk = (parent, depth) => {
      for (const p of all.filter((q) => q.parent === parent)) {
        if (depth === 0 || p.name.startsWith("WebKit")) total += p.cpuMs;
        walk(p.pid, depth + 1);
      }
    };
    walk(this.driver.pid, 0);
    return total;
  }

  async close() {
    try {
      await this.call("DELETE", "");
    } catch {
      // The program may have ended already.
    }
    // The driver may reply before it has ended the program, whose quit gate can keep the window
    // open; a program left behind would hold the driver's output pipes, and so this test, open.
    killChildren(this.driver.pid);
    const ended = () => this.driver.exitCode !== null || this.driver.signalCode !== null;
    this.driver.kill("SIGTERM");
    await new Promise((r) => (ended() ? r() : this.driver.on("exit", r)));
  }
}
