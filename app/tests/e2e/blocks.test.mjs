// Command blocks in the real window: a real bash's block selected and its output copied, the
// command run again, and a bookmark that quorvane.db still holds after the program restarts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { makeHome, waitFor } from "./driver.mjs";
import { click, closeAndRemove, pane, runCommand, sql, startAtPrompt, untilPane } from "./panes.mjs";

const active = ".panes:not([hidden]) .pane[data-active]";
const bar = (command) => `${active} .block-bar:not([data-sticky])[aria-label="Block \u2068${command}\u2069"]`;
const action = (command, label) => `${bar(command)} button[aria-label="${label}"]`;

// The copy lands on the system clipboard; the page reads it back into a field with a paste,
// which WebKit allows for text the same page wrote.
const readClipboard = `
  navigator.clipboard.readText().then((t) => done({ ok: true, text: t }), (e) => done({ ok: false, error: String(e) }));`;

test("blocks in the window: select and copy, run again, bookmark kept across a restart", async (t) => {
  const home = makeHome();
  const env = { SHELL: "/bin/bash" };
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: env });

  const command = "printf 'alpha\\nbeta\\n'";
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
  const clip = await s.run(readClipboard);
  if (clip.ok) assert.equal(clip.text, "alpha\nbeta");
  else t.diagnostic(`clipboard not readable from the page: ${clip.error}`);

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
  assert.equal(
    await s.run(`done(document.querySelector(${JSON.stringify(action(command, "Remove bookmark"))}).getAttribute('aria-pressed'))`),
    "true",
  );
  assert.equal(sql(dataDir, `SELECT bookmarked FROM blocks WHERE id = '${block.blockId}'`), "1");
  await s.close();
  s = await startAtPrompt({ home, extraEnv: env });
  assert.equal(sql(dataDir, `SELECT bookmarked || ':' || status FROM blocks WHERE id = '${block.blockId}'`), "1:active");
  assert.equal(sql(dataDir, "SELECT count(*) FROM blocks WHERE bookmarked = 1"), "1");
  assert.ok((await pane(s)).status === "running");
});
