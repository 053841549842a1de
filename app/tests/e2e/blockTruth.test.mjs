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
    cursorRow: buf.baseY + buf.cursorY - buf.viewportY,
    blocks: h.mirror.blocks.map((b) => ({ key: b.key, seq: b.seq, command: b.command, state: b.state,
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

// Every piece of the overlay (stripe, bar, tint, command highlight) lies only over rows that hold
// its own block's text: `owners(row, text)` names the commands whose text the row holds.
function assertOwnRows(v, owners, what) {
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
const commandLineOf = (commands, text) =>
  commands.filter((c) => [`$ ${c}`, `# ${c}`].some((line) => text.trimEnd().endsWith(line)));

async function settled(s, what) {
  // One animation frame lays the overlay out; a few let every render reach it.
  await new Promise((r) => setTimeout(r, 400));
  return untilView(s, (v) => v.buffer === "normal", what);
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

test("after an erase in place, bars and stripes lie only over rows that still hold their block's text", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  const echoes = ["echo a1", "echo a2", "echo a3"];
  for (const c of echoes) await run(s, c);
  const before = await settled(s, "the echoes");
  assertOwnRows(before, (row, text) => [...commandLineOf(echoes, text), ...echoes.filter((c) => text === c.slice(5))],
    "before the erase");

  const erase = "printf '\\033[H\\033[2J'; seq 1 12; sleep 4";
  await type(s, erase + enter);
  await untilView(s, (v) => v.rowsText[11] === "12" && v.blocks.at(-1).command === erase && v.blocks.at(-1).state === "running",
    "the numbers on the erased screen");
  let v = await settled(s, "the erased screen");
  await screenshot(s, "erase-in-place.png");
  const numbers = (row, text) => (/^\d+$/.test(text.trim()) || (row === v.cursorRow && text.trim() === "") ? [erase] : []);
  const drawn = assertOwnRows(v, numbers, "while it runs");
  assert.ok(drawn.some((p) => p.cls === "blocks__stripe"), `no stripe for the running block: ${JSON.stringify(v.overlay)}`);
  // The erased blocks are still known to the pane.
  for (const c of echoes) assert.ok(v.blocks.some((b) => b.command === c), `${c} left the block list`);

  await untilView(s, (x) => x.phase === "input" && x.blocks.at(-1).state !== "running", "the end of the erasing command");
  v = await settled(s, "the prompt after the erase");
  assertOwnRows(v, (row, text) => (/^\d+$/.test(text.trim()) ? [erase] : []), "after it ended");

  // top draws on the normal screen after clearing it: the screen is its own while it runs, and
  // the frame it leaves behind stays its own.
  const topBefore = v.prompts;
  await type(s, "top" + enter);
  await untilView(s, (x) => x.rowsText.some((r) => /^Tasks:/.test(r)), "top's screen");
  v = await settled(s, "top's screen");
  await screenshot(s, "erase-top.png");
  assertOwnRows(v, () => ["top"], "while top runs");
  await type(s, "q");
  await untilView(s, (x) => x.prompts > topBefore && x.phase === "input", "back from top");
  v = await settled(s, "the prompt after top");
  await screenshot(s, "erase-after-top.png");
  assertOwnRows(v, (row) => (row === v.cursorRow ? [] : ["top"]), "after top");
});

test("after a clear and a full-screen program, reloads draw each bar on its own row with its stored time", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  const session = (await pane(s)).session;
  for (const c of ["echo b1", "echo b2", "clear", "sleep 1.5"]) await run(s, c);
  const vimBefore = (await view(s)).prompts;
  await type(s, "vim -u NONE" + enter);
  await untilView(s, (v) => v.buffer === "alternate", "vim's screen");
  await new Promise((r) => setTimeout(r, 500));
  await type(s, ":q" + enter);
  await untilView(s, (v) => v.prompts > vimBefore && v.buffer === "normal" && v.phase === "input", "back from vim");
  const stored = () => {
    const ids = sql(home.dataDir, `SELECT id FROM blocks WHERE session_id = '${session}' ORDER BY seq`).split("\n");
    return storedBlocks(home.dataDir, session).map((r, i) => ({ ...r, blockId: ids[i] }));
  };
  const visible = ["sleep 1.5", "vim -u NONE"];
  // An interrupted sleep leaves the terminal's echo of Ctrl+C on its output row.
  const owners = (extra = []) => (row, text) =>
    [...commandLineOf([...visible, ...extra], text), ...(text.trim() === "^C" ? extra : [])];

  for (const round of [1, 2]) {
    await reload(s, session, `round ${round}`);
    await untilView(s, (v) => v.bars.filter((b) => !b.sticky).length >= 2 && v.blocks.every((b) => b.blockId),
      `the bars after reload ${round}`);
    const v = await settled(s, `the pane after reload ${round}`);
    await screenshot(s, `reload-after-clear-${round}.png`);
    assertOwnRows(v, owners(round === 2 ? ["sleep 300"] : []), `after reload ${round}`);
    assertStoredDurations(v, stored(), `after reload ${round}`);
    if (round === 2) break;

    // A long command typed after the reload is timed from its own start.
    await type(s, "sleep 300" + enter);
    const started = await untilView(s, (x) => x.blocks.at(-1).command === "sleep 300" && x.blocks.at(-1).blockId, "sleep 300 running");
    await new Promise((r) => setTimeout(r, 2000));
    const running = await view(s);
    const row = stored().find((r) => r.blockId === started.blocks.at(-1).blockId);
    const bar = running.bars.find((b) => !b.sticky && b.block === started.blocks.at(-1).key);
    assert.ok(row && bar, JSON.stringify({ row, bars: running.bars }));
    const [lo, hi] = durationSpan(bar.meta.split(" · ")[0]);
    const truth = running.now - row.startedAt;
    assert.ok(truth >= lo - 100 && truth <= hi + 1100, `sleep 300 reads "${bar.meta}" ${truth} ms after its start`);
    assertOwnRows(running, (r, text) => [...owners(["sleep 300"])(r, text), ...(r === running.cursorRow ? ["sleep 300"] : [])],
      "while sleep 300 runs");
    await type(s, "\uE009c\uE000");
    await untilView(s, (x) => x.phase === "input" && x.blocks.at(-1).state !== "running", "sleep 300 interrupted");
    await untilView(s, (x) => x.blocks.at(-1).finishedAt && x.blocks.every((b) => b.blockId), "sleep 300's end");
  }
});

// What of a row's text lies under a rectangle: the text of the cells it covers on that row.
function coveredText(v, row, r) {
  const from = Math.max(0, Math.floor((r.left - v.screen.left) / v.cell.width + 0.01));
  const to = Math.min(v.cols, Math.ceil((r.right - v.screen.left) / v.cell.width - 0.01));
  return (v.rowsText[row] ?? "").slice(from, to).trim();
}

// Bars in a narrow pane: each on one row, beside the text and inside the screen, all its parts
// shown whole; the pane's buttons over no text of the first row.
function assertBarsFit(v, what) {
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

test("in narrow panes at a large font, bars fit their row beside the text or are not drawn", async (t) => {
  const home = makeHome();
  mkdirSync(home.dataDir, { recursive: true });
  writeFileSync(join(home.dataDir, "settings.jsonc"), '{ "terminal.fontSize": 17 }\n');
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  for (let i = 0; i < 3; i++) {
    const panes = await s.run("done(document.querySelectorAll('.panes:not([hidden]) .pane[data-pane-id]').length)");
    // The window's shortcuts answer once the page has handed them to its menu.
    await waitFor(async () => (await s.invoke("plugin:menu|automation_press", { accelerator: "Ctrl+Shift+D" })).value,
      30000, "the split shortcut");
    await waitFor(() => s.run(`done(document.querySelectorAll('.panes:not([hidden]) .pane[data-pane-id]').length === ${panes + 1})`),
      30000, `split ${i + 1}`);
    await untilPane(s, (p) => p.status === "running" && p.phase === "input", `the prompt of pane ${i + 2}`, 60000);
  }
  await run(s, "cd /usr/share");
  await run(s, "echo a-rather-long-command-line-in-a-narrow-pane");
  await run(s, "ls -d /usr/*");
  await run(s, "true");
  let v = await settled(s, "the narrow pane");
  t.diagnostic(`pane ${v.width} px wide, ${v.cols} columns of ${v.cell.width} px, rows ${v.cell.height} px`);
  assert.ok(v.width < 260, `the pane is ${v.width} px wide`);
  await screenshot(s, "narrow-bars.png");
  assert.ok(v.bars.length > 0, "no bar in the narrow pane");
  assertBarsFit(v, "narrow pane");

  // Output taller than the pane leaves the block's prompt above the view: its sticky bar sits
  // beside the first row's text, and is not drawn where that row is full.
  await run(s, "seq 1 60");
  v = await settled(s, "the long output");
  await screenshot(s, "narrow-sticky.png");
  assert.ok(v.bars.some((b) => b.sticky), `no sticky bar: ${JSON.stringify(v.bars)}`);
  assertBarsFit(v, "long output");
  await run(s, "seq -f 'line-%g-of-a-long-output' 1 60");
  v = await settled(s, "the long wide output");
  assert.deepEqual(v.bars.filter((b) => b.sticky), [], "a sticky bar over a full first row");
  assertBarsFit(v, "long wide output");

  // With the pointer over the pane its own buttons show, but not over the first rows' text.
  const host = await s.call("POST", "/element", { using: "css selector", value: `${active} .term__host` });
  await s.call("POST", "/actions", { actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
    actions: [{ type: "pointerMove", origin: { "element-6066-11e4-a52e-4f735466cecf": Object.values(host)[0] }, x: 0, y: 0 }] }] });
  v = await untilView(s, (x) => x.hovered, "the pointer over the pane");
  await new Promise((r) => setTimeout(r, 400));
  assertBarsFit(await view(s), "hovered over long output");
  await run(s, "clear; seq 3");
  v = await untilView(s, (x) => x.hovered && x.tools.length > 0, "the pane's buttons over a short first row");
  await new Promise((r) => setTimeout(r, 400));
  v = await view(s);
  await screenshot(s, "narrow-hover.png");
  assertBarsFit(v, "with the pane's buttons shown");
});
