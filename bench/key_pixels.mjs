// Idle key -> changed pixels: a key pressed through XTest at an idle prompt, timed to the first
// drawing (X DAMAGE) that changes a pixel of the terminal's window, for our window and kitty on
// the same display, alternating which goes first each round. Each key is "a" then BackSpace, so
// the prompt is empty again after each pair. Our prompt's keys go to the composer; kitty's to
// bash, which echoes them. Our time is split into hops: the X server -> the shell's GTK window
// takes the key -> the page's keydown -> its listeners done -> the composer's text in the page ->
// the page's next frame -> the frame callbacks the change asked for -> the frame's style and
// layout -> the shell draws the web view -> the pixels (the shell's hops from its automation
// trace, the page's from listeners this bench adds; the page's clock has a millisecond's grain). QUORVANE_BASELINE_BIN_DIR names a second
// build to measure beside this one. Run under Xvfb against a Release build:
//   QUORVANE_BIN_DIR=build/bin xvfb-run -a -s '-screen 0 1920x1080x24' node bench/key_pixels.mjs [rounds, default 5] [pairs a round, default 10]
import { spawn } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome } from "../app/tests/e2e/driver.mjs";
import { onPath, xProbe } from "./key_pixels_probe.mjs";
import { load, median, percentile, startWindow } from "./window_bench.mjs";

const rounds = Number(process.argv[2] ?? 5);
const pairs = Number(process.argv[3] ?? 10);
const keys = ["a", "BackSpace"];

// Every terminal starts at a plain prompt, with nothing blinking: a blink would count as an answer.
function prepareHome() {
  const home = makeHome();
  writeFileSync(join(home.env.HOME, ".bashrc"), "PS1='$ '\nHISTFILE=/dev/null\n");
  const gtk = join(home.env.XDG_CONFIG_HOME, "gtk-3.0");
  mkdirSync(gtk, { recursive: true });
  writeFileSync(join(gtk, "settings.ini"), "[Settings]\ngtk-cursor-blink=false\n");
  // Our shell starts as a login shell, kitty's not.
  writeFileSync(join(home.env.HOME, ".bash_profile"), ". ~/.bashrc\n");
  return home;
}

const probe = xProbe();
const windowOf = async (pid) => Number((await probe.ask(`find ${pid} 60000`)).split(" ")[1]);

// What the page saw of each key: the keydown, its listeners done (a listener on the window's
// bubbling phase, added last), the composer's text changed, the page's next frame.
const pageMarks = `
  const now = () => (performance.timeOrigin + performance.now()) * 1000;
  const marks = (window.__keyPixels = { keydown: [], handled: [], text: [], frame: [], callbacks: [], rendered: [] });
  let typed = false;
  addEventListener('keydown', () => {
    marks.keydown.push(now());
    typed = true;
    requestAnimationFrame(() => marks.frame.push(now()));
  }, true);
  addEventListener('keydown', () => marks.handled.push(now()));
  new MutationObserver(() => {
    marks.text.push(now());
    if (!typed) return;
    typed = false;
    // After the frame callbacks the text's change asked for (the editor's measuring).
    requestAnimationFrame(() => {
      marks.callbacks.push(now());
      setTimeout(() => marks.rendered.push(now()));
    });
  }).observe(document.body, { subtree: true, childList: true, characterData: true });
  done(true);`;
const takeMarks = `
  const m = window.__keyPixels;
  done(Object.fromEntries(Object.entries(m).map(([k, v]) => [k, v.splice(0)])));`;

async function ourTerminal(name, binDir) {
  const home = prepareHome();
  const trace = join(home.root, "trace");
  writeFileSync(trace, "");
  const s = await startWindow(home, {
    extraEnv: { QUORVANE_AUTOMATION_TRACE: trace },
    ...(binDir ? { binary: join(binDir, "quorvane") } : {}),
  });
  await s.invoke("settings_set", { key: "terminal.cursorBlink", value: false });
  await s.run(pageMarks);
  const window = await windowOf(s.programPid());
  const traceSince = (us) =>
    readFileSync(trace, "utf8").split("\n").filter(Boolean).map((l) => l.split(" ")).map(([kind, t]) => ({ kind, t: Number(t) })).filter((e) => e.t >= us);
  return {
    name,
    window,
    ready: () => s.run(takeMarks),
    hops: async (pressedUs, pixelsUs) => {
      const m = await s.run(takeMarks);
      const shell = traceSince(pressedUs);
      // The page's clock has a millisecond's grain: its marks may read up to that early.
      const first = (list, after) => list.find((t) => t >= after - 1000);
      const key = first(shell.filter((e) => e.kind === "key").map((e) => e.t), pressedUs);
      const keydown = m.keydown[0];
      const handled = m.handled[0] ?? keydown;
      const text = first(m.text, handled);
      const frame = first(m.frame, text);
      const callbacks = first(m.callbacks, frame);
      const rendered = first(m.rendered, callbacks);
      const draw = first(shell.filter((e) => e.kind === "draw").map((e) => e.t), rendered);
      const points = [pressedUs, key, keydown, handled, text, frame, callbacks, rendered, draw, pixelsUs];
      if (points.some((p) => p === undefined)) {
        if (process.env.BENCH_DEBUG) console.log(JSON.stringify({ pressedUs, pixelsUs, shell: shell.slice(0, 8), m }));
        return null;
      }
      return points.slice(1).map((p, i) => (p - points[i]) / 1000);
    },
    close: async () => {
      await s.close();
      home.remove();
    },
  };
}

async function kitty() {
  const home = prepareHome();
  const child = spawn("kitty", ["--config", "NONE", "-o", "allow_remote_control=no", "-o", "cursor_blink_interval=0",
    "-o", "remember_window_size=no", "-o", "initial_window_width=120c", "-o", "initial_window_height=40c", "bash"],
    { env: { ...process.env, ...home.env }, stdio: "ignore" });
  const exited = new Promise((resolve) => child.on("exit", resolve));
  const window = await windowOf(child.pid);
  return {
    name: "kitty",
    window,
    ready: async () => {},
    hops: async () => null,
    close: async () => {
      child.kill("SIGTERM");
      await exited;
      home.remove();
    },
  };
}

const hopNames = ["X -> shell key", "shell -> page keydown", "keydown listeners", "listeners -> composer text", "text -> page frame", "frame callbacks", "style, layout (and paint)", "frame -> shell draw", "draw -> pixels"];
const terminals = [];
try {
  terminals.push(await ourTerminal("quorvane"));
  if (process.env.QUORVANE_BASELINE_BIN_DIR) terminals.push(await ourTerminal("quorvane (baseline)", process.env.QUORVANE_BASELINE_BIN_DIR));
  if (onPath("kitty")) terminals.push(await kitty());
  else console.log("kitty is not installed: our figures alone");
  const results = Object.fromEntries(terminals.map((t) => [t.name, { ms: [], area: [], hops: [] }]));
  const loads = [];
  for (let round = 0; round < rounds; round++) {
    loads.push(load());
    const order = terminals.map((_, i) => terminals[(i + round) % terminals.length]);
    for (const t of order) {
      await probe.ask(`focus ${t.window}`);
      await probe.ask(`quiet ${t.window} 500 60000`);
      await t.ready();
      await probe.ask(`quiet ${t.window} 300 60000`);
      for (let p = 0; p < pairs; p++) {
        for (const key of keys) {
          const [, us, pressedUs, area] = (await probe.ask(`key ${t.window} ${key} 10000`)).split(" ").map(Number);
          results[t.name].ms.push(us / 1000);
          results[t.name].area.push(area);
          // Whatever the key draws later (a suggestion, a menu) is drawn before the next one.
          await probe.ask(`quiet ${t.window} 300 60000`);
          const hops = await t.hops(pressedUs, pressedUs + us);
          if (hops) results[t.name].hops.push(hops);
          await probe.ask(`quiet ${t.window} 200 60000`);
        }
      }
    }
  }
  loads.push(load());
  console.log(`idle key -> changed pixels, ${rounds} alternating rounds of ${pairs} pairs of keys (a, BackSpace), load ${Math.min(...loads).toFixed(1)}-${Math.max(...loads).toFixed(1)} (ms):`);
  for (const [name, r] of Object.entries(results)) {
    console.log(`  ${name.padEnd(20)} median ${median(r.ms).toFixed(1).padStart(6)}  p90 ${percentile(r.ms, 90).toFixed(1).padStart(6)}  max ${Math.max(...r.ms).toFixed(1).padStart(6)}  keys ${r.ms.length}, pixels drawn median ${median(r.area)}`);
  }
  for (const [name, r] of Object.entries(results)) {
    if (!r.hops.length) continue;
    // Means add up to the mean key, medians need not.
    const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
    console.log(`  ${name}, its hops (mean, median, p90; ${r.hops.length} keys seen at every hop):`);
    hopNames.forEach((hop, i) => {
      const values = r.hops.map((h) => h[i]);
      console.log(`    ${hop.padEnd(28)} ${mean(values).toFixed(1).padStart(6)}  ${median(values).toFixed(1).padStart(6)}  ${percentile(values, 90).toFixed(1).padStart(6)}`);
    });
    console.log(`    ${"all".padEnd(28)} ${mean(r.hops.map((h) => h.reduce((a, b) => a + b, 0))).toFixed(1).padStart(6)}`);
  }
  if (results.kitty) {
    for (const t of terminals.filter((t) => t.name !== "kitty"))
      console.log(`  ${t.name}: ${(median(results[t.name].ms) - median(results.kitty.ms)).toFixed(1)} ms over kitty's median`);
  }
} finally {
  for (const t of terminals) await t.close();
  probe.close();
}
