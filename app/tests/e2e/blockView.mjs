// What a pane's block overlay shows, read from the real window, and checks of it against the
// truth: the stored `blocks` rows, the text each row of the screen holds, and the room beside it.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { programPath, waitFor } from "./driver.mjs";
import { enter, sql, type } from "./panes.mjs";

const artifacts = process.env.QUORVANE_ARTIFACTS ?? join(programPath, "..", "..", "artifacts");
export const active = ".panes:not([hidden]) .pane[data-active]";

// The active pane as drawn: rows of the view, mirrored blocks with their screen ranges, and
// every bar with its rectangle, label and text.
const viewState = `
  const root = document.querySelector('${active}');
  const el = root && root.querySelector('.term__host');
  const h = el && el.quorvanePane;
  if (!h) { done(null); return; }
  const t = h.terminal;
  const buf = t.buffer.active;
  const screen = el.querySelector('.xterm-screen').getBoundingClientRect();
  const rect = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }; };
  const lineText = (y) => { const l = buf.getLine(y); return l ? l.translateToString(true) : ''; };
  const strip = (s) => s.replace(/[\\u2068\\u2069]/g, '');
  done({
    buffer: buf.type,
    viewportY: buf.viewportY,
    baseY: buf.baseY,
    rows: t.rows,
    cols: t.cols,
    phase: h.mirror.phase,
    prompts: h.mirror.prompts,
    session: h.controller.status.info ? h.controller.status.info.id : null,
    status: h.controller.status.kind,
    screen: { left: screen.left, right: screen.right, top: screen.top, bottom: screen.bottom },
    cell: { width: screen.width / t.cols, height: screen.height / t.rows },
    bottomText: lineText(buf.viewportY + t.rows - 1) + '|' + lineText(buf.baseY + buf.cursorY),
    rowsText: Array.from({ length: t.rows }, (_, i) => lineText(buf.viewportY + i)),
    cursorRow: buf.baseY + buf.cursorY - buf.viewportY,
    blocks: h.mirror.blocks.map((b) => ({ key: b.key, seq: b.seq, command: b.command, state: b.state, exitCode: b.exitCode,
      blockId: b.blockId, startedAt: b.startedAt, finishedAt: b.finishedAt })),
    bars: [...root.querySelectorAll('.blocks__bar-slot')].map((e) => {
      const bar = e.querySelector('.block-bar');
      // The bar's parts that show, each with its rectangle: none may stick out of the bar.
      const parts = [...bar.children].filter((c) => c.getClientRects().length > 0).map((c) => ({ cls: c.className, ...rect(c) }));
      return { block: e.getAttribute('data-block'), sticky: bar.hasAttribute('data-sticky'), label: strip(bar.getAttribute('aria-label')),
        meta: strip(bar.querySelector('.block-bar__meta').textContent), ...rect(e), inner: rect(bar), parts };
    }),
    overlay: [...root.querySelectorAll('.blocks > *')].map((e) => ({ cls: e.className, block: e.getAttribute('data-block'), ...rect(e) })),
    sidebar: [...document.querySelectorAll('.sidebar-row__status')].map((e) => strip(e.textContent)),
    tools: [...root.querySelectorAll('.pane__tools > *')].filter((e) => getComputedStyle(e.parentElement).opacity !== '0')
      .map((e) => rect(e)),
    width: root.getBoundingClientRect().width,
    hovered: root.matches(':hover'),
    now: Date.now(),
  });`;

export const view = (s) => s.run(viewState);
export const untilView = (s, check, what, ms = 60000) =>
  waitFor(async () => {
    const v = await view(s);
    return v && check(v) ? v : null;
  }, ms, what);

export async function screenshot(s, name) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(join(artifacts, name), Buffer.from(await s.call("GET", "/screenshot"), "base64"));
}

export async function press(s, accelerator) {
  const r = await s.invoke("plugin:menu|automation_press", { accelerator });
  assert.ok(r.ok, JSON.stringify(r));
}

// Reloads the page from its shortcut and waits until the new page shows the pane's session again.
export async function reload(s, session, what) {
  await s.run("window.__oldPage = true; done(true)");
  await press(s, "Ctrl+Shift+R");
  await waitFor(() => s.run("done(!window.__oldPage)"), 60000, `the reload (${what})`);
  return untilView(s, (v) => v.status === "running" && v.session === session && v.phase === "input", `the re-attached pane (${what})`);
}

// Runs a command and waits for the shell's next prompt.
export async function run(s, command, ms = 60000) {
  const before = (await untilView(s, () => true, "the pane")).prompts;
  await type(s, command + enter);
  return untilView(s, (v) => v.prompts > before && v.phase === "input", `the end of ${command}`, ms);
}

export const storedBlocks = (dataDir, session) =>
  sql(dataDir, `SELECT seq || '|' || command || '|' || started_at || '|' || ifnull(finished_at, '')
    FROM blocks WHERE session_id = '${session}' ORDER BY seq`).split("\n").filter(Boolean).map((row) => {
    const [seq, command, startedAt, finishedAt] = row.split("|");
    return { seq: Number(seq), command, startedAt: Date.parse(startedAt), finishedAt: finishedAt ? Date.parse(finishedAt) : null };
  });

// The span of milliseconds a duration text stands for ("44 ms", "2.1 s", "2 m 41 s", "1 h 2 m").
export function durationSpan(text) {
  let m = /^(\d+) ms$/.exec(text);
  if (m) return [Number(m[1]) - 0.5, Number(m[1]) + 0.5];
  m = /^(\d+(?:\.\d)?) s$/.exec(text);
  if (m) return [Number(m[1]) * 1000, Number(m[1]) * 1000 + 100];
  m = /^(\d+) m (\d+) s$/.exec(text);
  if (m) return [(Number(m[1]) * 60 + Number(m[2])) * 1000, (Number(m[1]) * 60 + Number(m[2]) + 1) * 1000];
  m = /^(\d+) h (\d+) m$/.exec(text);
  if (m) return [(Number(m[1]) * 60 + Number(m[2])) * 60000, (Number(m[1]) * 60 + Number(m[2]) + 1) * 60000];
  throw new Error(`not a duration: ${text}`);
}

// Every bar of a finished block reads its stored row's duration, give or take 100 ms.
export function assertStoredDurations(v, stored, what) {
  const bars = v.bars.filter((b) => !b.sticky);
  assert.ok(bars.length > 0, `${what}: no bars`);
  for (const bar of bars) {
    const block = v.blocks.find((b) => b.key === bar.block);
    assert.ok(block, `${what}: no block for ${bar.label}`);
    const row = stored.find((r) => r.blockId === block.blockId);
    assert.ok(row, `${what}: ${bar.label} (${block.blockId}) has no stored row`);
    if (row.finishedAt === null) continue;
    const [lo, hi] = durationSpan(bar.meta.split(" · ")[0]);
    const truth = row.finishedAt - row.startedAt;
    assert.ok(truth >= lo - 100 && truth <= hi + 100, `${what}: ${bar.label} reads "${bar.meta}", stored ${truth} ms`);
  }
}

// Every piece of the overlay (stripe, bar, tint, command highlight) lies only over rows that hold
// its own block's text: `owners(row, text)` names the commands whose text the row holds.
export function assertOwnRows(v, owners, what) {
  const pieces = v.overlay.filter((p) => p.block);
  for (const piece of pieces) {
    const block = v.blocks.find((b) => b.key === piece.block);
    assert.ok(block, `${what}: ${piece.cls} of an unknown block ${piece.block}`);
    const first = Math.max(0, Math.round((piece.top - v.screen.top) / v.cell.height));
    const last = Math.min(v.rows - 1, Math.round((piece.bottom - v.screen.top) / v.cell.height) - 1);
    for (let row = first; row <= last; row++) {
      assert.ok(owners(row, v.rowsText[row]).includes(block.command),
        `${what}: ${piece.cls} of "${block.command}" over row ${row} "${v.rowsText[row]}"`);
    }
  }
  return pieces;
}

// A row that shows the command line of one of these commands after the prompt.
export const commandLineOf = (commands, text) =>
  commands.filter((c) => [`$ ${c}`, `# ${c}`].some((line) => text.trimEnd().endsWith(line)));

// The overlay lays itself out in the animation frame after whatever changed (a render of the
// terminal, a scroll, a resize), and the pane's buttons fade in and out: once the page has drawn a
// few frames and those fades have ended, what it shows follows from what was read before.
export async function drawn(s) {
  await s.run(`let n = 3;
    const step = () => (--n === 0 ? setTimeout(() => done(true), 0) : requestAnimationFrame(step));
    requestAnimationFrame(step);`);
  await waitFor(() => s.run(`const root = document.querySelector('${active}');
    done(!root || root.getAnimations({ subtree: true }).every((a) => a.effect?.getTiming().iterations === Infinity))`),
  60000, "the pane's fades");
}

export async function settled(s, what) {
  // A loaded machine delays frames, so the view counts once what it draws has held for a second.
  await drawn(s);
  let last = null;
  let since = 0;
  return untilView(s, (v) => {
    const now = JSON.stringify([v.rowsText, v.cursorRow, v.overlay]);
    if (now !== last) [last, since] = [now, v.now];
    return v.buffer === "normal" && v.now - since >= 1000;
  }, what);
}

// What of a row's text lies under a rectangle: the text of the cells it covers on that row.
function coveredText(v, row, r) {
  const from = Math.max(0, Math.floor((r.left - v.screen.left) / v.cell.width + 0.01));
  const to = Math.min(v.cols, Math.ceil((r.right - v.screen.left) / v.cell.width - 0.01));
  return (v.rowsText[row] ?? "").slice(from, to).trim();
}

// Bars in a narrow pane: each on one row, beside the text and inside the screen, all its parts
// shown whole; the pane's buttons over no text of the first row.
export function assertBarsFit(v, what) {
  const rowOf = (r) => (r.top - v.screen.top) / v.cell.height;
  for (const b of v.bars) {
    const row = Math.round(rowOf(b.inner));
    assert.ok(Math.abs(rowOf(b.inner) - row) < 0.05 && b.inner.bottom - b.inner.top <= v.cell.height + 0.5,
      `${what}: bar ${b.label} spans ${b.inner.top}..${b.inner.bottom}, rows are ${v.cell.height} px from ${v.screen.top}`);
    assert.equal(coveredText(v, row, b.inner), "", `${what}: bar ${b.label} covers "${v.rowsText[row]}"`);
    assert.ok(b.inner.left >= v.screen.left - 0.5 && b.inner.right <= v.screen.right + 0.5,
      `${what}: bar ${b.label} at ${b.inner.left}..${b.inner.right} outside ${v.screen.left}..${v.screen.right}`);
    // A part is shown whole or not at all: none is cut by the bar's edge.
    for (const part of b.parts) {
      const inside = part.top >= b.inner.top - 0.5 && part.bottom <= b.inner.bottom + 0.5
        && part.left >= b.inner.left - 0.5 && part.right <= b.inner.right + 0.5;
      const outside = part.top >= b.inner.bottom - 0.5 || part.bottom <= b.inner.top + 0.5
        || part.left >= b.inner.right - 0.5 || part.right <= b.inner.left + 0.5;
      assert.ok(inside || outside, `${what}: ${part.cls} of bar ${b.label} cut by the bar: ${JSON.stringify({ part, bar: b.inner })}`);
    }
    assert.ok(b.parts.some((p) => p.cls === "block-bar__status" && p.top >= b.inner.top - 0.5 && p.bottom <= b.inner.bottom + 0.5),
      `${what}: bar ${b.label} shows no status`);
    for (const tool of v.tools) {
      const apart = tool.right <= b.inner.left + 0.5 || tool.left >= b.inner.right - 0.5 || tool.bottom <= b.inner.top + 0.5
        || tool.top >= b.inner.bottom - 0.5;
      assert.ok(apart, `${what}: bar ${b.label} under the pane's buttons`);
    }
  }
  for (const tool of v.tools) {
    const rows = [Math.floor(rowOf(tool)), Math.ceil(rowOf({ top: tool.bottom }) - 1)];
    for (let row = Math.max(0, rows[0]); row <= Math.min(v.rows - 1, rows[1]); row++)
      assert.equal(coveredText(v, row, tool), "", `${what}: the pane's buttons cover "${v.rowsText[row]}"`);
  }
}
