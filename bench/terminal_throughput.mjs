// Output throughput into xterm.js in the real window: `cat` of a large file in a pane's shell,
// from the command's Enter to the last byte parsed by the terminal, against the same bytes fed to
// the same terminal from memory. Run under Xvfb:
//   QUORVANE_BIN_DIR=build/bin xvfb-run -a node bench/terminal_throughput.mjs [megabytes, default 16]
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "../app/tests/e2e/driver.mjs";

const megabytes = Number(process.argv[2] ?? 16);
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
  // One round each; single runs vary with the page's frame pacing, so run it a few times.
  const native = await throughCore();
  const memory = await fromMemory();
  const rate = (ms) => (megabytes / (ms / 1000)).toFixed(1);
  console.log(`${megabytes} MB through the core: ${native.ms.toFixed(0)} ms, ${rate(native.ms)} MB/s (${native.received} bytes reached the terminal)`);
  console.log(`${megabytes} MB from memory:      ${memory.toFixed(0)} ms, ${rate(memory)} MB/s`);
  console.log(`ratio: ${(memory / native.ms).toFixed(2)} of the in-page rate (goal 0.7)`);
} catch (error) {
  // The program's own report (a sanitizer's, say) is in the driver's log.
  console.error(s.log().slice(-20000));
  throw error;
} finally {
  await s.close();
  home.remove();
}
