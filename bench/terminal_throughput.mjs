// Output throughput into xterm.js in the real window, against native terminals on the same display:
// `cat` of a large file and `seq 1 2000000` in a pane's shell, from the command's Enter to the
// terminal parsing the D mark the shell prints after the last byte; the same bytes fed to the same
// terminal from memory; and how long a key typed during a stream takes to come back as its echo.
// kitty and alacritty (when installed) run the same workloads in their own window, timed by the
// shell inside them. Beside each time, the processor time the terminal spent on it: ours is the
// program and its web processes, a native terminal's its own process (neither counts the shell,
// the workload or the X server). Rounds alternate between all of them. Run under Xvfb:
//   QUORVANE_BIN_DIR=build/bin xvfb-run -a node bench/terminal_throughput.mjs [megabytes, default 64] [rounds, default 5]
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "../app/tests/e2e/driver.mjs";

const megabytes = Number(process.argv[2] ?? 64);
const rounds = Number(process.argv[3] ?? 5);
const home = makeHome();
const file = join(home.env.HOME, "big.txt");
// Printable lines of mixed length, the kind of output a build or a log produces; no "~" in them,
// which is the key typed for the echo.
const line = "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ -=+*/ build output\n";
const total = megabytes * 1024 * 1024;
writeFileSync(file, line.repeat(Math.ceil(total / line.length)).slice(0, total));
const workloads = { cat: `cat ${file}`, seq: "seq 1 2000000" };

const installed = (program) => {
  try {
    execFileSync("which", [program], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
};
// Each native terminal runs the workload in a shell that writes its own time, and the terminal's
// (its parent's) processor time over it, to a file and exits. Its grid has our pane's size: each
// line fed costs a terminal in proportion to its width.
const natives = {
  kitty: (script, { cols, rows }) => ["kitty", ["--config", "NONE", "-o", "allow_remote_control=no",
    "-o", "remember_window_size=no", "-o", `initial_window_width=${cols}c`, "-o", `initial_window_height=${rows}c`,
    "sh", "-c", script]],
  alacritty: (script, { cols, rows }) => ["alacritty", ["--config-file", "/dev/null",
    "-o", `window.dimensions.columns=${cols}`, "-o", `window.dimensions.lines=${rows}`, "-e", "sh", "-c", script]],
};
const present = Object.keys(natives).filter(installed);
for (const name of Object.keys(natives).filter((n) => !present.includes(n)))
  console.log(`${name} is not installed: its rounds are skipped`);

async function nativeRun(name, command, grid) {
  const out = join(home.env.HOME, `${name}.ms`);
  rmSync(out, { force: true });
  const ticks = "t() { set -- $(sed 's/.*) //' /proc/$PPID/stat); echo $(( ${12} + ${13} )); }";
  const script = `${ticks}; c=$(t); s=$(date +%s%N); ${command}; e=$(date +%s%N); ` +
    `echo $(( (e - s) / 1000000 )) $(( ($(t) - c) * 10 )) > ${out}`;
  const [program, args] = natives[name](script, grid);
  const child = spawn(program, args, { env: { ...process.env, HOME: home.env.HOME }, stdio: "ignore" });
  const started = Date.now();
  await new Promise((resolve) => child.on("exit", resolve));
  try {
    const [ms, cpu] = readFileSync(out, "utf8").trim().split(" ").map(Number);
    return { ms, cpu };
  } catch {
    throw new Error(`${name} did not run the workload (${Date.now() - started} ms)`);
  }
}

const paneHandle = "document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane";

const s = await Session.start({ home, extraEnv: { SHELL: "/bin/bash" } });
try {
  await s.call("POST", "/timeouts", { script: 600000 });
  await waitFor(
    () => s.run(`const el = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host'); done(!!(el && el.quorvanePane && el.quorvanePane.mirror.phase === 'input'))`),
    90000,
    "prompt",
  );
  const grid = await s.run(`const t = ${paneHandle}.terminal; done({ cols: t.cols, rows: t.rows })`);
  // Through the core: type the command into the session and wait until the terminal parses the
  // D mark the shell prints after its last byte. `echoAfter` types "~" that many milliseconds in
  // and also answers how long its echo took to be parsed.
  const throughCore = (command, echoAfter = 0) => s.run(`
    const h = ${paneHandle};
    // Counts what reached the terminal, so a lost byte shows up in the figures, and notes when
    // the typed key's echo has been parsed.
    let received = 0;
    let typed = 0;
    let echo = null;
    const write = h.terminal.write.bind(h.terminal);
    h.terminal.write = (data, cb) => {
      received += typeof data === 'string' ? data.length : data.byteLength;
      const echoed = typed && echo === null && typeof data !== 'string' && data.includes(126);
      return write(data, () => {
        if (echoed && echo === null) echo = performance.now() - typed;
        if (cb) cb();
      });
    };
    let started = 0;
    const mark = h.terminal.parser.registerOscHandler(133, (payload) => {
      if (started && payload.startsWith('D')) {
        const ms = performance.now() - started;
        mark.dispose();
        h.terminal.write = write;
        // The typed key waits at the next prompt: take it back.
        if (typed) h.controller.send('\\x15');
        done({ ms, received, echo });
      }
      return false;
    });
    h.controller.send(arguments[0] + '\\r');
    started = performance.now();
    if (arguments[1]) setTimeout(() => { typed = performance.now(); h.terminal.input('~', true); }, arguments[1]);`, command, echoAfter);
  // From memory: the same bytes written straight into the same pane's terminal, what the terminal
  // widget alone takes for them.
  const fromMemory = (workload) => s.run(`
    const h = ${paneHandle};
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
    // Written as it is parsed, a few MiB ahead: the terminal refuses more than 50 MB waiting.
    const chunk = 262144;
    let at = 0;
    let waiting = 0;
    const started = performance.now();
    const feed = () => {
      while (at < bytes.length && waiting < 4194304) {
        const piece = bytes.subarray(at, at + chunk);
        at += piece.length;
        waiting += piece.length;
        h.terminal.write(piece, () => {
          waiting -= piece.length;
          if (at >= bytes.length && waiting === 0) done(performance.now() - started);
          else feed();
        });
      }
    };
    feed();`, line, total, workload);

  // One round of each warms up the engine's compiled code and fills the scrollback; single runs
  // vary widely with the machine's load, so everything is compared by medians of alternating rounds.
  await throughCore(workloads.cat);
  await fromMemory("cat");
  const results = { "memory cat": [], "memory seq": [], echo: [] };
  const cpu = {};
  for (const w of Object.keys(workloads)) {
    for (const n of ["quorvane", ...present]) {
      results[`${n} ${w}`] = [];
      cpu[`${n} ${w}`] = [];
    }
  }
  const measured = async (command) => {
    const before = s.cpuMs();
    const r = await throughCore(command);
    return { ...r, cpu: s.cpuMs() - before };
  };
  const received = new Set();
  for (let round = 0; round < rounds; round++) {
    for (const [w, command] of Object.entries(workloads)) {
      const r = await measured(command);
      results[`quorvane ${w}`].push(r.ms);
      cpu[`quorvane ${w}`].push(r.cpu);
      if (w === "cat") received.add(r.received);
      for (const n of present) {
        const native = await nativeRun(n, command, grid);
        results[`${n} ${w}`].push(native.ms);
        cpu[`${n} ${w}`].push(native.cpu);
      }
    }
    const echoed = await throughCore(workloads.cat, 500);
    if (echoed.echo !== null) results.echo.push(echoed.echo);
    for (const w of Object.keys(workloads)) results[`memory ${w}`].push(await fromMemory(w));
  }
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const list = (values) => values.map((ms) => ms.toFixed(0)).join(", ");
  console.log(`${megabytes} MB cat and seq 1 2000000, ${grid.cols}x${grid.rows} cells, ${rounds} alternating rounds (ms):`);
  for (const [name, values] of Object.entries(results)) {
    if (values.length) console.log(`  ${name.padEnd(16)} median ${median(values).toFixed(0).padStart(6)}   ${list(values)}`);
  }
  console.log("processor time (ms):");
  for (const [name, values] of Object.entries(cpu)) {
    if (values.length) console.log(`  ${name.padEnd(16)} median ${median(values).toFixed(0).padStart(6)}   ${list(values)}`);
  }
  console.log(`  bytes of cat that reached the terminal: ${[...received].join(", ")} (the file with a CR per line, the command line, the marks)`);
  for (const w of Object.keys(workloads)) {
    for (const n of present) {
      const ratio = median(results[`quorvane ${w}`]) / median(results[`${n} ${w}`]);
      const cpuRatio = median(cpu[`quorvane ${w}`]) / median(cpu[`${n} ${w}`]);
      console.log(`  ${w}: ${ratio.toFixed(2)}x ${n}'s time, ${cpuRatio.toFixed(2)}x its processor time`);
    }
  }
  const rate = (ms) => (megabytes / (ms / 1000)).toFixed(1);
  console.log(`  cat through the core ${rate(median(results["quorvane cat"]))} MB/s, from memory ${rate(median(results["memory cat"]))} MB/s`);
  if (results.echo.length) console.log(`  key echo during a stream: median ${median(results.echo).toFixed(0)} ms`);
} catch (error) {
  // The program's own report (a sanitizer's, say) is in the driver's log.
  console.error(s.log().slice(-20000));
  throw error;
} finally {
  await s.close();
  home.remove();
}
