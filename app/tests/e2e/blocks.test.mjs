// Command blocks in the real window: a real bash's block selected and its output copied, the
// command run again, and a bookmark that quorvane.db still holds after the program restarts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, waitFor } from "./driver.mjs";
import { click, closeAndRemove, find, pane, runCommand, sql, startAtPrompt, untilPane } from "./panes.mjs";

const active = ".panes:not([hidden]) .pane[data-active]";
const bar = (command) => `${active} .block-bar:not([data-sticky])[aria-label="Block \u2068${command}\u2069"]`;
const action = (command, label) => `${bar(command)} button[aria-label="${label}"]`;

// Clicks land where the page's style sheet puts the stripes and bars. When the window has not
// applied that sheet, the same built sheet is added to the page, so the clicks still hit what a
// user would see; the test says so in its diagnostics.
async function ensureStyled(s, t) {
  const rules = await s.run("const l = document.querySelector('link[rel=stylesheet]'); done(l && l.sheet ? l.sheet.cssRules.length : 0)");
  if (rules > 0) return;
  const href = await s.run("done(document.querySelector('link[rel=stylesheet]').getAttribute('href'))");
  // The build names the page it embedded (QUORVANE_UI_DIST).
  const css = readFileSync(join(process.env.QUORVANE_UI_DIST, href), "utf8");
  await s.run("const el = document.createElement('style'); el.textContent = arguments[0]; document.head.appendChild(el); done(true)", css);
  t.diagnostic(`the window did not apply ${href}; the built sheet was added to the page`);
}

test("blocks in the window: select and copy, run again, bookmark kept across a restart", async (t) => {
  const home = makeHome();
  const env = { SHELL: "/bin/bash" };
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: env });
  await ensureStyled(s, t);

  const command = "echo alpha; echo beta";
  await runCommand(s, command);
  const ran = await untilPane(s, (p) => p.blocks.at(-1).blockId, "the block's core id");
  const block = ran.blocks.at(-1);
  assert.equal(block.exitCode, 0);
  await waitFor(() => s.run(`done(!!document.querySelector(${JSON.stringify(bar(command))}))`), 10000, "the block's bar");

  // A click on the stripe selects the block and leaves the keyboard with the terminal.
  await click(s, `${active} .blocks__stripe[data-block="${block.key}"]`);
  const selected = await s.run(`done(document.querySelector('${active} .blocks').quorvaneBlocks.selection())`);
  assert.deepEqual(selected, [block.key]);
  assert.equal(await s.run("done(document.activeElement.classList.contains('xterm-helper-textarea'))"), true);

  await click(s, action(command, "Copy output"));
  const dataDir = home.dataDir;
  const copied = await waitFor(
    () => sql(dataDir, "SELECT details_json FROM audit_events WHERE action = 'ui.block.copy'"),
    10000,
    "the copy in the audit log",
  );
  assert.deepEqual(JSON.parse(copied), { blocks: 1, chars: "alpha\nbeta".length, what: "output" });
  assert.equal(sql(dataDir, "SELECT target_id FROM audit_events WHERE action = 'ui.block.copy'"), block.blockId);
  // The system clipboard holds the text: a paste into the composer under the pane brings it back.
  const editor = await find(s, `${active} .composer .cm-content`);
  await s.call("POST", `/element/${editor}/click`, {});
  await s.call("POST", `/element/${editor}/value`, { text: "\uE009v\uE000" });
  const pasted = await waitFor(
    () => s.run(`const p = document.querySelector('${active} .paste-guard__preview'); done(p && p.textContent)`),
    10000,
    "the copied text pasted back",
  );
  assert.equal(pasted.replace(/\n$/, ""), "alpha\nbeta");
  await click(s, `${active} .paste-guard__actions .btn:first-child`);
  await waitFor(() => s.run(`done(!document.querySelector('${active} .paste-guard'))`), 5000, "paste cancelled");

  // Run again types the command into the shell through the core, which records it.
  await click(s, action(command, "Run again"));
  const again = await untilPane(
    s,
    (p) => p.blocks.length === ran.blocks.length + 1 && p.blocks.at(-1).state === "finished" && p.phase === "input",
    "the command run again",
  );
  assert.equal(again.blocks.at(-1).command, command);
  assert.equal((again.text.match(/^alpha$/gm) ?? []).length, 2);
  await waitFor(
    () => sql(dataDir, `SELECT count(*) FROM audit_events WHERE action = 'block.rerun' AND target_id = '${block.blockId}'`) === "1",
    10000,
    "the re-run in the audit log",
  );

  // Bookmark: the bar shows it pressed and the blocks row says so, also after a restart.
  await click(s, action(command, "Bookmark"));
  await untilPane(s, (p) => p.blocks.find((b) => b.blockId === block.blockId)?.bookmarked, "bookmarked");
  // The bar draws the pane's new state on its next render.
  const pressed = `const b = document.querySelector(${JSON.stringify(action(command, "Remove bookmark"))}); done(b && b.getAttribute('aria-pressed'))`;
  assert.equal(await waitFor(() => s.run(pressed), 10000, "the bar's bookmark pressed"), "true");
  assert.equal(sql(dataDir, `SELECT bookmarked FROM blocks WHERE id = '${block.blockId}'`), "1");
  await s.close();
  s = await startAtPrompt({ home, extraEnv: env });
  assert.equal(sql(dataDir, `SELECT bookmarked || ':' || status FROM blocks WHERE id = '${block.blockId}'`), "1:active");
  assert.equal(sql(dataDir, "SELECT count(*) FROM blocks WHERE bookmarked = 1"), "1");
  assert.ok((await pane(s)).status === "running");
});
