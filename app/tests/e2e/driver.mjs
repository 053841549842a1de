// A small WebDriver client that starts the real quorvane window through WebKitWebDriver, each
// run with its own temporary HOME and XDG folders. Used by the end-to-end tests under Xvfb.
import { spawn, spawnSync } from "node:child_process";
import {
  appendFileSync, chmodSync, copyFileSync, existsSync, mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync,
} from "node:fs";
import { request } from "node:http";
import { createServer } from "node:net";
import { constants, tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const binDir = process.env.QUORVANE_BIN_DIR;
if (!binDir) throw new Error("QUORVANE_BIN_DIR must name the folder holding quorvane");
export const programPath = join(binDir, "quorvane");

// A Debug build trusts the local release server's CA and key from its environment. Any other
// build, such as the Release build users get, trusts only the system store and the key it was
// configured with: the tests that need that server run there when QUORVANE_RELEASE_KEYS names
// the key folder the build was configured with (scripts/test makes one), and the server's CA is
// put in the system store of a private mount namespace (program-run.sh). Elsewhere they are
// skipped with this reason.
export const debugBuild = process.env.QUORVANE_BUILD_TYPE === "Debug";
export const releaseServerSkip = debugBuild || process.env.QUORVANE_RELEASE_KEYS
  ? false
  : "the local release server is trusted by a Debug build, or by one configured with QUORVANE_RELEASE_KEYS's key";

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

// Every process: its pid, parent, command name, state and processor time so far (ms).
export function processes() {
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
        state: fields[0],
        cpuMs: (Number(fields[11]) + Number(fields[12])) * 10,
      });
    } catch {
      // Gone meanwhile.
    }
  }
  return out;
}

// Every process under `pid`, the closest first.
function descendantsOf(pid) {
  const all = processes();
  const found = [];
  for (let parents = [pid]; parents.length > 0; ) {
    const next = all.filter((p) => parents.includes(p.parent)).map((p) => p.pid);
    found.push(...next);
    parents = next;
  }
  return found;
}

function killDescendants(pid) {
  for (const child of descendantsOf(pid)) {
    try {
      process.kill(child, "SIGKILL");
    } catch {
      // Ended meanwhile.
    }
  }
}

const programRun = fileURLToPath(new URL("./program-run.sh", import.meta.url));

// How the program ended, as program-run.sh wrote it: "status N" or "signal NAME", or null while
// it runs (or before it started).
function programEnd(statusFile) {
  let status;
  try {
    status = Number(readFileSync(statusFile, "utf8"));
  } catch {
    return null;
  }
  if (status <= 128) return { status, text: `status ${status}` };
  const signal = Object.keys(constants.signals).find((name) => constants.signals[name] === status - 128);
  return { status, text: `signal ${signal ?? status - 128}` };
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// The last lines of a log, indented to stand under an error's message.
function lastLines(log, count = 30) {
  return log.trimEnd().split("\n").slice(-count).map((line) => `    ${line}`).join("\n");
}

// window-run.sh reads these notes to decide whether a failed run may be run again: only after a
// driver that went away while the program still ran, never after a crash of the program.
function note(name, text) {
  const notes = process.env.QUORVANE_WINDOW_NOTES;
  if (notes) appendFileSync(join(notes, name), `${text}\n`);
}

// Why WebDriver failed a call, once the failure is known: the program ended with a status other
// than 0 (a crash), or the driver ended while the program still ran. Either is noted for
// window-run.sh and returned as a sentence for the error; null when neither holds (the program
// and the driver both still run, or the program ended well). The program's end is written a
// moment after the driver sees it, so a program found gone is given that moment.
async function lossOf(driver, statusFile, log) {
  let pid = null;
  try {
    pid = Number(readFileSync(`${statusFile}.pid`, "utf8")) || null;
  } catch {
    // Not started yet.
  }
  let end = programEnd(statusFile);
  for (let tries = 0; end === null && pid !== null && !alive(pid) && tries < 100; tries++) {
    await new Promise((r) => setTimeout(r, 100));
    end = programEnd(statusFile);
  }
  if (end !== null && end.status !== 0) {
    const text = `the program ended with ${end.text}; the last lines of its log:\n${lastLines(log)}`;
    note("crashed", text);
    return text;
  }
  const driverEnded = driver.exitCode ?? driver.signalCode;
  if (driverEnded !== null && end === null && pid !== null && alive(pid)) {
    const text = `WebKitWebDriver ended (${driverEnded}) while the program still ran`;
    note("driver-lost", text);
    return text;
  }
  return null;
}

// POSTs JSON and reads the JSON reply, without fetch's own five-minute limit on a reply: starting
// a session waits as long as `signal` allows.
function postJson(url, body, signal) {
  return new Promise((resolve, reject) => {
    const req = request(url, { method: "POST", headers: { "content-type": "application/json" }, signal }, (res) => {
      let text = "";
      res.setEncoding("utf8");
      res.on("data", (d) => (text += d));
      res.on("end", () => {
        try {
          resolve({ ok: res.statusCode >= 200 && res.statusCode < 300, body: JSON.parse(text) });
        } catch (error) {
          reject(error);
        }
      });
      res.on("error", reject);
    });
    req.on("error", reject);
    req.end(JSON.stringify(body));
  });
}

// How long a session may take to come up: until shortly before window-run.sh stops the run (it
// names that moment), so a loaded machine gets all the time there is and a start that never
// comes up is still described; ten minutes where nothing names it.
function sessionStartMs() {
  const deadline = Number(process.env.QUORVANE_WINDOW_DEADLINE) * 1000;
  if (!Number.isFinite(deadline) || deadline <= 0) return 600000;
  return Math.max(patienceMs, deadline - Date.now() - 60000);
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
      encoding: "utf8", timeout: 45000,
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
    const statusDir = mkdtempSync(join(tmpdir(), "quorvane-program-"));
    const statusFile = join(statusDir, "status");
    env.QUORVANE_PROGRAM_STATUS = statusFile;
    const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "pipe", "pipe"] });
    let log = "";
    driver.stdout.on("data", (d) => (log += d));
    driver.stderr.on("data", (d) => (log += d));
    const base = `http://127.0.0.1:${port}`;
    await waitFor(async () => (await fetch(`${base}/status`)).ok, 10000, "WebKitWebDriver");
    // The driver waits for the program without a limit of its own: a program that never comes
    // up would otherwise hold the test until its run is stopped, unexplained. A sanitizer build
    // starts in half a minute to a minute on a machine at load 20-25, and in minutes at load 40.
    const refused = async (why) => {
      const loss = await lossOf(driver, statusFile, log);
      const started = loss ? "" : `\n${describeStart(driver.pid)}`;
      killDescendants(driver.pid);
      driver.kill("SIGKILL");
      rmSync(statusDir, { recursive: true, force: true });
      return new Error(`session refused: ${why}${loss ? `: ${loss}` : `\n${log}`}${started}`);
    };
    let reply;
    try {
      reply = await postJson(`${base}/session`, {
        capabilities: {
          // A starved page may take longer than WebDriver's default half a minute for a script.
          // program-run.sh starts the program and notes how it ended.
          alwaysMatch: {
            "webkitgtk:browserOptions": { binary: programRun, args: [binary, "--automation", ...args] },
            timeouts: { script: patienceMs * 2 },
          },
        },
      }, AbortSignal.timeout(sessionStartMs()));
    } catch (error) {
      throw await refused(error.message);
    }
    if (!reply.ok) throw await refused(JSON.stringify(reply.body));
    const session = new Session(base, reply.body.value.sessionId, driver, () => log, statusDir);
    if (firstRun === null) return session;
    try {
      await session.answerFirstRun(firstRun);
    } catch (error) {
      await session.close();
      throw error;
    }
    return session;
  }

  constructor(base, id, driver, log, statusDir) {
    this.base = base;
    this.id = id;
    this.driver = driver;
    this.log = log;
    this.statusDir = statusDir;
    this.statusFile = join(statusDir, "status");
  }

  // The program's pid (program-run.sh stands between it and the driver).
  programPid() {
    return Number(readFileSync(`${this.statusFile}.pid`, "utf8"));
  }

  // A failed call names the program's crash or the driver's end where one explains it.
  async call(method, path, body) {
    let res;
    let json;
    try {
      res = await fetch(`${this.base}/session/${this.id}${path}`, {
        method,
        headers: { "content-type": "application/json" },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      json = await res.json();
    } catch (error) {
      const loss = await lossOf(this.driver, this.statusFile, this.log());
      throw new Error(`${method} ${path}: ${error.message}${loss ? `: ${loss}` : ""}`, { cause: error });
    }
    if (!res.ok) {
      const loss = await lossOf(this.driver, this.statusFile, this.log());
      throw new Error(`${method} ${path}: ${JSON.stringify(json.value)}${loss ? `: ${loss}` : ""}`);
    }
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
    const program = this.programPid();
    let total = 0;
    const walk = (parent) => {
      for (const p of all.filter((q) => q.parent === parent)) {
        if (p.pid === program || p.name.startsWith("WebKit")) total += p.cpuMs;
        walk(p.pid);
      }
    };
    walk(this.driver.pid);
    return total;
  }

  // Ends the session and its program. A program that had ended before with a status other than 0
  // crashed: close() then fails with how it ended and its log's last lines.
  async close() {
    const crash = programEnd(this.statusFile);
    try {
      await this.call("DELETE", "");
    } catch {
      // The program may have ended already.
    }
    // The driver may reply before it has ended the program, whose quit gate can keep the window
    // open; a program left behind would hold the driver's output pipes, and so this test, open.
    killDescendants(this.driver.pid);
    const ended = () => this.driver.exitCode !== null || this.driver.signalCode !== null;
    this.driver.kill("SIGTERM");
    await new Promise((r) => (ended() ? r() : this.driver.on("exit", r)));
    rmSync(this.statusDir, { recursive: true, force: true });
    if (crash !== null && crash.status !== 0) {
      const text = `the program ended with ${crash.text}; the last lines of its log:\n${lastLines(this.log())}`;
      note("crashed", text);
      throw new Error(text);
    }
  }
}
