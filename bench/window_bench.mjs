// What the window benches share: a large file of printable lines, the page's panes, waiting for
// their prompts, figures and the machine's load beside them.
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Session, waitFor } from "../app/tests/e2e/driver.mjs";

// Printable lines of mixed length, the kind of output a build or a log produces; none holds "`",
// the key the echo benches type.
export const line = "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ -=+*/ build output\n";

export function bigFile(home, megabytes) {
  const file = join(home.env.HOME, "big.txt");
  const total = megabytes * 1024 * 1024;
  writeFileSync(file, line.repeat(Math.ceil(total / line.length)).slice(0, total));
  return { file, total };
}

// The visible tab's panes, as the page keeps them (terminal, mirror, controller).
export const panesScript =
  "[...document.querySelectorAll('.panes:not([hidden]) .pane .term__host')].map((el) => el.quorvanePane).filter(Boolean)";

// Starts the program with bash as the shell and waits for every pane's prompt.
export async function startWindow(home, options = {}) {
  const s = await Session.start({ home, extraEnv: { SHELL: "/bin/bash" }, ...options });
  await s.call("POST", "/timeouts", { script: 600000 });
  await atPrompts(s, 1);
  return s;
}

export async function atPrompts(s, count) {
  await waitFor(
    () => s.run(`const p = ${panesScript}; done(p.length >= arguments[0] && p.every((h) => h.mirror.phase === 'input'))`, count),
    90000,
    `${count} prompts`,
  );
}

// Splits panes until the tab holds `count` panes, each at its prompt. By default the active pane
// is split, right and down in turn, so each new pane halves the last; `even` splits the largest
// pane across its longer side instead, so that the panes come out of one size (two side by side,
// then four as two by two, eight as four by two).
export async function splitInto(s, count, { even = false } = {}) {
  const dirs = ["pane.splitRight", "pane.splitDown"];
  for (let n = await s.run(`done(${panesScript}.length)`); n < count; n++) {
    let dir = dirs[n % 2];
    if (even) {
      const largest = await s.run(`
        const area = (p) => p.getBoundingClientRect().width * p.getBoundingClientRect().height;
        const pane = [...document.querySelectorAll('.panes:not([hidden]) .pane')].reduce((a, b) => (area(b) > area(a) ? b : a));
        const box = pane.getBoundingClientRect();
        pane.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
        done({ id: pane.dataset.paneId, right: box.width >= box.height });`);
      await waitFor(() => s.run("done(document.querySelector('.panes:not([hidden]) .pane[data-active]')?.dataset.paneId === arguments[0])", largest.id), 30000, "the largest pane active");
      dir = largest.right ? dirs[0] : dirs[1];
    }
    // The menu may not have caught up with the last split yet.
    await waitFor(async () => (await s.invoke("plugin:menu|automation_activate", { id: dir })).ok, 30000, "a split");
    await atPrompts(s, n + 1);
  }
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
export const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
// The one-minute load average of the machine, shown beside each figure.
export const load = () => Number(readFileSync("/proc/loadavg", "utf8").split(" ")[0]);

// Processor time (ms) of the processes under `root`, itself included, and of the children they
// have waited for, so a workload that ran and ended in between counts too.
export function treeCpuMs(root) {
  const all = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      // utime, stime, cutime and cstime are fields 14 to 17 of the line, in ticks of 10 ms.
      const ticks = [11, 12, 13, 14].reduce((sum, i) => sum + Number(fields[i]), 0);
      all.push({ pid: Number(entry), parent: Number(fields[1]), ms: ticks * 10 });
    } catch {
      // Gone meanwhile.
    }
  }
  let total = 0;
  const walk = (pid) => {
    for (const p of all) {
      if (p.pid === pid) total += p.ms;
      if (p.parent === pid) walk(p.pid);
    }
  };
  walk(root);
  return total;
}

// The X server of this display (Xvfb under xvfb-run), whose work a terminal's painting is too.
export function displayServer() {
  const display = (process.env.DISPLAY ?? "").split(".")[0];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const args = readFileSync(`/proc/${entry}/cmdline`, "utf8").split("\0");
      if (/X(vfb|org)$/.test(args[0]) && args.includes(display)) return Number(entry);
    } catch {
      // Gone meanwhile.
    }
  }
  return null;
}
