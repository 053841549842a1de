// Helpers for tests that work in the window's terminal panes: the active pane as the page sees
// it, typing into it as a user would, waiting on its state, and reading quorvane.db.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { Session, waitFor } from "./driver.mjs";

export const elementKey = "element-6066-11e4-a52e-4f735466cecf";
export const enter = "\uE007";

// The active pane: screen text, buffer kind, mirrored blocks, controller status and session.
const paneState = `
  const el = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host');
  const h = el && el.quorvanePane;
  if (!h) { done(null); return; }
  const buf = h.terminal.buffer.active;
  const lines = [];
  for (let i = 0; i < buf.length; i++) lines.push(buf.getLine(i).translateToString(true));
  done({
    text: lines.join('\\n').trimEnd(),
    buffer: buf.type,
    phase: h.mirror.phase,
    status: h.controller.status.kind,
    session: h.controller.status.info ? h.controller.status.info.id : null,
    blocks: h.mirror.blocks.map((b) => ({ key: b.key, command: b.command, state: b.state, exitCode: b.exitCode, blockId: b.blockId, bookmarked: b.bookmarked, label: b.label })),
  });`;

export async function pane(s) {
  return s.run(paneState);
}

export async function find(s, css) {
  const found = await s.call("POST", "/element", { using: "css selector", value: css });
  return found[elementKey];
}

// A person scrolls a dialog whose content is taller than it (as in fonts with taller lines);
// WebKit's driver does not scroll an element into view inside such a scrolling box.
export async function click(s, css) {
  const id = await find(s, css);
  await s.run("arguments[0].scrollIntoView({ block: 'nearest' }); done(true)", { [elementKey]: id });
  await s.call("POST", `/element/${id}/click`, {});
}

// Types into the active pane's terminal through WebDriver's keyboard.
export async function type(s, text) {
  const id = await find(s, ".panes:not([hidden]) .pane[data-active] .xterm-helper-textarea");
  await s.call("POST", `/element/${id}/value`, { text });
}

export async function untilPane(s, check, what, ms = 20000) {
  return waitFor(async () => {
    const p = await pane(s);
    return p && check(p) ? p : null;
  }, ms, what);
}

export async function atPrompt(s) {
  return untilPane(s, (p) => p.status === "running" && p.phase === "input", "the shell's prompt");
}

// Runs a command and waits until its block is finished.
export async function runCommand(s, command) {
  const before = (await pane(s)).blocks.length;
  await type(s, command + enter);
  return untilPane(
    s,
    (p) => p.blocks.length > before && p.blocks.at(-1).state !== "running" && p.phase === "input",
    `the block of ${command}`,
  );
}

export function sql(dataDir, query) {
  return execFileSync("sqlite3", ["-readonly", join(dataDir, "quorvane.db"), query], {
    encoding: "utf8",
  }).trim();
}

// The details of every audit entry of one action, oldest first.
export const auditDetails = (dataDir, action) =>
  sql(dataDir, `SELECT details_json FROM audit_events WHERE action = '${action}' ORDER BY seq`)
    .split("\n")
    .filter(Boolean)
    .map((line) => JSON.parse(line));

// Starts the program and waits for its first pane's shell prompt; a start that fails on the way
// closes the window again.
export async function startAtPrompt(options) {
  const s = await Session.start(options);
  try {
    await waitFor(() => s.run("done(!!document.querySelector('.term__host .xterm'))"), 60000, "pane");
    await atPrompt(s);
  } catch (error) {
    await s.close();
    throw error;
  }
  return s;
}

// Ends the run and removes its home; the shells write their history as they end, so the home
// goes only once the window is closed.
export async function closeAndRemove(s, home) {
  try {
    await s?.close();
  } finally {
    await waitFor(() => {
      home.remove();
      return true;
    }, 10000, "the test home removed");
  }
}
