// Command lines typed in the real window become blocks as the shell ran them: subshells and
// timed subshells in bash, a slow word-list expansion timed from Enter, and in fish a line the
// shell refused comes back into the composer and leaves the next command to run as typed, while
// a prompt bash only drew again brings nothing back.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, waitFor } from "./driver.mjs";
import { closeAndRemove, elementKey, enter, pane, runCommand, sql, startAtPrompt, type, untilPane } from "./panes.mjs";

const composerText = `const ed = document.querySelector('.panes:not([hidden]) .pane[data-active] .composer__editor');
  done(ed && ed.quorvaneComposer ? ed.quorvaneComposer.state.doc.toString() : null)`;

// Writes `command` into the active pane's composer and presses Enter there.
async function submitFromComposer(s, command) {
  await waitFor(() => s.run(`done(!!document.querySelector('.pane[data-active] .composer[data-active]'))`), 20000, "the composer");
  await s.run(`const v = document.querySelector('.panes:not([hidden]) .pane[data-active] .composer__editor').quorvaneComposer;
    v.dispatch({ changes: { from: 0, insert: arguments[0] } }); v.focus(); done(true)`, command);
  const editor = await s.call("POST", "/element", { using: "css selector", value: ".pane[data-active] .composer .cm-content" });
  await s.call("POST", `/element/${editor[elementKey]}/value`, { text: enter });
}

const rows = (dataDir) =>
  sql(dataDir, "SELECT command || char(9) || started_at || char(9) || ifnull(exit_code, '-') FROM blocks ORDER BY seq")
    .split("\n")
    .filter((line) => line !== "")
    .map((line) => {
      const [command, startedAt, exit] = line.split("\t");
      return { command, startedAt: Date.parse(startedAt), exit };
    });

test("bash: subshells are blocks, and a slow expansion's block starts at Enter", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });

  await runCommand(s, "(echo sub)");
  await runCommand(s, "time (yes | head -c 50M > /dev/null)");
  // The line waits in the composer, so the time taken is the Enter's alone.
  const slow = "for i in $(sleep 5; seq 1 3); do :; done";
  await type(s, slow);
  await waitFor(() => s.run(composerText).then((text) => text === slow), 20000, "the line in the composer");
  const enterAt = Date.now();
  await type(s, enter);

  const stored = await waitFor(() => {
    const all = rows(home.dataDir);
    return all.length >= 3 && all.at(-1).exit !== "-" && all;
  }, 60000, "the three blocks in quorvane.db");
  assert.deepEqual(
    stored.map((r) => [r.command, r.exit]),
    [
      ["(echo sub)", "0"],
      ["time (yes | head -c 50M > /dev/null)", "0"],
      [slow, "0"],
    ],
  );
  // Timed from after the expansion, the block would start 5 s late; a loaded machine may take a
  // second or two to carry the Enter to the shell.
  const late = stored.at(-1).startedAt - enterAt;
  assert.ok(late < 4000, `the expansion's block started ${late} ms after Enter`);
});

test("fish: a refused line comes back into the composer and does not glue onto the next command", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/usr/bin/fish" } });

  const before = (await pane(s)).text;
  await type(s, "(echo sub)" + enter);
  await untilPane(
    s,
    (p) => p.phase === "input" && p.text.length > before.length && p.text.includes("command substitutions not allowed"),
    "fish's refusal and its prompt again",
    60000,
  );
  await waitFor(() => s.run(composerText).then((text) => text === "(echo sub)"), 20000, "the refused line in the composer");
  await s.run(`const v = document.querySelector('.panes:not([hidden]) .pane[data-active] .composer__editor').quorvaneComposer;
    v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: '' } }); done(true)`);
  await runCommand(s, "echo four");
  // The block after the refusal starts at its own prompt: its command rows (the highlight over
  // them) are that prompt's line alone, not every line since the refused one.
  const commandRows = await s.run(`const h = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane;
    const b = h.mirror.blocks.find((x) => x.command === 'echo four');
    const rows = [];
    for (let n = b.top.line; n < b.output.line; n++) rows.push(h.terminal.buffer.active.getLine(n).translateToString(true));
    done(rows)`);
  assert.equal(commandRows.length, 1, commandRows.join("\n"));
  assert.match(commandRows[0], /echo four$/);
  await runCommand(s, "echo five");
  const stored = await waitFor(() => {
    const all = rows(home.dataDir);
    return all.length >= 2 && all.at(-1).exit !== "-" && all;
  }, 60000, "the blocks in quorvane.db");
  assert.deepEqual(
    stored.map((r) => [r.command, r.exit]),
    [
      ["echo four", "0"],
      ["echo five", "0"],
    ],
  );
  assert.match((await pane(s)).text, /^four$/m);
});

test("run again of several lines is offered only while the shell takes pastes; a refusal shows the core's reason", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });

  // A command of two lines, sent whole while bash takes pastes; then bash stops taking them.
  await submitFromComposer(s, 'echo "one\ntwo"');
  await untilPane(s, (p) => p.blocks.at(-1).command === 'echo "one\ntwo"' && p.blocks.at(-1).blockId, "the two-line block");
  const rerun = `[...document.querySelectorAll('.panes:not([hidden]) .pane[data-active] .block-bar:not([data-sticky])')]
    .find((b) => b.getAttribute('aria-label').includes('echo "one'))
    .querySelector('button[aria-label="Run again"]')`;
  const offered = (on) => s.run(`const b = ${rerun}; done(!!b && b.disabled === !arguments[0])`, on);
  // The bar may draw the prompt's phase after the pane reports it: a disabled button takes no click.
  await waitFor(() => offered(true), 20000, "the two-line block's Run again");
  await runCommand(s, "bind 'set enable-bracketed-paste off'");
  // Typed raw, each line would run on its own: the core refuses it, so the bar does not offer it.
  await waitFor(() => offered(false), 20000, "Run again withdrawn once bash takes no pastes");

  // Should the page think the shell takes pastes when it does not (here the page's terminal alone
  // is told so), the core still refuses and says why.
  await s.run(`document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane.terminal.write('\\x1b[?2004h', () => done(true))`);
  await waitFor(() => offered(true), 20000, "Run again offered by the misled page");
  await s.run(`${rerun}.click(); done(true)`);
  const notice = await waitFor(
    () => s.run(`const c = document.querySelector('.update-card[data-kind="failed"]');
      done(c && { title: c.querySelector('.update-card__title').textContent, text: c.querySelector('.update-card__text').textContent })`),
    20000,
    "the refusal's notice",
  );
  assert.deepEqual(notice, {
    title: "Could not run again",
    text: "invalid input: this command spans several lines; copy it instead",
  });
  // The notice leaves the pane's buttons and the first block bar's time in sight.
  const covered = await s.run(`const out = [];
    const first = document.querySelector('.pane[data-active] .block-bar:not([data-sticky]) .block-bar__meta');
    for (const el of [...document.querySelectorAll('.tabbar__actions .btn, .pane__tools .btn'), first]) {
      const r = el.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      if (hit && hit.closest('.update-card, .settings-file-notice')) out.push(el.className);
    }
    done(out)`);
  assert.deepEqual(covered, []);
  await s.run(`[...document.querySelectorAll('.update-card[data-kind="failed"] button')].find((b) => b.textContent === 'Dismiss').click(); done(true)`);
  await waitFor(() => s.run(`done(!document.querySelector('.update-card[data-kind="failed"]'))`), 10000, "the notice dismissed");
  assert.equal(sql(home.dataDir, "SELECT count(*) FROM blocks WHERE command LIKE 'echo \"one%'"), "1");
});

test("bash drawing its prompt again on a resize brings no submitted line back into the composer", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  const pidFile = join(home.root, "bash.pid");
  await runCommand(s, `echo $$ > ${pidFile}`);
  const pid = Number(readFileSync(pidFile, "utf8"));
  const terminalRows = `done(document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane.terminal.rows)`;
  const before = await s.run(terminalRows);

  // The composer gives back the row its second line took once the command is sent. A bash slow
  // to read the line (stopped here, busy on a loaded machine) takes that resize first and
  // redraws its prompt: the line it has not read yet was not refused.
  process.kill(pid, "SIGSTOP");
  try {
    await submitFromComposer(s, 'echo "one\ntwo"');
    await waitFor(async () => (await s.run(terminalRows)) === before, 20000, "the terminal's row back");
  } finally {
    process.kill(pid, "SIGCONT");
  }
  await untilPane(
    s,
    (p) => p.blocks.at(-1).command === 'echo "one\ntwo"' && p.blocks.at(-1).state !== "running" && p.phase === "input",
    "the two-line block",
  );
  assert.equal(await s.run(composerText), "");
  await runCommand(s, "echo three");
  assert.deepEqual(
    (await pane(s)).blocks.map((b) => b.command),
    [`echo $$ > ${pidFile}`, 'echo "one\ntwo"', "echo three"],
  );
});
