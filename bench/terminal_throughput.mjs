// Output throughput into xterm.js in the real window: `cat` of a large file in a pane's shell,
// from the command's Enter to the last byte parsed by the terminal, against the same bytes fed to
// the same terminal from memory. Run under Xvfb:
//   QUORVANE_BIN_DIR=build/bin xvfb-run -a node bench/terminal_throughput.mjs [megabytes, default 16] [rounds, default 9]
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "../app/tests/e2e/driver.mjs";

const megabytes = Number(process.argv[2] ?? 16);
const rounds = Number(process.argv[3] ?? 9);
const home = makeHome();
const file = join(home.env.HOME, "big.txt");
// Printable lines of mixed length, the kind of output a build or a log produces.
const line = "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ -=+*/ build output\n";
const total = megabytes * 1024 * 1024;
writeFileSync(file, line.repeat(Math.ceil(total / line.length)).slice(0, total));

const s = await Session.start({ home, extraEnv: { SHELL: "/bin/bash" } });
try {
  await s.call("POST", "/timeouts", { script: 600000 });
  await waitFor(
    () => s.run("const el = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host'); done(!!(el && el.quorvanePane && el.quorvanePane.mirror.phase === 'input'))"),
    90000,
    "prompt",
  );
  // Through the core: type the command into the session and wait until the terminal parses the
  // D mark the shell prints after cat's last byte. The mirror's block is no end signal: once its
  // first line leaves the scrollback the mirror rightly drops it.
  const throughCore = () => s.run(`
    const h = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane;
    // Counts what reached the terminal, so a lost byte shows up in the figures.
    let received = 0;
    const write = h.terminal.write.bind(h.terminal);
    h.terminal.write = (data, cb) => {
      received += typeof data === 'string' ? data.length : data.byteLength;
      return write(data, cb);
    };
    let started = 0;
    const mark = h.terminal.parser.registerOscHandler(133, (payload) => {
      if (started && payload.startsWith('D')) {
        const ms = performance.now() - started;
        mark.dispose();
        h.terminal.write = write;
        done({ ms, received });
      }
      return false;
    });
    h.controller.send('cat ' + arguments[0] + '\\r');
    started = performance.now();`, file);
  // From memory: the same bytes written straight into the same pane's terminal.
  const fromMemory = () => s.run(`
    const h = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane;
    const text = arguments[0].replace(/\\n/g, '\\r\\n');
    const bytes = new TextEncoder().encode(text.repeat(Math.ceil(arguments[1] / text.length)).slice(0, arguments[1]));
    const chunk = 262144;
    const started = performance.now();
    for (let i = 0; i < bytes.length; i += chunk) h.terminal.write(bytes.subarray(i, i + chunk));
    h.terminal.write('', () => done(performance.now() - started));`, line, total);
  // Single runs vary widely with how many frames the page draws meanwhile, so the two are
  // measured in alternating rounds and compared by their medians, after one round of each that
  // warms up the engine's compiled code and fills the scrollback.
  await throughCore();
  await fromMemory();
  const natives = [];
  const memories = [];
  for (let round = 0; round < rounds; round++) {
    natives.push(await throughCore());
    memories.push(await fromMemory());
  }
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const native = median(natives.map((n) => n.ms));
  const memory = median(memories);
  const rate = (ms) => (megabytes / (ms / 1000)).toFixed(1);
  const list = (values) => values.map((ms) => ms.toFixed(0)).join(", ");
  console.log(`${megabytes} MB through the core, ${rounds} rounds: ${list(natives.map((n) => n.ms))} ms`);
  console.log(`  bytes that reached the terminal: ${[...new Set(natives.map((n) => n.received))].join(", ")}`);
  console.log(`${megabytes} MB from memory, ${rounds} rounds:  ${list(memories)} ms`);
  console.log(`medians: ${rate(native)} MB/s through the core, ${rate(memory)} MB/s from memory`);
  console.log(`ratio: ${(memory / native).toFixed(2)} of the in-page rate (goal 0.7)`);
} catch (error) {
  // The program's own report (a sanitizer's, say) is in the driver's log.
  console.error(s.log().slice(-20000));
  throw error;
} finally {
  await s.close();
  home.remove();
}
