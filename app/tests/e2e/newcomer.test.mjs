// What a newcomer meets in the real window over a real bash, done with real key presses: a line
// the shell refuses, Ctrl+C at the terminal, the sidebar's branch after leaving a repository, the
// folder of a split, and the shortcuts the texts name.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { chord, keys, makeHome, waitFor } from "./driver.mjs";
import { atPrompt, closeAndRemove, pane, runCommand, startAtPrompt, type, untilPane } from "./panes.mjs";

const active = ".panes:not([hidden]) .pane[data-active]";

// The active pane's composer: its text, whether it has the focus, and its selection.
const composer = (s) =>
  s.run(`
    const ed = document.querySelector('${active} .composer__editor');
    const v = ed && ed.quorvaneComposer;
    if (!v) { done(null); return; }
    const sel = v.state.selection.main;
    done({ text: v.state.doc.toString(), focused: v.hasFocus, from: sel.from, to: sel.to });`);

// Keys typed into whatever has the focus, as a keyboard would.
function press(s, text) {
  return s.call("POST", "/actions", {
    actions: [
      {
        type: "key",
        id: "keyboard",
        actions: [...text].flatMap((value) => [
          { type: "keyDown", value },
          { type: "keyUp", value },
        ]),
      },
    ],
  });
}

// The active pane's row in the sidebar: its folder and branch text.
const sidebarPlace = (s) =>
  s.run(`
    const row = document.querySelector('.sidebar-row[data-current] .sidebar-row__where');
    done(row ? row.textContent : null);`);

test("a refused line, Ctrl+C at the terminal, the branch after cd and a split's folder", async (t) => {
  const home = makeHome();
  const repo = join(home.env.HOME, "repo");
  mkdirSync(repo, { recursive: true });
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: { ...process.env, ...home.env } });
  git("init", "-q", "-b", "master");
  git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-q", "--allow-empty", "-m", "first");
  const s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  t.after(() => closeAndRemove(s, home));

  // The row follows the shell's folder: the branch while in the repository, none after leaving it.
  await runCommand(s, `cd ${repo}`);
  await waitFor(async () => (await sidebarPlace(s))?.includes("⎇ master"), 30000, "the branch in the sidebar");
  await runCommand(s, "cd /etc");
  const place = await waitFor(async () => {
    const text = await sidebarPlace(s);
    return text?.startsWith("/etc") && !text.includes("⎇") ? text : null;
  }, 30000, "the sidebar row without the repository's branch");
  assert.equal(place, "/etc");

  // bash refuses `echo )`: the line comes back selected, with the focus in the composer, and
  // the next command typed replaces it.
  const before = (await pane(s)).blocks.length;
  await type(s, "echo )" + keys.enter);
  const back = await waitFor(async () => {
    const c = await composer(s);
    return c?.text === "echo )" && c.focused ? c : null;
  }, 30000, "the refused line back in the composer, focused");
  assert.deepEqual([back.from, back.to], [0, "echo )".length]);
  await atPrompt(s);
  await press(s, "echo four" + keys.enter);
  const ran = await untilPane(s, (p) => p.blocks.length > before && p.blocks.at(-1).state !== "running" && p.phase === "input", "the block of echo four");
  assert.equal(ran.blocks.at(-1).command, "echo four");
  assert.equal(ran.blocks.length, before + 1);

  // Typed text goes into the composer; with the focus on the terminal, Ctrl+C clears it and the
  // shell gets nothing.
  await press(s, "abc");
  await waitFor(async () => (await composer(s))?.text === "abc", 20000, "abc in the composer");
  await s.run(`document.querySelector('${active} .xterm-helper-textarea').focus(); done(true)`);
  assert.equal((await composer(s)).focused, false);
  await chord(s, keys.control, "c");
  await waitFor(async () => (await composer(s))?.text === "", 20000, "the composer cleared by Ctrl+C");
  assert.doesNotMatch((await pane(s)).text.split("\n").filter(Boolean).at(-1), /\^C/);

  // A split opens in the folder the shell is in.
  const first = (await pane(s)).session;
  await chord(s, keys.control, keys.shift, "d");
  await untilPane(s, (p) => p.session !== null && p.session !== first && p.status === "running" && p.phase === "input", "the split's prompt", 60000);
  const cwd = await waitFor(() => s.run(`
    const h = document.querySelector('${active} .term__host').quorvanePane;
    done(h.mirror.cwd)`), 30000, "the split's folder");
  assert.equal(cwd, "/etc");
});

test("the texts name this platform's shortcuts", async (t) => {
  const home = makeHome();
  const s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  t.after(() => closeAndRemove(s, home));

  await s.run(`document.querySelector('.titlebar button[aria-label="Settings"]').click(); done(true)`);
  const description = await waitFor(() => s.run(`
    for (const page of document.querySelectorAll('.settings-sheet__page')) {
      page.click();
      const row = document.querySelector('.settings-row[data-setting="app.confirmQuit"] .settings-row__description');
      if (row) { done(row.textContent); return; }
    }
    done(null);`), 30000, "the quit question's setting");
  assert.match(description, /\(Ctrl\+Shift\+Q, closing the window, Alt\+F4\)/);
  assert.doesNotMatch(description, /⌘/);
});
