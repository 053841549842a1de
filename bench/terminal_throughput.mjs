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
//   QUORVANE_BIN_DIR=build-rel/bin xvfb-run -a -s '-screen 0 1920x1080x24' node bench/terminal_throughput.mjs [megabytes, default 64] [rounds, default 5] [terminals] [pane counts]
// `terminals` is a comma-separated choice among quorvane, kitty and alacritty (all by default);
// "quorvane-paced" and "quorvane-fixed" run in our window with the page reporting its parse pace
// to the flow window, or not. "quorvane-canvas" (also with -paced or -fixed after it) runs in our
// window with its panes drawn by xterm.js's canvas add-on, which this bench puts into the page
// for those runs only; choosing it also feeds the pane's widget and a bare widget from memory
// with the canvas add-on, and counts the frames each run drew and the rows they repainted.
// QUORVANE_BENCH_VARIANTS may name a JSON file of further programs to compare, each in a window
// of its own: { "NAME": { "bin": "other/bin", "env": { ... }, "page": "a statement run in the
// page once, with the pane's handle as `pane`" } }, chosen as NAME, NAME-canvas, NAME-paced or
// NAME-fixed.
// `pane counts` (such as 2,4,8) measures panes streaming at once instead: for each count, our
// window split into that many panes of one size, each running `cat` of a file of `megabytes`
// at once, against as many native terminals, one of each pane's grid (a program each: one
// native window with splits would not give its panes our panes' grids), timed from the first
// start to the last answer, with the processor time of all their processes and the X server's.
// "kitty-windows" there runs one kitty with a window for each pane instead, in its own layout.
import { execFileSync, spawn } from "node:child_process";
import { readFile } from "node:fs/promises";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, waitFor } from "../app/tests/e2e/driver.mjs";
import { atPrompts, bigFile, displayServer, line, load, median, panesScript, splitInto, startWindow, treeCpuMs } from "./window_bench.mjs";

const megabytes = Number(process.argv[2] ?? 64);
const rounds = Number(process.argv[3] ?? 5);
const chosen = process.argv[4]?.split(",");
// The splits only add panes, so the counts are measured from the fewest up.
const paneCounts = process.argv[5]?.split(",").map(Number).sort((a, b) => a - b);
if (paneCounts && !paneCounts.every((n) => Number.isInteger(n) && n >= 1 && n <= 16)) {
  console.error(`pane counts are whole numbers from 1 to 16, separated by commas, not "${process.argv[5]}"`);
  process.exit(2);
}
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
  echo "\${reply#*[} $(stty size)" > "$2"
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
// One kitty with a window for each pane, in its grid layout: one process parses every stream, as
// the page's one thread does for our panes. Its windows' grids are kitty's (8 windows make columns
// of 2, 2 and 4), each as its runner reads it when it answers; the whole window is the size of ours.
const windowed = {
  "kitty-windows": (runs, { cols, rows }) => ["kitty", ["--config", "NONE", "-o", "allow_remote_control=no",
    "-o", "remember_window_size=no", "-o", `initial_window_width=${cols}c`, "-o", `initial_window_height=${rows}c`,
    "--session", sessionFile(runs)]],
};
let sessions = 0;
function sessionFile(runs) {
  sessions += 1;
  const path = join(home.env.HOME, `session${sessions}.kitty`);
  writeFileSync(path, ["layout grid", ...runs.map((args) => `launch bash ${args.join(" ")}`)].join("\n") + "\n");
  return path;
}
const present = [
  ...Object.keys(natives).filter((n) => (chosen ? chosen.includes(n) : installed(n))),
  ...Object.keys(windowed).filter((n) => chosen?.includes(n)),
];
if (!chosen) {
  for (const name of Object.keys(natives).filter((n) => !present.includes(n)))
    console.log(`${name} is not installed: its rounds are skipped`);
}

const xserver = displayServer();
const xCpu = () => (xserver ? treeCpuMs(xserver) : 0);

// One workload through each of the runners already waiting on `targets` (their pipes), all
// started at once and timed until the last answers; `cpu` sums the terminals' processor time.
async function timed(targets, cpu, workload) {
  const cpuBefore = cpu();
  const x = xCpu();
  const started = performance.now();
  const answers = Promise.all(targets.map((pipes) => readFile(pipes.done, "utf8")));
  for (const pipes of targets) writeFileSync(pipes.go, `${workload}\n`);
  // A terminal that died mid-run never answers: the bench then fails instead of waiting for ever.
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no answer to ${workload} within 10 minutes`)), 600000);
  });
  const replies = await Promise.race([answers, deadline]).finally(() => clearTimeout(timer));
  const ms = performance.now() - started;
  // Each reply is "row;column rows columns": where the cursor is, and the runner's grid.
  const fields = replies.map((reply) => reply.trim().split(/[; ]/).map(Number));
  return {
    ms,
    cpu: cpu() - cpuBefore,
    x: xCpu() - x,
    columns: fields.map((f) => f[1]),
    sizes: fields.map((f) => ({ rows: f[2], cols: f[3] })),
  };
}

// The grids' panes as one window holds them when split evenly (see splitInto): side by side
// first, then in rows of equal columns, a cell between panes.
function wholeWindow(grids) {
  const across = grids.length <= 2 ? grids.length : Math.ceil(grids.length / 2);
  const down = Math.ceil(grids.length / across);
  return { cols: across * grids[0].cols + across - 1, rows: down * grids[0].rows + down - 1 };
}

// Native terminals for one workload: a program for each of `grids`, or one with a window for each
// (`windowed`, answering the grids its windows have), their runners reporting ready before the
// clock starts.
async function nativeRun(name, workload, grids) {
  const pipes = grids.map(() => makePipes());
  const runs = pipes.map((p) => [runner, p.go, p.done]);
  const launches = windowed[name]
    ? [windowed[name](runs, wholeWindow(grids))]
    : runs.map((args, k) => natives[name](args, grids[k]));
  const ready = Promise.all(pipes.map((p) => readFile(p.done, "utf8")));
  const children = launches.map(([program, args]) =>
    spawn(program, args, { env: { ...process.env, HOME: home.env.HOME }, stdio: "ignore" }));
  const exited = Promise.all(children.map((child) => new Promise((resolve) => child.on("exit", resolve))));
  await ready;
  const r = await timed(pipes, () => children.reduce((sum, child) => sum + treeCpuMs(child.pid), 0), workload);
  for (const p of pipes) writeFileSync(p.go, "quit\n");
  await exited;
  return windowed[name] ? { ...r, grids: r.sizes } : r;
}

const paneHandle = "document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane";

// Our program under test: the build's own, and any variants (another build, other environment),
// each in a window of its own with a runner of its own in each pane. Each window runs "NAME" as
// the page is set up, "NAME-paced" with the page reporting its parse pace, "NAME-fixed" without
// it, and "NAME-canvas" with the canvas add-on drawing its panes.
const variantSpecs = process.env.QUORVANE_BENCH_VARIANTS ? JSON.parse(readFileSync(process.env.QUORVANE_BENCH_VARIANTS, "utf8")) : {};
const windowNames = ["quorvane", ...Object.keys(variantSpecs)];
const ourName = (name) => name.match(/^(.*?)(-canvas)?(?:-(paced|fixed))?$/);
const chosenOurs = (chosen ?? ["quorvane"]).filter((n) => windowNames.includes(ourName(n)[1]));
const canvasChosen = chosenOurs.some((n) => ourName(n)[2]);
// The add-on's browser bundle, which defines `CanvasAddon` in the page it runs in: the program
// itself ships only the DOM and WebGL renderers.
const canvasAddon = canvasChosen
  ? readFileSync(new URL("../app/ui/node_modules/@xterm/addon-canvas/lib/addon-canvas.js", import.meta.url), "utf8")
  : null;
const windows = {};

const gridsScript = `done(${panesScript}.map((h) => ({ cols: h.terminal.cols, rows: h.terminal.rows })))`;

// Starts a runner in each pane of the visible tab, waiting for its pipes, and answers the panes'
// grids as they are while the runners run: a pane's composer hides once a command has run a
// while, and its terminal then takes the composer's rows.
async function startRunners(s) {
  const count = await s.run(`done(${panesScript}.length)`);
  const runners = [];
  for (let k = 0; k < count; k++) {
    const pipes = makePipes();
    const ready = readFile(pipes.done, "utf8");
    await s.run(`${panesScript}[arguments[1]].controller.send(arguments[0]); done(true)`, `bash ${runner} ${pipes.go} ${pipes.done}\r`, k);
    await ready;
    runners.push(pipes);
  }
  await waitFor(() => s.run("done(!document.querySelector('.panes:not([hidden]) .pane .composer:not([hidden])'))"), 30000, "the composers hidden");
  return { runners, grids: await s.run(`requestAnimationFrame(() => requestAnimationFrame(() => { ${gridsScript} }))`) };
}

// WebGL draws into one canvas, the canvas add-on into layers of canvases, the DOM renderer into
// rows of elements.
const rendererScript = `const screen = ${paneHandle}.terminal.element.querySelector('.xterm-screen');
  done(screen.querySelector('canvas.xterm-text-layer') ? 'canvas' : screen.querySelector('canvas') ? 'WebGL' : 'DOM')`;

async function openWindow(name) {
  const spec = variantSpecs[name] ?? {};
  const h = name === "quorvane" ? home : makeHome();
  const s = await startWindow(h, { extraEnv: spec.env ?? {}, ...(spec.bin ? { binary: join(spec.bin, "quorvane") } : {}) });
  if (spec.page) await s.run(`const pane = ${paneHandle}; ${spec.page}; done(true)`);
  if (canvasAddon) await s.run(`${canvasAddon}\ndone(true)`);
  const renderer = await s.run(rendererScript);
  windows[name] = { s, home: h, renderer, ...(await startRunners(s)) };
}

// Ends the window's runners, splits it into `count` panes of one size and starts a runner in each.
async function splitWindow(w, count) {
  for (const pipes of w.runners) writeFileSync(pipes.go, "quit\n");
  await atPrompts(w.s, w.runners.length);
  await splitInto(w.s, count, { even: true });
  Object.assign(w, await startRunners(w.s));
}

// Loads the canvas add-on into every pane of the visible tab, or disposes of it again, and answers
// once the panes have drawn. Disposed, it leaves xterm.js's DOM renderer, the one the page draws
// with on a software rasteriser.
const canvasScript = `
  const panes = ${panesScript};
  window.__benchCanvas ??= new Map();
  for (const h of panes) {
    if (arguments[0]) {
      const addon = new window.CanvasAddon.CanvasAddon();
      h.terminal.loadAddon(addon);
      window.__benchCanvas.set(h, addon);
      if (!h.terminal.element.querySelector('.xterm-screen canvas.xterm-text-layer')) throw new Error('the canvas add-on made no canvas');
    } else {
      window.__benchCanvas.get(h).dispose();
      window.__benchCanvas.delete(h);
    }
  }
  requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`;

// Counts the frames the visible tab's terminals draw and the rows those repaint, until asked.
const framesScript = `
  if (arguments[0]) {
    const count = { frames: 0, rows: 0 };
    const subs = ${panesScript}.map((h) => h.terminal.onRender(({ start, end }) => {
      count.frames++;
      count.rows += end - start + 1;
    }));
    window.__benchFrames = { count, subs };
    done(true);
  } else {
    const { count, subs } = window.__benchFrames;
    for (const sub of subs) sub.dispose();
    delete window.__benchFrames;
    done(count);
  }`;

const ourRun = async (name, workload) => {
  const [, base, canvas, pace] = ourName(name);
  const w = windows[base];
  const setPace = (on) => w.s.run(`done(${panesScript}.map((h, i) => { const was = h.controller.reportPace; h.controller.reportPace = arguments[0][i]; return was; }))`, on);
  const was = pace ? await setPace(w.runners.map(() => pace === "paced")) : null;
  if (canvas) await w.s.run(canvasScript, true);
  await w.s.run(framesScript, true);
  const r = await timed(w.runners, () => treeCpuMs(w.s.driver.pid), workload);
  const drawn = await w.s.run(framesScript, false);
  if (canvas) await w.s.run(canvasScript, false);
  if (pace) await setPace(was);
  const screens = await w.s.run(`done(${panesScript}.map((h) => {
    const buf = h.terminal.buffer.active;
    return buf.getLine(buf.baseY + buf.cursorY).translateToString(true);
  }))`);
  return { ...r, ...drawn, screens, grids: await w.s.run(gridsScript) };
};

// One run of each window warms up the engine's compiled code and fills the scrollback, and one
// with the canvas add-on its code too.
async function warmUp() {
  for (const name of Object.keys(windows)) {
    await ourRun(name, "cat");
    if (canvasChosen) await ourRun(`${name}-canvas`, "cat");
  }
}

// What a terminal `cols` wide shows of `text` on its cursor's row.
const lastRow = (text, cols) => text.slice(text.length - (text.length % cols));

// Alternating rounds of each workload in each terminal, the native ones started with `grids`;
// each run's last line is checked against what it must be. `afterRound` runs what else a round
// measures.
async function measure(workloadNames, grids, afterRound = async () => {}) {
  const terminals = [...chosenOurs, ...present];
  const results = {};
  const loads = [];
  const wrong = [];
  for (let round = 0; round < rounds; round++) {
    const order = terminals.map((_, i) => terminals[(i + round) % terminals.length]);
    loads.push(load());
    for (const w of workloadNames) {
      for (const n of order) {
        const r = chosenOurs.includes(n) ? await ourRun(n, w) : { grids, ...(await nativeRun(n, w, grids)) };
        r.columns.forEach((column, k) => {
          const expected = lastRow(lastLine[w], r.grids[k].cols);
          const screen = r.screens?.[k];
          if (column !== expected.length + 1 || (screen !== undefined && screen.trimEnd() !== expected.trimEnd()))
            wrong.push(`${n} ${w} round ${round + 1}${r.columns.length > 1 ? ` pane ${k + 1}` : ""}: column ${column} (expected ${expected.length + 1})${screen !== undefined ? `, last line "${screen.trimEnd()}"` : ""}`);
        });
        (results[`${n} ${w}`] ??= []).push(r);
      }
    }
    await afterRound(round, results);
  }
  loads.push(load());
  return { results, loads, wrong };
}

const figures = (rs, key) => {
  const values = rs.map((r) => r[key]);
  return `median ${median(values).toFixed(0).padStart(6)}  range ${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)}`;
};
// Names line up in a column as wide as the longest.
const nameWidth = (results) => Math.max(16, ...Object.keys(results).map((name) => name.length));
const loadRange = (loads) => `load ${Math.min(...loads).toFixed(0)}-${Math.max(...loads).toFixed(0)}`;

// The times and processor times of `results`, whether every last line arrived, and each of ours
// against each native terminal and against the first of ours.
function report({ results, wrong }, workloadNames, timeLine) {
  const width = nameWidth(results);
  console.log(timeLine);
  for (const [name, rs] of Object.entries(results)) console.log(`  ${name.padEnd(width)} ${figures(rs, "ms")}`);
  console.log("processor time of the terminal's processes, and of the X server (ms):");
  for (const [name, rs] of Object.entries(results)) {
    if (rs[0].cpu !== undefined) console.log(`  ${name.padEnd(width)} ${figures(rs, "cpu")}   X server ${figures(rs, "x")}`);
  }
  console.log(wrong.length ? `  the last line did not arrive whole:\n    ${wrong.join("\n    ")}` : "  every run's last line arrived whole");
  for (const w of workloadNames) {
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
}

// The frames drawn in the runs that counted them, and what each repainted.
function reportFrames(results) {
  const width = nameWidth(results);
  console.log("frames the page drew, and the terminal rows each repainted:");
  for (const [name, rs] of Object.entries(results)) {
    if (rs[0].frames === undefined) continue;
    const frames = median(rs.map((r) => r.frames));
    const rows = median(rs.map((r) => r.rows / Math.max(1, r.frames)));
    console.log(`  ${name.padEnd(width)} ${figures(rs, "frames")}, ${(median(rs.map((r) => r.ms)) / Math.max(1, frames)).toFixed(1)} ms and ${rows.toFixed(1)} rows a frame`);
  }
}

const rate = (ms, count = 1) => ((count * megabytes) / (ms / 1000)).toFixed(1);

try {
  for (const name of new Set(chosenOurs.map((n) => ourName(n)[1]).concat("quorvane"))) await openWindow(name);
  const s = windows.quorvane.s;

  // From memory: the same bytes fed into the same pane's terminal, what the terminal widget takes
  // for them with the page's own listeners on it; "bare", into a terminal of the same options and
  // size that only this bench made, laid over the pane, what the widget alone takes; either drawn
  // by the renderer the page chose or, with `canvas`, by the canvas add-on. All are fed as the
  // live path feeds a pane: through a session controller of the page's own kind, in messages of
  // 256 KiB, with no more than a flow window of 2 MiB unacknowledged.
  const fromMemory = (workload, bare = false, canvas = false) => s.run(`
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
    const addon = arguments[4] ? new window.CanvasAddon.CanvasAddon() : null;
    if (addon) term.loadAddon(addon);
    const drawn = { frames: 0, rows: 0 };
    const rendered = term.onRender(({ start, end }) => {
      drawn.frames++;
      drawn.rows += end - start + 1;
    });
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
          rendered.dispose();
          controller.dispose();
          if (cover) {
            term.dispose();
            cover.remove();
          } else if (addon) addon.dispose();
          done({ ms, ...drawn });
        } else feed();
      },
    };
    const quiet = { onStatus() {}, onBlock() {}, onSession() {} };
    controller = new h.controller.constructor(term, api, {}, quiet);
    controller.start().then(() => {
      started = performance.now();
      feed();
    });`, line, total, workload, bare, canvas);

  // Single runs vary widely with the machine's load, so everything is compared by medians of
  // alternating rounds, each after a warm-up.
  if (!paneCounts) {
    await warmUp();
    const grid = windows.quorvane.grids[0];
    await fromMemory("cat");
    if (canvasChosen) await fromMemory("cat", false, true);
    const feeds = { memory: [false, false], bare: [true, false] };
    if (canvasChosen) Object.assign(feeds, { "memory canvas": [false, true], "bare canvas": [true, true] });
    const feedNames = Object.keys(feeds);
    const measured = await measure(Object.keys(workloads), [grid], async (round, results) => {
      for (const w of Object.keys(workloads)) {
        for (const name of feedNames.map((_, i) => feedNames[(i + round) % feedNames.length]))
          (results[`${name} ${w}`] ??= []).push(await fromMemory(w, ...feeds[name]));
      }
    });
    const { results } = measured;
    console.log(`${megabytes} MiB cat and seq 1 2000000, ${grid.cols}x${grid.rows} cells, ${rounds} alternating rounds, ${loadRange(measured.loads)}:`);
    for (const [name, w] of Object.entries(windows)) console.log(`  ${name} draws with the ${w.renderer} renderer`);
    for (const name of chosenOurs.filter((n) => ourName(n)[2])) console.log(`  ${name} draws with xterm.js's canvas add-on`);
    report(measured, Object.keys(workloads), "time, from the workload's start to the terminal's answer after its last byte (ms):");
    for (const mine of chosenOurs)
      console.log(`  cat through ${mine} ${rate(median(results[`${mine} cat`].map((r) => r.ms)))} MiB/s`);
    console.log(`  cat from memory ${rate(median(results["memory cat"].map((r) => r.ms)))} MiB/s`);
    console.log(`  cat from memory into a bare widget ${rate(median(results["bare cat"].map((r) => r.ms)))} MiB/s`);
    if (canvasChosen) {
      console.log(`  cat from memory with the canvas add-on ${rate(median(results["memory canvas cat"].map((r) => r.ms)))} MiB/s, into a bare widget with it ${rate(median(results["bare canvas cat"].map((r) => r.ms)))} MiB/s`);
      reportFrames(results);
    }
  }

  // Panes streaming at once: each window split, the counts one after another.
  for (const count of paneCounts ?? []) {
    for (const w of Object.values(windows)) await splitWindow(w, count);
    await warmUp();
    const grids = windows.quorvane.grids;
    const measured = await measure(["cat"], grids);
    const sizes = [...new Set(grids.map((g) => `${g.cols}x${g.rows}`))].join(", ");
    console.log(`${count} pane${count > 1 ? "s" : ""} of one window (${sizes} cells) each streaming cat of ${megabytes} MiB at once, ${rounds} alternating rounds, ${loadRange(measured.loads)}:`);
    report(measured, ["cat"], "time, from the first workload's start to the last terminal's answer after its last byte (ms):");
    const rates = [...chosenOurs, ...present].map((n) => `${n} ${rate(median(measured.results[`${n} cat`].map((r) => r.ms)), count)}`);
    console.log(`  MiB/s in all: ${rates.join(", ")}`);
    if (canvasChosen) reportFrames(measured.results);
  }
  for (const w of Object.values(windows)) for (const pipes of w.runners) writeFileSync(pipes.go, "quit\n");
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
