// Where bars go in the real window over a real bash: only over rows that still hold their block's
// text after an erase in place (ESC[2J, top), and on one row beside the text in narrow panes at a
// large font, or not at all.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, waitFor } from "./driver.mjs";
import { closeAndRemove, enter, startAtPrompt, type, untilPane } from "./panes.mjs";
import {
  active, assertBarsFit, assertOwnRows, commandLineOf, drawn, run, screenshot, settled, untilView, view,
} from "./blockView.mjs";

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

  const erase = "printf '\\033[H\\033[2J'; seq 1 12; sleep 8";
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
  // Lines exactly as wide as the pane's columns, whatever font the machine gave it: every row full.
  const wide = `line-%02g-${"x".repeat(v.cols - "line-00-".length)}`;
  await run(s, `seq -f '${wide}' 1 60`);
  v = await settled(s, "the long wide output");
  assert.deepEqual(v.bars.filter((b) => b.sticky), [], "a sticky bar over a full first row");
  assertBarsFit(v, "long wide output");

  // With the pointer over the pane its own buttons show, but not over the first rows' text.
  const host = await s.call("POST", "/element", { using: "css selector", value: `${active} .term__host` });
  await s.call("POST", "/actions", { actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
    actions: [{ type: "pointerMove", origin: { "element-6066-11e4-a52e-4f735466cecf": Object.values(host)[0] }, x: 0, y: 0 }] }] });
  v = await untilView(s, (x) => x.hovered, "the pointer over the pane");
  await drawn(s);
  assertBarsFit(await view(s), "hovered over long output");
  await run(s, "clear; seq 3");
  v = await untilView(s, (x) => x.hovered && x.tools.length > 0, "the pane's buttons over a short first row");
  await drawn(s);
  v = await view(s);
  await screenshot(s, "narrow-hover.png");
  assertBarsFit(v, "with the pane's buttons shown");
});

test("a bar with no room beside a full first row shows over it while the pointer is on that row", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  let v = await settled(s, "the first prompt");
  const command = `for i in $(seq 1 60); do printf 'c%.0s' $(seq 1 ${v.cols}); echo; done`;
  await run(s, command);
  v = await settled(s, "the full rows");
  assert.equal(v.rowsText[0], "c".repeat(v.cols), "the first row is not full");
  assert.ok(v.blocks.at(-1).command === command, `the last block is ${JSON.stringify(v.blocks.at(-1))}`);
  assert.deepEqual(v.bars.filter((b) => b.sticky), [], "a sticky bar over the full first row at rest");

  // The pointer on the first row brings the block's bar over it, with its actions.
  const screen = await s.call("POST", "/element", { using: "css selector", value: `${active} .xterm-screen` });
  const move = (y) => s.call("POST", "/actions", { actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
    actions: [{ type: "pointerMove", origin: { "element-6066-11e4-a52e-4f735466cecf": Object.values(screen)[0] }, x: 0, y: Math.round(y) }] }] });
  const height = v.screen.bottom - v.screen.top;
  await move(-height / 2 + v.cell.height / 2);
  v = await untilView(s, (x) => x.bars.some((b) => b.sticky), "the bar over the full first row");
  await drawn(s);
  v = await view(s);
  await screenshot(s, "bar-over-full-row.png");
  const over = v.bars.find((b) => b.sticky);
  assert.equal(Math.round((over.inner.top - v.screen.top) / v.cell.height), 0, `the bar is not on the first row: ${JSON.stringify(over)}`);
  const actions = over.parts.filter((p) => p.cls === "block-bar__action" && p.top >= over.inner.top - 0.5 && p.bottom <= over.inner.bottom + 0.5);
  assert.equal(actions.length, 5, `the bar shows ${actions.length} of its actions: ${JSON.stringify(over.parts)}`);
  const labels = await s.run(`done([...document.querySelectorAll('${active} .blocks__bar-slot[data-over] .block-bar__action')]
    .map((b) => b.getAttribute('aria-label')))`);
  assert.deepEqual(labels, ["Copy output", "Copy command", "Run again", "Bookmark", "Rename"], "the bar's actions");

  // Away from that row the text shows again.
  await move(0);
  await untilView(s, (x) => x.hovered && !x.bars.some((b) => b.sticky), "the bar gone with the pointer");
});
