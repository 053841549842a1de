// The terminal pane under ordinary use in the real window, over a real bash: full-screen programs,
// long output, window resizes, narrow panes, copy and paste from the keyboard, dialogs and a
// reload in the middle of it all. One program run serves every step.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, programPath, waitFor } from "./driver.mjs";
import { active, drawn, reload, untilView, view } from "./blockView.mjs";
import { closeAndRemove, enter, find, pane, sql, startAtPrompt, type, untilPane } from "./panes.mjs";

const artifacts = process.env.QUORVANE_ARTIFACT_DIR ?? join(programPath, "..", "..", "e2e-artifacts");
const escape = "\uE00C";
const ctrl = "\uE009";

const atBottom = (v) => v.viewportY === v.baseY;

// A resize makes bash draw its prompt again, marks and all, so a prompt counted may not be the
// command's own: its last line is waited for in the view, which never shows it unless it follows.
const untilShown = (s, line, what, ms) =>
  untilView(s, (v) => v.rowsText.some((r) => line.test(r)), what, ms);

// A picture for the artifacts, not a check. Under a loaded machine WebKit's screenshot after a
// long output has taken more than five minutes, so it is given a minute and otherwise skipped.
async function screenshot(s, name) {
  mkdirSync(artifacts, { recursive: true });
  let res;
  try {
    res = await fetch(`${s.base}/session/${s.id}/screenshot`, { signal: AbortSignal.timeout(60000) });
  } catch (error) {
    console.log(`# ${name} skipped: ${error.message}`);
    return;
  }
  const json = await res.json();
  if (!res.ok) throw new Error(`GET /screenshot: ${JSON.stringify(json.value)}`);
  writeFileSync(join(artifacts, name), Buffer.from(json.value, "base64"));
}

// A shortcut pressed on the window's own accelerators, as the key would be.
async function press(s, accelerator) {
  const r = await s.invoke("plugin:menu|automation_press", { accelerator });
  assert.ok(r.ok, JSON.stringify(r));
  return r.value;
}

// Keys sent to whatever has the keyboard focus, without WebDriver focusing an element first.
async function keys(s, ...sequence) {
  const actions = [];
  for (const k of sequence) {
    if (Array.isArray(k)) {
      for (const m of k.slice(0, -1)) actions.push({ type: "keyDown", value: m });
      actions.push({ type: "keyDown", value: k.at(-1) }, { type: "keyUp", value: k.at(-1) });
      for (const m of k.slice(0, -1).reverse()) actions.push({ type: "keyUp", value: m });
    } else actions.push({ type: "keyDown", value: k }, { type: "keyUp", value: k });
  }
  await s.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  await s.call("DELETE", "/actions");
}

// A command is done once the shell has shown its next prompt. (Long output may push the
// command's own block out of the buffer, so its block cannot tell.)
async function run(s, command, ms = 30000) {
  const before = (await untilView(s, () => true, "the pane")).prompts;
  await type(s, command + enter);
  await untilView(s, (v) => v.prompts > before && v.phase === "input", `the end of ${command}`, ms);
  return pane(s);
}

// Starts a full-screen program, waits for its screen, runs `during`, then leaves it with `quit`.
// top draws on the normal screen, clearing it; the others take the alternate screen.
async function fullScreen(s, command, quit, during = async () => {}) {
  const before = (await untilView(s, () => true, "the pane")).prompts;
  await type(s, command + enter);
  const shown = command === "top" ? (p) => /^Tasks:/m.test(p.text) : (p) => p.buffer === "alternate";
  await untilPane(s, shown, `${command}'s screen`);
  try {
    await during();
  } finally {
    await type(s, quit);
  }
  await untilView(s, (v) => v.prompts > before && v.buffer === "normal" && v.phase === "input", `back from ${command}`);
  return pane(s);
}

const clearComposer = (s) =>
  s.run(`const v = document.querySelector('${active} .composer__editor').quorvaneComposer;
    v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: '' } }); done(true)`);

const sessionBlocks = (dataDir, session) =>
  sql(dataDir, `SELECT seq || '|' || command || '|' || started_at || '|' || ifnull(finished_at, '') || '|' || ifnull(exit_code, '')
    FROM blocks WHERE session_id = '${session}' ORDER BY seq`).split("\n").map((row) => {
    const [seq, command, startedAt, finishedAt, exitCode] = row.split("|");
    return { seq: Number(seq), command, startedAt: Date.parse(startedAt), finishedAt: Date.parse(finishedAt), exitCode };
  });

test("the terminal pane holds up under full-screen programs, long output, resizes, dialogs and a reload", async (t) => {
  const home = makeHome();
  const work = join(home.env.HOME, "work");
  mkdirSync(work, { recursive: true });
  writeFileSync(join(work, "README.md"), Array.from({ length: 200 }, (_, i) => `readme line ${i + 1}`).join("\n") + "\n");
  writeFileSync(join(work, "big.txt"), Array.from({ length: 40000 }, (_, i) => `${String(i).padStart(8, "0")} ${"x".repeat(42)}`).join("\n") + "\n");
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  const dataDir = home.dataDir;
  const session = (await pane(s)).session;
  await run(s, `cd ${work}`);
  await run(s, "echo one");

  await t.test("no block overlay over a full-screen program, and its blocks stay in the mirror", async () => {
    await untilView(s, (v) => v.bars.length > 0, "the bars of finished blocks");
    let over = null;
    const vim = await fullScreen(s, "vim -u NONE README.md", ":q" + enter, async () => {
      await untilView(s, (v) => v.buffer === "alternate" && v.rowsText.some((r) => r.includes("readme line 1")), "vim's screen");
      await drawn(s);
      over = await view(s);
      await screenshot(s, "pane-fullscreen.png");
    });
    assert.deepEqual(over.overlay, [], `overlay over vim: ${JSON.stringify(over.overlay)}`);
    assert.ok(over.blocks.some((b) => b.command === "echo one"));
    const top = await fullScreen(s, "top", "q");
    const commands = top.blocks.map((b) => b.command);
    for (const c of ["echo one", "vim -u NONE README.md", "top"]) assert.ok(commands.includes(c), `${c} in ${commands}`);
    assert.ok(vim.blocks.length <= top.blocks.length);
    const stored = sessionBlocks(dataDir, session).map((b) => b.command);
    assert.deepEqual(stored.slice(-3), ["echo one", "vim -u NONE README.md", "top"]);
    // Back on the normal screen the overlay is drawn again.
    await untilView(s, (v) => v.bars.length > 0, "the bars after top");
  });

  await t.test("the view follows output through resizes, trims and keys the composer takes", async () => {
    await run(s, "seq 100");
    const rect = await s.call("GET", "/window/rect");
    const before = await untilView(s, (v) => v.rows > 0, "the pane before the resize");
    let taller = null;
    try {
      await s.call("POST", "/window/rect", { width: rect.width + 200, height: rect.height + 200 });
      // The pane may still be laid out at its old size when the first look comes.
      taller = await untilView(s, (v) => v.rows > before.rows, "the pane after the resize");
      await run(s, "seq 101");
      let v = await untilShown(s, /^101$/, "the last line of seq 101");
      assert.ok(v.rows >= taller.rows, `seq 101: ${v.rows} rows, ${taller.rows} before`);
      assert.ok(atBottom(v), `seq 101: view at ${v.viewportY}, bottom at ${v.baseY}`);

      await run(s, "seq 1000000", 120000);
      v = await untilShown(s, /^1000000$/, "the last line of seq 1000000", 120000);
      assert.ok(atBottom(v), `seq 1000000: view at ${v.viewportY}, bottom at ${v.baseY}`);
      await screenshot(s, "pane-long-output.png");

      await run(s, "cat big.txt", 120000);
      v = await untilShown(s, /^00039999 x+$/, "the last line of big.txt", 120000);
      assert.ok(atBottom(v), `cat: view at ${v.viewportY}, bottom at ${v.baseY}`);

      // Also when `clear` erases the scrollback as the output starts, which makes the browser
      // clamp the view's scroll offset.
      await run(s, "clear; seq 1 2000000", 120000);
      v = await untilShown(s, /^2000000$/, "the last line of seq 2000000 after clear", 120000);
      assert.ok(atBottom(v), `clear; seq: view at ${v.viewportY}, bottom at ${v.baseY}`);

      // Scrolled up on purpose, the view stays; a key the composer takes brings it down again.
      await s.run(`document.querySelector('${active} .term__host').quorvanePane.terminal.scrollLines(-50); done(true)`);
      await drawn(s);
      v = await view(s);
      assert.equal(v.baseY - v.viewportY, 50);
      await type(s, "x");
      v = await untilView(s, atBottom, "the view back at the prompt after a key");
    } finally {
      await clearComposer(s);
      await s.call("POST", "/window/rect", rect);
    }
    await untilView(s, (x) => x.rows < taller.rows, "the pane at its old size");
    await run(s, "seq 3");
    const v = await untilShown(s, /^3$/, "the last line of seq 3");
    assert.ok(atBottom(v), `after the window shrank: view at ${v.viewportY}, bottom at ${v.baseY}`);
  });

  await t.test("Ctrl+Shift+C copies the terminal's selection and Ctrl+Shift+V pastes it", async () => {
    await run(s, "echo copy-me-42");
    await s.run(`
      const h = document.querySelector('${active} .term__host').quorvanePane;
      const buf = h.terminal.buffer.active;
      for (let y = buf.length - 1; y >= 0; y--) {
        const text = buf.getLine(y).translateToString(true);
        if (text === 'copy-me-42') { h.terminal.select(0, y, text.length); break; }
      }
      h.terminal.focus();
      done(h.terminal.getSelection());`);
    assert.equal(await press(s, "Ctrl+Shift+C"), true);
    const editor = await find(s, `${active} .composer .cm-content`);
    await s.call("POST", `/element/${editor}/click`, {});
    assert.equal(await press(s, "Ctrl+Shift+V"), true);
    const pasted = await waitFor(
      () => s.run(`const e = document.querySelector('${active} .composer__editor'); const t = e.quorvaneComposer.state.doc.toString(); done(t !== '' && t)`),
      10000,
      "the pasted text in the composer",
    );
    assert.equal(pasted, "copy-me-42");
    await clearComposer(s);
  });

  await t.test("closing a dialog gives the focus back, and only one modal shows at a time", async (t) => {
    // Whatever fails, no dialog and no sleep is left for the steps after this one.
    t.after(async () => {
      await s.run("for (const b of document.querySelectorAll('.close-confirm__actions .btn:not(.btn--danger)')) b.click(); done(true)");
      if ((await view(s)).phase === "running") await type(s, "\uE009c\uE000");
      await untilView(s, (v) => v.phase === "input", "the shell at its prompt");
    });
    await type(s, "sleep 300" + enter);
    await untilPane(s, (p) => p.phase === "running", "sleep running");
    await s.run(`document.querySelector('${active} .xterm-helper-textarea').focus(); done(true)`);
    await press(s, "Ctrl+Shift+W");
    // The question listens for Escape from the moment it has put the focus on its Cancel button.
    await waitFor(() => s.run("done(!!document.activeElement?.closest('.close-confirm'))"), 5000, "the close question");
    await keys(s, escape);
    await waitFor(() => s.run("done(!document.querySelector('.close-confirm'))"), 5000, "the question cancelled");
    const focused = await s.run(`done(document.activeElement === document.querySelector('${active} .xterm-helper-textarea'))`);
    assert.equal(focused, true);
    await keys(s, [ctrl, "c"]);
    const interrupted = await untilPane(s, (p) => p.phase === "input" && p.blocks.at(-1).state !== "running", "sleep interrupted");
    assert.equal(interrupted.blocks.at(-1).command, "sleep 300");

    await type(s, "sleep 300" + enter);
    await untilPane(s, (p) => p.phase === "running", "sleep running again");
    await press(s, "Ctrl+Comma");
    await waitFor(() => s.run("done(!!document.activeElement?.closest('.settings-sheet'))"), 5000, "the settings sheet");
    // From the menu the shortcut closes the sheet and asks about the running sleep; the count is
    // read once the question has come.
    await press(s, "Ctrl+Shift+W");
    await waitFor(() => s.run("done(!!document.querySelector('.close-confirm'))"), 60000, "the close question");
    await drawn(s);
    const modals = await s.run("done(document.querySelectorAll('[aria-modal=\"true\"]').length)");
    assert.equal(modals, 1);
    await keys(s, escape);
    await waitFor(() => s.run("done(!document.querySelector('[aria-modal=\"true\"]'))"), 5000, "no dialog left");
    assert.equal(await s.run(`done(document.activeElement === document.querySelector('${active} .xterm-helper-textarea'))`), true);
    await keys(s, [ctrl, "c"]);
    await untilPane(s, (p) => p.phase === "input", "the second sleep interrupted");
  });

  await t.test("bars in narrow panes never cover the command and follow every resize", async (t) => {
    const rect = await s.call("GET", "/window/rect");
    t.after(async () => {
      await s.call("POST", "/window/rect", rect);
      const panes = () => s.run("done(document.querySelectorAll('.panes:not([hidden]) .pane[data-pane-id]').length)");
      for (let n = await panes(); n > 1; n--) {
        await press(s, "Ctrl+Shift+W");
        await waitFor(async () => (await panes()) < n, 60000, "a pane closed");
      }
      await untilPane(s, (p) => p.session === session, "the first pane again");
    });
    const check = (v, what) => {
      const rows = v.bars.filter((b) => !b.sticky);
      assert.ok(rows.length > 0, `${what}: no bars`);
      for (const b of rows) {
        const row = Math.round((b.top - v.screen.top) / v.cell.height);
        const textEnd = v.rowsText[row].trimEnd().length;
        assert.ok(b.left >= v.screen.left + textEnd * v.cell.width - 0.5,
          `${what}: bar ${b.label} at ${b.left} covers "${v.rowsText[row]}" ending at ${v.screen.left + textEnd * v.cell.width}`);
        assert.ok(b.right <= v.screen.right + 0.5, `${what}: bar ${b.label} ends at ${b.right} past ${v.screen.right}`);
      }
    };
    await press(s, "Ctrl+Shift+D");
    await untilPane(s, (p) => p.status === "running" && p.phase === "input", "the second pane's prompt");
    await press(s, "Ctrl+Shift+D");
    await untilPane(s, (p) => p.status === "running" && p.phase === "input", "the third pane's prompt");
    await run(s, `cd ${work}`);
    await run(s, "echo a-rather-long-command-line-in-a-narrow-pane");
    await run(s, "ls");
    let v = await untilView(s, (x) => x.bars.filter((b) => !b.sticky).length >= 2, "bars in the narrow pane");
    check(v, "narrow pane");
    await screenshot(s, "pane-narrow-bars.png");
    await s.call("POST", "/window/rect", { width: rect.width - 300, height: rect.height });
    v = await untilView(s, (x) => x.bars.length > 0 && x.screen.right < v.screen.right - 50, "the narrower pane");
    await drawn(s);
    check(await view(s), "after the window shrank");
    await s.call("POST", "/window/rect", rect);
    await untilView(s, (x) => x.screen.right > v.screen.right + 50, "the pane after the window grew");
    await drawn(s);
    check(await view(s), "after the window grew");
    await screenshot(s, "pane-narrow-bars-resized.png");
  });

  let stored = null;
  await t.test("after a reload the shell's input line holds nothing the terminal answered", async () => {
    await fullScreen(s, "vim -u NONE", ":q" + enter, () => new Promise((r) => setTimeout(r, 2000)));
    await fullScreen(s, "top", "q");
    await fullScreen(s, "less README.md", "q");
    // The kept output also asks for the cursor position and the terminal's identity; the live
    // answers are read away here.
    await run(s, "printf '\\e[6n\\e[>c'; read -rs -t 5 -d c");
    stored = sessionBlocks(dataDir, session).find((b) => b.command === "vim -u NONE");
    assert.ok(stored.finishedAt - stored.startedAt >= 2000, JSON.stringify(stored));

    await reload(s, session, "after the full-screen programs");
    // The terminal answers the replayed queries as it parses them, so once the prompt after them
    // is drawn below their command, any answer sent would reach the shell ahead of the next line.
    await untilView(s, (v) => {
      const queries = v.rowsText.findIndex((r) => r.includes("read -rs -t 5 -d c"));
      return queries >= 0 && queries < v.cursorRow && v.phase === "input";
    }, "the replay parsed past the queries");
    const ok = await run(s, "echo ok");
    assert.match(ok.text, /^ok$/m);
    const last = sessionBlocks(dataDir, session).at(-1);
    assert.deepEqual({ command: last.command, exitCode: last.exitCode }, { command: "echo ok", exitCode: "0" });
  });

  await t.test("after the reload a block's duration is its stored one", async () => {
    const v = await untilView(s, () => true, "the pane");
    const vim = v.blocks.find((b) => b.command === "vim -u NONE");
    assert.ok(vim, JSON.stringify(v.blocks.map((b) => b.command)));
    assert.deepEqual({ startedAt: vim.startedAt, finishedAt: vim.finishedAt },
      { startedAt: stored.startedAt, finishedAt: stored.finishedAt });
    // top cleared the screen after vim: the block keeps its stored times, but no row of the
    // screen holds its text any more, so no bar of it is drawn over top's leftover frame.
    const meta = await s.run(`done([...document.querySelectorAll('${active} .block-bar')]
      .filter((b) => b.getAttribute('aria-label').includes('vim -u NONE'))
      .map((b) => b.querySelector('.block-bar__meta').textContent))`);
    assert.deepEqual(meta, []);
  });
});
