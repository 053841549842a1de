// The terminal pane in the real window under Xvfb: a real bash behind xterm.js, its blocks in the
// page and in quorvane.db, find, the viewer, re-attach after a reload and restore after a restart.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, programPath, Session, waitFor } from "./driver.mjs";
import {
  atPrompt, closeAndRemove, elementKey, enter, pane, runCommand, sql, startAtPrompt, type, untilPane,
} from "./panes.mjs";

const artifacts = process.env.QUORVANE_ARTIFACT_DIR ?? join(programPath, "..", "..", "e2e-artifacts");

function prepareHome() {
  const home = makeHome();
  const work = join(home.env.HOME, "work");
  mkdirSync(join(work, "sub"), { recursive: true });
  writeFileSync(join(work, "alpha.txt"), "one\n");
  writeFileSync(join(work, "beta.md"), "two\n");
  writeFileSync(
    join(work, "doc.md"),
    "# Viewer heading\n\nSome *text*.\n\n<script>window.__docScriptRan = true</script>\n",
  );
  return { home, work };
}

test("a real shell in the window: blocks, find, viewer, reload and restart", async (t) => {
  const { home, work } = prepareHome();
  // A relative answer is the name chosen in the folder the dialog opens at.
  const env = { SHELL: "/bin/bash", QUORVANE_AUTOMATION_DIALOG_ANSWER: "doc.md" };
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: env });

  const hello = await runCommand(s, "echo hello");
  assert.match(hello.text, /^hello$/m);
  assert.deepEqual(
    { command: hello.blocks.at(-1).command, state: hello.blocks.at(-1).state, exitCode: hello.blocks.at(-1).exitCode },
    { command: "echo hello", state: "finished", exitCode: 0 },
  );
  // The switches the window sets for GTK and WebKit while it starts never reach its shells.
  const switches = await runCommand(
    s, "echo switches: $(env | grep -cE '^(GDK_GL|WEBKIT_DISABLE_DMABUF_RENDERER)=')");
  assert.match(switches.text, /^switches: 0$/m);
  const dataDir = home.dataDir;
  await waitFor(
    () => sql(dataDir, "SELECT state || ':' || exit_code FROM blocks WHERE command = 'echo hello'") === "finished:0",
    10000,
    "the block in quorvane.db",
  );

  await runCommand(s, `cd ${work}`);
  const listed = await runCommand(s, "ls -la");
  const expected = execFileSync("ls", ["-la"], { cwd: work, encoding: "utf8" });
  const shown = listed.text.split("\n");
  for (const name of ["alpha.txt", "beta.md", "sub"]) {
    const want = expected.split("\n").find((l) => l.endsWith(` ${name}`));
    assert.ok(shown.includes(want.trimEnd()), `${want} in\n${listed.text}`);
  }
  assert.match(listed.text, /^total \d+/m);
  assert.equal(listed.blocks.at(-1).exitCode, 0);

  // vim takes the alternate screen and gives it back.
  await type(s, "vim -u NONE" + enter);
  await untilPane(s, (p) => p.buffer === "alternate", "vim's screen");
  await type(s, ":q" + enter);
  const back = await untilPane(s, (p) => p.buffer === "normal" && p.phase === "input", "back from vim");
  assert.match(back.text, /hello/);

  // Find, opened by the window event.
  await s.run("window.dispatchEvent(new CustomEvent('quorvane:find')); done(true)");
  await waitFor(() => s.run("done(!!document.querySelector('.find__input'))"), 5000, "find bar");
  const found = await s.call("POST", "/element", { using: "css selector", value: ".find__input" });
  await s.call("POST", `/element/${found[elementKey]}/value`, { text: "hello" });
  const status = await waitFor(
    () => s.run("const t = document.querySelector('.find__status').textContent.replace(/[\\u2068\\u2069]/g, ''); done(/^\\d+ of \\d+$/.test(t) && t)"),
    5000,
    "find results",
  );
  assert.match(status, /^1 of [2-9]/);
  const marked = await waitFor(
    () => s.run("done(document.querySelectorAll('.panes:not([hidden]) .pane[data-active] :is(.xterm-find-result-decoration, .xterm-find-active-result-decoration)').length)"),
    5000,
    "highlighted matches",
  );
  assert.ok(marked >= 2, `${marked} highlighted`);
  const activeTerm = "document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane.terminal";
  assert.equal(await s.run(`done(${activeTerm}.getSelection())`), "hello", "the active match is selected");
  await s.call("POST", `/element/${found[elementKey]}/value`, { text: "\uE00C" });
  await waitFor(() => s.run("done(!document.querySelector('.find'))"), 5000, "find closed");
  // Escape leaves neither the match selected nor any match decorated.
  assert.deepEqual(
    await s.run(`done({ selection: ${activeTerm}.getSelection(), marked: document.querySelectorAll('.panes:not([hidden]) .pane[data-active] :is(.xterm-find-result-decoration, .xterm-find-active-result-decoration)').length })`),
    { selection: "", marked: 0 },
  );

  // A busy pane asks before it closes.
  await type(s, "sleep 100" + enter);
  await untilPane(s, (p) => p.phase === "running", "sleep running");
  await s.run("document.querySelector('.panes:not([hidden]) .pane[data-active] .pane__close').click(); done(true)");
  await waitFor(() => s.run("done(!!document.querySelector('.close-confirm'))"), 5000, "close question");
  await s.run("document.querySelector('.close-confirm__actions .btn:not(.btn--danger)').click(); done(true)");
  await waitFor(() => s.run("done(!document.querySelector('.close-confirm'))"), 5000, "kept open");
  await type(s, "\uE009c\uE000");
  await untilPane(s, (p) => p.phase === "input", "sleep interrupted");

  // The viewer opens a Markdown file through the open dialog, which starts in the pane's folder;
  // the file's script is gone.
  await s.run("window.dispatchEvent(new CustomEvent('quorvane:viewer-pick')); done(true)");
  const viewer = await waitFor(
    () => s.run("const h = document.querySelector('.viewer__markdown h1'); done(h && { heading: h.textContent, scripts: document.querySelectorAll('.viewer__markdown script').length, ran: !!window.__docScriptRan })"),
    10000,
    "the viewer",
  );
  assert.deepEqual(viewer, { heading: "Viewer heading", scripts: 0, ran: false });
  assert.equal(await s.run("done(localStorage.getItem('quorvane.prefs.viewerPath'))"), join(work, "doc.md"));

  mkdirSync(artifacts, { recursive: true });
  writeFileSync(join(artifacts, "terminal-window.png"), Buffer.from(await s.call("GET", "/screenshot"), "base64"));

  // A reload keeps the shell: the pane re-attaches to the same session with its output.
  const session = (await pane(s)).session;
  await s.run("location.reload(); done(true)");
  const reattached = await untilPane(
    s,
    (p) => p.status === "running" && p.session === session && /hello/.test(p.text),
    "re-attached pane",
    30000,
  );
  assert.match(reattached.text, /total \d+/);
  await atPrompt(s).catch(() => {});
  assert.equal(sql(dataDir, "SELECT count(*) FROM sessions WHERE ended_at IS NULL"), "1");

  // The workspace is saved; after quitting and starting again the pane shows its old output
  // above a divider and runs a fresh shell.
  await waitFor(
    () => /hello/.test(sql(dataDir, "SELECT value_json FROM ui_state WHERE key = 'workspace.snapshot' AND status = 'active'")),
    20000,
    "the saved workspace",
  );
  await s.close();
  s = await Session.start({ home, extraEnv: env });
  const restored = await untilPane(
    s,
    (p) => p.status === "running" && /Restored from/.test(p.text) && p.phase === "input",
    "restored pane",
    30000,
  );
  assert.notEqual(restored.session, session);
  assert.match(restored.text, /hello[\s\S]*── Restored from/);
  // Output several deliveries long arrives whole and in order: the terminal counts every line
  // feed, and its scrollback holds the last lines.
  await s.run(`
    const h = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane;
    window.__lineFeeds = { count: -h.controller.skippedLineFeeds, listener: h.terminal.onLineFeed(() => window.__lineFeeds.count++) };
    done(true);`);
  await type(s, "seq 1 400000" + enter);
  const streamed = await untilPane(
    s,
    (p) => p.phase === "input" && /^400000$/m.test(p.text),
    "the end of seq's output",
    60000,
  );
  // Those the pane skipped as they could never be seen count too.
  const lineFeeds = await s.run(`
    window.__lineFeeds.listener.dispose();
    const h = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane;
    done(window.__lineFeeds.count + h.controller.skippedLineFeeds);`);
  // seq's lines, the command's own line and the next prompt's.
  assert.ok(lineFeeds >= 400001 && lineFeeds <= 400004, `${lineFeeds} line feeds`);
  const numbers = streamed.text.split("\n").filter((l) => /^\d+$/.test(l)).map(Number);
  const last = numbers.lastIndexOf(400000);
  assert.deepEqual(numbers.slice(last - 9000, last + 1), Array.from({ length: 9001 }, (_, i) => 391000 + i));
});
