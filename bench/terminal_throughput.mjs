// Output throughput into the real window, against native terminals on the same display: `cat` of
// a large file and `seq 1 2000000`, each terminal timed the same way from outside. In every
// terminal a small runner waits on a pipe for the workload's name, runs it, then asks the
// terminal for its cursor position: a terminal answers only once it has parsed everything before
// the question, so the answer ends the time, and its column shows the last line arrived whole
// (in our pane the screen's last line is read as well). Beside each time, the processor time of
// every process of that terminal (program, web processes, shell, workload) and of the X server.
// The same bytes fed to our pane's terminal widget from memory show what it takes with the page's
// listeners on it, and fed to a bare widget of the same size what the widget alone takes. Rounds
// alternate which terminal goes first. Run under Xvfb against a Release build:
//   QUORVANE_BIN_DIR=build-rel/bin xvfb-run -a -s '-screen 0 1920x1080x24' node bench/terminal_throughput.mjs [megabytes, default 64] [rounds, default 5] [terminals]
// `terminals` is a comma-separated choice among quorvane, kitty and alacritty (all by default);
// "quorvane-paced" and "quorvane-fixed" run in our window with the page reporting its parse pace
// to the flow window, or not. QUORVANE_BENCH_VARIANTS may name a JSON file of further programs
// to compare, each in a window of its own: { "NAME": { "bin": "other/bin", "env": { ... },
// "page": "a statement run in the page once, with the pane's handle as `pane`" } }, chosen as
// NAME, NAME-paced or NAME-fixed.
import { execFileSync, spawn } from "node:child_process";
import { readFile } from "node:fs/promises";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome } from "../app/tests/e2e/driver.mjs";
import { bigFile, displayServer, line, load, median, startWindow, treeCpuMs } from "./window_bench.mjs";

const megabytes = Number(process.argv[2] ?? 64);
const rounds = Number(process.argv[3] ?? 5);
const chosen = process.argv[4]?.split(",");
const home = makeHome();
const { file, total } = bigFile(home, megabytes);
const workloads = { cat: `cat ${file}`, seq: "seq 1 2000000" };
// What each workload leaves on the screen's last line: cat's file ends inside a line.
const lastLine = { cat: line.repeat(Math.ceil(total / line.length)).slice(0, total).split("\n").at(-1), seq: "" };

const runner = join(home.env.HOME, "runner.sh");
writeFileSync(
  runner,
  `# $1: the pipe the workload's name comes on; $2: the pipe its end is reported on.
stty -echo
echo ready > "$2"
while read -r name < "$1"; do
  case $name in
    cat) ${workloads.cat} ;;
    seq) ${workloads.seq} ;;
    *) exit ;;
  esac
  stty -icanon
  printf '\\033[6n'
  IFS= read -r -s -d R reply
  stty icanon
  echo "\${reply#*[}" > "$2"
done
`,
);
let pipes = 0;
function makePipes() {
  pipes += 1;
  const go = join(home.env.HOME, `go${pipes}`);
  const done = join(home.env.HOME, `done${pipes}`);
  execFileSync("mkfifo", [go, done]);
  return { go, done };
}

const installed = (program) => {
  try {
    execFileSync("which", [program], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
};
// Each native terminal's grid has our pane's size: each line fed costs a terminal in proportion
// to its width.
const natives = {
  kitty: (args, { cols, rows }) => ["kitty", ["--config", "NONE", "-o", "allow_remote_control=no",
    "-o", "remember_window_size=no", "-o", `initial_window_width=${cols}c`, "-o", `initial_window_height=${rows}c`,
    "bash", ...args]],
  alacritty: (args, { cols, rows }) => ["alacritty", ["--config-file", "/dev/null",
    "-o", `window.dimensions.columns=${cols}`, "-o", `window.dimensions.lines=${rows}`, "-e", "bash", ...args]],
};
const present = Object.keys(natives).filter((n) => (chosen ? chosen.includes(n) : installed(n)));
if (!chosen) {
  for (const name of Object.keys(natives).filter((n) => !present.includes(n)))
    console.log(`${name} is not installed: its rounds are skipped`);
}

const xserver = displayServer();
const xCpu = () => (xserver ? treeCpuMs(xserver) : 0);

// One workload through a runner already waiting on `pipes`; `root` is the terminal's process.
async function timed(pipes, root, workload) {
  const cpu = treeCpuMs(root);
  const x = xCpu();
  const started = performance.now();
  const answer = readFile(pipes.done, "utf8");
  writeFileSync(pipes.go, `${workload}\n`);
  // A terminal that died mid-run never answers: the bench then fails instead of waiting for ever.
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no answer to ${workload} within 10 minutes`)), 600000);
  });
  const reply = (await Promise.race([answer, deadline]).finally(() => clearTimeout(timer))).trim();
  const ms = performance.now() - started;
  return { ms, cpu: treeCpuMs(root) - cpu, x: xCpu() - x, column: Number(reply.split(";")[1]) };
}

// A native terminal started for one workload, its runner reporting ready before the clock starts.
async function nativeRun(name, workload, grid) {
  const p = makePipes();
  const [program, args] = natives[name]([runner, p.go, p.done], grid);
  const ready = readFile(p.done, "utf8");
  const child = spawn(program, args, { env: { ...process.env, HOME: home.env.HOME }, stdio: "ignore" });
  const exited = new Promise((resolve) => child.on("exit", resolve));
  await ready;
  const r = await timed(p, child.pid, workload);
  writeFileSync(p.go, "quit\n");
  await exited;
  return r;
}

const paneHandle = "document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane";

// Our program under test: the build's own, and any variants (another build, other environment),
// each in a window of its own with a runner of its own. Each window runs "NAME" as the page is
// set up, "NAME-paced" with the page reporting its parse pace, "NAME-fixed" without it.
const variantSpecs = process.env.QUORVANE_BENCH_VARIANTS ? JSON.parse(readFileSync(process.env.QUORVANE_BENCH_VARIANTS, "utf8")) : {};
const windowNames = ["quorvane", ...Object.keys(variantSpecs)];
const chosenOurs = (chosen ?? ["quorvane"]).filter((n) => windowNames.includes(n.replace(/-(paced|fixed)$/, "")));
const windows = {};
async function openWindow(name) {
  const spec = variantSpecs[name] ?? {};
  const h = name === "quorvane" ? home : makeHome();
  const s = await startWindow(h, { extraEnv: spec.env ?? {}, ...(spec.bin ? { binary: join(spec.bin, "quorvane") } : {}) });
  const grid = await s.run(`const t = ${paneHandle}.terminal; done({ cols: t.cols, rows: t.rows })`);
  if (spec.page) await s.run(`const pane = ${paneHandle}; ${spec.page}; done(true)`);
  const pipes = makePipes();
  const ready = readFile(pipes.done, "utf8");
  await s.run(`${paneHandle}.controller.send(arguments[0]); done(true)`, `bash ${runner} ${pipes.go} ${pipes.done}\r`);
  await ready;
  // WebGL draws into a canvas of its own; the DOM renderer into rows of elements.
  const renderer = await s.run(`done(${paneHandle}.terminal.element.querySelector('.xterm-screen canvas') ? 'WebGL' : 'DOM')`);
  windows[name] = { s, grid, pipes, home: h, renderer };
}

const ourRun = async (name, workload) => {
  const [, base, pace] = name.match(/^(.*?)(?:-(paced|fixed))?$/);
  const w = windows[base];
  const setPace = (on) => w.s.run(`const c = ${paneHandle}.controller; const was = c.reportPace; if (arguments[0] !== null) c.reportPace = arguments[0]; done(was);`, on);
  const was = pace ? await setPace(pace === "paced") : null;
  const r = await timed(w.pipes, w.s.driver.pid, workload);
  if (pace) await setPace(was);
  const screen = await w.s.run(`
    const buf = ${paneHandle}.terminal.buffer.active;
    done(buf.getLine(buf.baseY + buf.cursorY).translateToString(true));`);
  return { ...r, screen };
};

try {
  for (const name of new Set(chosenOurs.map((n) => n.replace(/-(paced|fixed)$/, "")).concat("quorvane"))) await openWindow(name);
  const s = windows.quorvane.s;
  const grid = windows.quorvane.grid;

  // From memory: the same bytes fed into the same pane's terminal, what the terminal widget takes
  // for them with the page's own listeners on it; "bare", into a terminal of the same options and
  // size that only this bench made, laid over the pane, what the widget alone takes. Both are fed
  // as the live path feeds a pane: through a session controller of the page's own kind, in
  // messages of 256 KiB, with no more than a flow window of 2 MiB unacknowledged.
  const fromMemory = (workload, bare = false) => s.run(`
    const h = ${paneHandle};
    let term = h.terminal;
    let cover = null;
    if (arguments[3]) {
      const box = term.element.getBoundingClientRect();
      cover = document.createElement('div');
      Object.assign(cover.style, { position: 'fixed', left: box.left + 'px', top: box.top + 'px',
        width: box.width + 'px', height: box.height + 'px', zIndex: 10000 });
      document.body.append(cover);
      const o = h.terminal.options;
      term = new h.terminal.constructor({ fontFamily: o.fontFamily, fontSize: o.fontSize,
        lineHeight: o.lineHeight, scrollback: o.scrollback, theme: o.theme, cols: h.terminal.cols, rows: h.terminal.rows });
      term.open(cover);
    }
    let text;
    if (arguments[2] === 'seq') {
      const numbers = [];
      for (let i = 1; i <= 2000000; i++) numbers.push(i);
      text = numbers.join('\\r\\n') + '\\r\\n';
    } else {
      const once = arguments[0].replace(/\\n/g, '\\r\\n');
      text = once.repeat(Math.ceil(arguments[1] / once.length)).slice(0, arguments[1]);
    }
    const bytes = new TextEncoder().encode(text);
    const message = 262144;
    const flowWindow = 2097152;
    let at = 0;
    let owed = 0;
    let handlers = null;
    let started = 0;
    let controller = null;
    const feed = () => {
      while (at < bytes.length && owed < flowWindow) {
        const piece = bytes.subarray(at, at + message);
        at += piece.length;
        owed += piece.length;
        handlers.onData(piece);
      }
    };
    const api = {
      spawn: async (request, h) => {
        handlers = h;
        return { id: 'bench', shell: 'bench', shellId: 'bench', cwd: '/', pid: 0, shellIntegration: false };
      },
      write: async () => null,
      resize: async () => null,
      close: async () => null,
      acknowledge: (id, count) => {
        owed -= count;
        if (at >= bytes.length && owed === 0) {
          const ms = performance.now() - started;
          controller.dispose();
          if (cover) {
            term.dispose();
            cover.remove();
          }
          done(ms);
        } else feed();
      },
    };
    const quiet = { onStatus() {}, onBlock() {}, onSession() {} };
    controller = new h.controller.constructor(term, api, {}, quiet);
    controller.start().then(() => {
      started = performance.now();
      feed();
    });`, line, total, workload, bare);

  // One round of each warms up the engine's compiled code and fills the scrollback; single runs
  // vary widely with the machine's load, so everything is compared by medians of alternating rounds.
  for (const name of Object.keys(windows)) await ourRun(name, "cat");
  await fromMemory("cat");
  const terminals = [...chosenOurs, ...present];
  const results = {};
  const loads = [];
  const wrong = [];
  for (let round = 0; round < rounds; round++) {
    const order = terminals.map((_, i) => terminals[(i + round) % terminals.length]);
    loads.push(load());
    for (const w of Object.keys(workloads)) {
      for (const n of order) {
        const r = chosenOurs.includes(n) ? await ourRun(n, w) : await nativeRun(n, w, grid);
        const expectedColumn = (lastLine[w].length % grid.cols) + 1;
        if (r.column !== expectedColumn || (r.screen !== undefined && r.screen.trimEnd() !== lastLine[w].trimEnd()))
          wrong.push(`${n} ${w} round ${round + 1}: column ${r.column} (expected ${expectedColumn})${r.screen !== undefined ? `, last line "${r.screen.trimEnd()}"` : ""}`);
        (results[`${n} ${w}`] ??= []).push(r);
      }
    }
    for (const w of Object.keys(workloads)) {
      const pair = [false, true];
      for (const bare of round % 2 ? pair.reverse() : pair)
        (results[`${bare ? "bare" : "memory"} ${w}`] ??= []).push({ ms: await fromMemory(w, bare) });
    }
  }
  loads.push(load());

  const figures = (rs, key) => {
    const values = rs.map((r) => r[key]);
    return `median ${median(values).toFixed(0).padStart(6)}  range ${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)}`;
  };
  console.log(`${megabytes} MiB cat and seq 1 2000000, ${grid.cols}x${grid.rows} cells, ${rounds} alternating rounds, load ${Math.min(...loads).toFixed(0)}-${Math.max(...loads).toFixed(0)}:`);
  for (const [name, w] of Object.entries(windows)) console.log(`  ${name} draws with the ${w.renderer} renderer`);
  console.log("time, from the workload's start to the terminal's answer after its last byte (ms):");
  for (const [name, rs] of Object.entries(results)) console.log(`  ${name.padEnd(16)} ${figures(rs, "ms")}`);
  console.log("processor time of the terminal's processes, and of the X server (ms):");
  for (const [name, rs] of Object.entries(results)) {
    if (rs[0].cpu !== undefined) console.log(`  ${name.padEnd(16)} ${figures(rs, "cpu")}   X server ${figures(rs, "x")}`);
  }
  console.log(wrong.length ? `  the last line did not arrive whole:\n    ${wrong.join("\n    ")}` : "  every run's last line arrived whole");
  // Each of ours against each native terminal, and each of ours against the first of ours.
  for (const w of Object.keys(workloads)) {
    for (const mine of chosenOurs) {
      const ours = results[`${mine} ${w}`];
      for (const n of [...present, ...chosenOurs.slice(0, 1).filter((o) => o !== mine)]) {
        const theirs = results[`${n} ${w}`];
        const ratio = (key) => median(ours.map((r) => r[key])) / median(theirs.map((r) => r[key]));
        const all = (rs) => median(rs.map((r) => r.cpu + r.x));
        console.log(`  ${w}: ${mine} ${ratio("ms").toFixed(2)}x ${n}'s time, ${(all(ours) / all(theirs)).toFixed(2)}x its processor time with the X server's`);
      }
    }
  }
  const rate = (ms) => (megabytes / (ms / 1000)).toFixed(1);
  for (const mine of chosenOurs)
    console.log(`  cat through ${mine} ${rate(median(results[`${mine} cat`].map((r) => r.ms)))} MiB/s`);
  console.log(`  cat from memory ${rate(median(results["memory cat"].map((r) => r.ms)))} MiB/s`);
  console.log(`  cat from memory into a bare widget ${rate(median(results["bare cat"].map((r) => r.ms)))} MiB/s`);
  for (const w of Object.values(windows)) writeFileSync(w.pipes.go, "quit\n");
} catch (error) {
  // The program's own report (a sanitizer's, say) is in the driver's log.
  for (const w of Object.values(windows)) console.error(w.s.log().slice(-20000));
  throw error;
} finally {
  for (const w of Object.values(windows)) {
    await w.s.close();
    if (w.home !== home) w.home.remove();
  }
  home.remove();
}
