// What the block overlay shows against what is true, in the real window over a real bash: each
// bar's duration against its stored `blocks` row after reloads, bars only over rows that still
// hold their block's text after a clear or an erase in place, and bars that fit narrow panes and
// large fonts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, programPath, waitFor } from "./driver.mjs";
import { closeAndRemove, enter, pane, sql, startAtPrompt, type, untilPane } from "./panes.mjs";

const artifacts = process.env.QUORVANE_ARTIFACTS ?? join(programPath, "..", "..", "artifacts");
const active = ".panes:not([hidden]) .pane[data-active]";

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
    rows: t.rows,
    cols: t.cols,
    phase: h.mirror.phase,
    prompts: h.mirror.prompts,
    session: h.controller.status.info ? h.controller.status.info.id : null,
    status: h.controller.status.kind,
    screen: { left: screen.left, right: screen.right, top: screen.top, bottom: screen.bottom },
    cell: { width: screen.width / t.cols, height: screen.height / t.rows },
    rowsText: Array.from({ length: t.rows }, (_, i) => lineText(buf.viewportY + i)),
    blocks: h.mirror.blocks.map((b) => ({ key: b.key, seq: b.seq, command: b.command, state: b.state,
      blockId: b.blockId, startedAt: b.startedAt, finishedAt: b.finishedAt })),
    bars: [...root.querySelectorAll('.blocks__bar-slot')].map((e) => {
      const bar = e.querySelector('.block-bar');
      return { block: e.getAttribute('data-block'), sticky: bar.hasAttribute('data-sticky'), label: strip(bar.getAttribute('aria-label')),
        meta: strip(bar.querySelector('.block-bar__meta').textContent), ...rect(e), inner: rect(bar) };
    }),
    overlay: [...root.querySelectorAll('.blocks > *')].map((e) => ({ cls: e.className, block: e.getAttribute('data-block'), ...rect(e) })),
    sidebar: [...document.querySelectorAll('.sidebar-row__status')].map((e) => strip(e.textContent)),
    now: Date.now(),
  });`;

const view = (s) => s.run(viewState);
const untilView = (s, check, what, ms = 60000) =>
  waitFor(async () => {
    const v = await view(s);
    return v && check(v) ? v : null;
  }, ms, what);

async function screenshot(s, name) {
  mkdirSync(artifacts, { recursive: true });
  writeFileSync(join(artifacts, name), Buffer.from(await s.call("GET", "/screenshot"), "base64"));
}

async function press(s, accelerator) {
  const r = await s.invoke("plugin:menu|automation_press", { accelerator });
  assert.ok(r.ok, JSON.stringify(r));
}

// Reloads the page from its shortcut and waits until the new page shows the pane's session again.
async function reload(s, session, what) {
  await s.run("window.__oldPage = true; done(true)");
  await press(s, "Ctrl+Shift+R");
  await waitFor(() => s.run("done(!window.__oldPage)"), 60000, `the reload (${what})`);
  return untilView(s, (v) => v.status === "running" && v.session === session && v.phase === "input", `the re-attached pane (${what})`);
}

// Runs a command and waits for the shell's next prompt.
async function run(s, command, ms = 60000) {
  const before = (await view(s)).prompts;
  await type(s, command + enter);
  return untilView(s, (v) => v.prompts > before && v.phase === "input", `the end of ${command}`, ms);
}

const storedBlocks = (dataDir, session) =>
  sql(dataDir, `SELECT seq || '|' || command || '|' || started_at || '|' || ifnull(finished_at, '')
    FROM blocks WHERE session_id = '${session}' ORDER BY seq`).split("\n").filter(Boolean).map((row) => {
    const [seq, command, startedAt, finishedAt] = row.split("|");
    return { seq: Number(seq), command, startedAt: Date.parse(startedAt), finishedAt: finishedAt ? Date.parse(finishedAt) : null };
  });

// The span of milliseconds a duration text stands for ("44 ms", "2.1 s", "2 m 41 s", "1 h 2 m").
function durationSpan(text) {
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
function assertStoredDurations(v, stored, what) {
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

test("block durations are the stored ones after one and after two reloads", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  const session = (await pane(s)).session;
  for (const c of ["sleep 2", "echo one", "sleep 1", "echo two"]) await run(s, c);
  const stored = () => {
    const rows = storedBlocks(home.dataDir, session);
    const ids = sql(home.dataDir, `SELECT id FROM blocks WHERE session_id = '${session}' ORDER BY seq`).split("\n");
    return rows.map((r, i) => ({ ...r, blockId: ids[i] }));
  };
  await untilView(s, (v) => v.blocks.filter((b) => b.blockId).length >= 4, "the core ids");
  assertStoredDurations(await view(s), stored(), "before the reload");

  for (const round of [1, 2]) {
    await reload(s, session, `round ${round}`);
    await untilView(s, (v) => v.bars.filter((b) => !b.sticky).length >= 4, `the bars after reload ${round}`);
    await new Promise((r) => setTimeout(r, 500));
    const v = await view(s);
    t.diagnostic(JSON.stringify({ blocks: v.blocks, bars: v.bars.map((b) => [b.label, b.meta]) }));
    assertStoredDurations(v, stored(), `after reload ${round}`);

    // A block started after the reload is timed from its own start, on its bar and in the
    // sidebar. The page's clock is read with the texts, so a slow page cannot make them late.
    const command = round === 1 ? "sleep 3" : "sleep 3.0";
    await type(s, command + enter);
    const started = await untilView(s, (x) => x.blocks.at(-1).command === command && x.blocks.at(-1).state === "running"
      && x.blocks.at(-1).blockId, `${command} running`);
    const key = started.blocks.at(-1).key;
    await new Promise((r) => setTimeout(r, 1500));
    const running = await view(s);
    const row = stored().find((r) => r.command === command && r.blockId === running.blocks.at(-1).blockId);
    assert.ok(row, `${command} has no stored row`);
    const bar = running.bars.find((b) => !b.sticky && b.block === key);
    assert.ok(bar, `${command} has no bar`);
    const side = running.sidebar.find((x) => x.startsWith(`${command} · `));
    assert.ok(side, JSON.stringify(running.sidebar));
    for (const text of [bar.meta.split(" · ")[0], side.slice(command.length + 3)]) {
      const [lo, hi] = durationSpan(text);
      const truth = running.now - row.startedAt;
      assert.ok(truth >= lo - 100 && truth <= hi + 1100, `${command} reads "${text}" ${truth} ms after its stored start`);
    }
    await untilView(s, (x) => x.phase === "input" && x.blocks.at(-1).state !== "running", `${command} done`);
    await untilView(s, (x) => x.blocks.at(-1).finishedAt, `${command}'s end`);
    assertStoredDurations(await view(s), stored(), `after ${command} in round ${round}`);
  }
});
