// Start-up: from the program's start to its first prompt on the screen, for our window and kitty
// on the same display, each in a HOME it has started in before (ours then restores its pane),
// alternating which goes first each round. The prompt is a block of one colour, new for each start
// so a restored screen never counts, and the X probe (bench/key_pixels.cpp) reports when a pixel
// of it is on the screen. Our program is started directly, without WebDriver, and asked to end
// with SIGTERM as a desktop's log-out would (its first start sets it to quit without asking).
// Beside the HOME of one pane, ours also starts one whose workspace holds 16 tabs of a pane each,
// the one on the screen restored among 15 hidden ones. QUORVANE_BASELINE_BIN_DIR names a second
// build to measure beside this one. Run under Xvfb
// against a Release build:
//   QUORVANE_BIN_DIR=build/bin xvfb-run -a -s '-screen 0 1920x1080x24' node bench/startup.mjs [rounds, default 7]
import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, programPath, waitFor } from "../app/tests/e2e/driver.mjs";
import { sql } from "../app/tests/e2e/panes.mjs";
import { onPath, xProbe } from "./key_pixels_probe.mjs";
import { atPrompts, load, median, startWindow } from "./window_bench.mjs";

const rounds = Number(process.argv[2] ?? 7);
const probe = xProbe();

// The prompt's colour comes from the environment, so each start draws a colour of its own.
function prepareHome() {
  const home = makeHome();
  writeFileSync(join(home.env.HOME, ".bashrc"),
    "PS1='\\[\\e[48;2;'\"$BENCH_PROMPT_COLOUR\"'m\\]        \\[\\e[0m\\] '\nHISTFILE=/dev/null\n");
  // Our shell starts as a login shell, kitty's not.
  writeFileSync(join(home.env.HOME, ".bash_profile"), ". ~/.bashrc\n");
  return home;
}

let starts = 0;
function nextColour() {
  starts += 1;
  const rgb = [23, 101, (starts * 7) % 256];
  return { hex: rgb.map((c) => c.toString(16).padStart(2, "0")).join(""), sgr: rgb.join(";") };
}

// Starts `argv`, answers the milliseconds until its prompt is on the screen and a function that
// ends it.
async function timedStart(argv, env, endSignal) {
  const colour = nextColour();
  await probe.ask(`appear ${colour.hex} 120000`);
  const started = process.hrtime.bigint();
  const child = spawn(argv[0], argv.slice(1), {
    env: { ...env, BENCH_PROMPT_COLOUR: colour.sgr },
    stdio: "ignore",
  });
  const exited = new Promise((resolve) => child.on("exit", resolve));
  const found = BigInt((await probe.next()).split(" ")[1]);
  const end = async () => {
    child.kill(endSignal);
    const killer = setTimeout(() => child.kill("SIGKILL"), 10000);
    await exited;
    clearTimeout(killer);
  };
  return { ms: Number(found - started) / 1e6, end };
}

const restoredTabs = 16;

// How many tabs the saved workspace holds; the window is ended without a quit, so the bench waits
// for the snapshot saver.
function savedTabs(home) {
  const text = sql(home.dataDir, "SELECT value_json FROM ui_state WHERE key = 'workspace.snapshot' AND status = 'active'");
  try {
    return JSON.parse(text).tabs?.length ?? 0;
  } catch {
    return 0;
  }
}

function ours(name, binary, tabs = 1) {
  const home = prepareHome();
  const env = { QUORVANE_UPDATE_BASE_URL: "https://127.0.0.1:9", ...process.env, ...home.env, SHELL: "/bin/bash" };
  delete env.WAYLAND_DISPLAY;
  return {
    name,
    // The first start of a HOME answers the first-run question, through WebDriver, and has the
    // program quit without asking, so SIGTERM ends it.
    first: async () => {
      const s = await startWindow(home, { binary, extraEnv: { BENCH_PROMPT_COLOUR: "0;0;0" } });
      await s.invoke("settings_set", { key: "app.confirmQuit", value: "never" });
      for (let n = 1; n < tabs; n++) {
        // The menu may not have caught up with the last tab yet.
        await waitFor(async () => (await s.invoke("plugin:menu|automation_activate", { id: "tab.new" })).ok, 30000, "a new tab");
        await atPrompts(s, 1);
      }
      await waitFor(() => savedTabs(home) === tabs, 60000, `${tabs} tabs saved`);
      await s.close();
    },
    start: () => timedStart([binary], env, "SIGTERM"),
    remove: () => home.remove(),
  };
}

function kitty() {
  const home = prepareHome();
  const env = { ...process.env, ...home.env };
  const argv = ["kitty", "--config", "NONE", "-o", "allow_remote_control=no", "bash"];
  return {
    name: "kitty",
    first: async () => (await timedStart(argv, env, "SIGTERM")).end(),
    start: () => timedStart(argv, env, "SIGTERM"),
    remove: () => home.remove(),
  };
}

const builds = [["quorvane", programPath]];
if (process.env.QUORVANE_BASELINE_BIN_DIR)
  builds.push(["quorvane (baseline)", join(process.env.QUORVANE_BASELINE_BIN_DIR, "quorvane")]);
const terminals = builds.flatMap(([name, binary]) => [
  ours(name, binary),
  ours(`${name}, ${restoredTabs} tabs`, binary, restoredTabs),
]);
if (onPath("kitty")) terminals.push(kitty());
else console.log("kitty is not installed: our figures alone");
try {
  for (const t of terminals) await t.first();
  const results = Object.fromEntries(terminals.map((t) => [t.name, []]));
  const loads = [];
  for (let round = 0; round < rounds; round++) {
    loads.push(load());
    for (const t of terminals.map((_, i) => terminals[(i + round) % terminals.length])) {
      const r = await t.start();
      results[t.name].push(r.ms);
      // What the program does after its prompt (tiles, the snapshot saver) runs before it ends.
      await new Promise((resolve) => setTimeout(resolve, 3000));
      await r.end();
    }
  }
  loads.push(load());
  console.log(`start -> first prompt on the screen, second and later starts of a HOME, ${rounds} alternating rounds, load ${Math.min(...loads).toFixed(1)}-${Math.max(...loads).toFixed(1)} (ms):`);
  for (const [name, ms] of Object.entries(results))
    console.log(`  ${name.padEnd(30)} median ${median(ms).toFixed(0).padStart(6)}  range ${Math.min(...ms).toFixed(0)}-${Math.max(...ms).toFixed(0)}`);
  if (results.kitty)
    for (const [name] of builds)
      console.log(`  ${name}: ${(median(results[name]) / median(results.kitty)).toFixed(2)}x kitty's median`);
  for (const [name] of builds) {
    const late = median(results[`${name}, ${restoredTabs} tabs`]) - median(results[name]);
    console.log(`  ${name}: the visible prompt of ${restoredTabs} restored tabs ${late.toFixed(0)} ms after one pane's`);
  }
} finally {
  for (const t of terminals) t.remove();
  probe.close();
}
