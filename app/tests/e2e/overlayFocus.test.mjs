// The keyboard focus after an overlay closes, in the real window over a real bash: the pane that
// had it gets it back, so the next keys typed reach the shell without a click.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { chord, keys, makeHome, Session, waitFor } from "./driver.mjs";
import { atPrompt, click, closeAndRemove, pane, startAtPrompt, untilPane } from "./panes.mjs";

// Which pane and which of its fields hold the focus.
const focused = `const a = document.activeElement;
  const p = a && a.closest('.panes:not([hidden]) .pane[data-active]');
  const field = !a ? null : a.closest('.composer') ? 'composer'
    : a.classList.contains('xterm-helper-textarea') ? 'terminal' : (a.className || a.tagName);
  done({ inPane: !!p, pane: p ? p.dataset.paneId : null, field });`;

// Types through the keyboard, into whatever holds the focus.
async function typeKeys(s, text) {
  const actions = [...text].flatMap((value) => [
    { type: "keyDown", value },
    { type: "keyUp", value },
  ]);
  await s.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
}

async function typedReachesTheShell(s, word) {
  const before = (await pane(s)).blocks.length;
  await typeKeys(s, `echo ${word}${keys.enter}`);
  await untilPane(
    s,
    (p) => p.blocks.length > before && p.blocks.at(-1).command === `echo ${word}` && p.blocks.at(-1).state !== "running",
    `echo ${word} run in the pane`,
    60000,
  );
}

// Waits for the focus in the active pane; in the same pane and field as `before` when given.
async function focusIsInThePane(s, after, before = null) {
  const back = (f) => (before ? f.pane === before.pane && f.field === before.field : f.inPane);
  const where = await waitFor(async () => {
    const f = await s.run(focused);
    return back(f) && f;
  }, 10000, `the focus in the pane after ${after}`).catch(async (error) => {
    throw new Error(`${error.message}; it is on ${JSON.stringify(await s.run(focused))}`);
  });
  assert.equal(where.inPane, true);
}

async function focusInPane(s) {
  const f = await s.run(focused);
  assert.equal(f.inPane, true, `the focus before the overlay is on ${JSON.stringify(f)}`);
  return f;
}

test("the focus returns to the pane after the update question, New fold's Cancel and the privacy curtain", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await Session.start({ home, firstRun: null, extraEnv: { SHELL: "/bin/bash" } });

  await waitFor(() => s.run("done(!!document.querySelector('.update-onboarding .btn--primary'))"), 60000, "the first-run question");
  await waitFor(() => s.run("done(!!document.querySelector('.term__host .xterm'))"), 60000, "the pane");
  await atPrompt(s);
  await s.run("document.querySelector('.update-onboarding .btn--primary').click(); done(true)");
  await waitFor(() => s.run("done(!document.querySelector('.update-onboarding'))"), 10000, "the question closed");
  await focusIsInThePane(s, "the update question");
  await typedReachesTheShell(s, "one");

  let before = await focusInPane(s);
  await s.run("window.dispatchEvent(new CustomEvent('quorvane:fold-new')); done(true)");
  const cancel = `[...document.querySelectorAll('.fold-new button')].find((b) => b.textContent === 'Cancel')`;
  await waitFor(() => s.run(`done(!!(${cancel}))`), 20000, "New fold's Cancel");
  await s.run(`${cancel}.click(); done(true)`);
  await waitFor(() => s.run("done(!document.querySelector('.fold-new'))"), 10000, "New fold closed");
  await focusIsInThePane(s, "New fold's Cancel", before);
  await typedReachesTheShell(s, "two");

  before = await focusInPane(s);
  await chord(s, keys.control, keys.alt, keys.shift, "l");
  await waitFor(() => s.run("done(!!document.querySelector('.tile-curtain'))"), 10000, "the privacy curtain");
  await chord(s, "x");
  await waitFor(() => s.run("done(!document.querySelector('.tile-curtain'))"), 10000, "the curtain lifted");
  await focusIsInThePane(s, "the privacy curtain", before);
  await typedReachesTheShell(s, "three");
});

test("the focus returns to the pane after End fold, cancelled and confirmed, and after unlocking the lock screen", async (t) => {
  const home = makeHome();
  const repo = join(home.root, "project");
  mkdirSync(repo);
  const gitEnv = { ...process.env, GIT_CONFIG_GLOBAL: "/dev/null", GIT_CONFIG_NOSYSTEM: "1" };
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: gitEnv });
  git("init", "-q", "-b", "main");
  writeFileSync(join(repo, "README.md"), "hello\n");
  git("add", "-A");
  git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-q", "-m", "first");
  writeFileSync(join(home.env.HOME, ".gitconfig"), "[user]\n\tname = Fold E2E\n\temail = fold@e2e.invalid\n");
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  const invoke = async (cmd, args) => {
    const r = await s.invoke(cmd, args);
    assert.ok(r.ok, `${cmd}: ${JSON.stringify(r.error)}`);
    return r.value;
  };
  const [detail] = await invoke("fold_create", {
    request: { goal: "Write the parser", name: "Parser", repoDir: repo, members: ["claude"], lead: "claude" },
  });
  const foldId = detail.fold.id;
  await typedReachesTheShell(s, "one");
  const before = await focusInPane(s);

  // The fold view opened from the fold panel, then End fold answered with Cancel, then confirmed.
  await s.run("window.dispatchEvent(new CustomEvent('quorvane:fold-panel', { detail: { all: true } })); done(true)");
  const row = `.fold-panel__row[data-fold-id="${foldId}"]`;
  await waitFor(() => s.run(`done(!!document.querySelector('${row} button'))`), 20000, "the fold in the panel");
  await click(s, `${row} button`);
  const end = `[...document.querySelectorAll('.fold-view[data-fold-id="${foldId}"] .fold-view__actions button')].find((b) => b.textContent === 'End fold')`;
  for (const [answer, word] of [[".fold-confirm .btn:not(.btn--danger)", "two"], [".fold-confirm .btn--danger", "three"]]) {
    await waitFor(() => s.run(`done(!!(${end}))`), 20000, "End fold in the fold view");
    await s.run(`${end}.click(); done(true)`);
    await waitFor(() => s.run("done(!!document.querySelector('.fold-confirm'))"), 10000, "the End fold question");
    await click(s, answer);
    await waitFor(() => s.run("done(!document.querySelector('.fold-confirm'))"), 10000, "the End fold question closed");
    await focusIsInThePane(s, `End fold's ${word === "two" ? "Cancel" : "End fold"}`, before);
    await typedReachesTheShell(s, word);
  }
  await waitFor(async () => (await invoke("fold_detail", { key: foldId })).fold.status === "archived", 20000, "the fold ended");

  // A passcode, and the privacy screen's keys lock the window; the reload loads that setting.
  const passcode = "focus-2468";
  await invoke("lock_set_passcode", { passcode });
  await invoke("lock_set_methods", { methods: ["passcode"] });
  await invoke("tile_storage_set", { tile: "quorvane.privacy-screen", scope: "setting", key: "requireUnlock", value: true });
  await s.run("location.reload(); done(true)");
  await waitFor(() => s.run("done(!!document.querySelector('.term__host .xterm'))"), 60000, "the pane after the reload");
  await atPrompt(s);
  await typedReachesTheShell(s, "four");
  const locked = await focusInPane(s);
  await chord(s, keys.control, keys.alt, keys.shift, "l");
  await waitFor(() => s.run("done(document.activeElement?.classList.contains('lock-panel__field') ?? false)"), 20000, "the passcode box");
  await typeKeys(s, passcode + keys.enter);
  await waitFor(() => s.run("done(!document.querySelector('.tile-curtain'))"), 20000, "the lock screen gone");
  assert.equal((await invoke("lock_status")).locked, false);
  await focusIsInThePane(s, "unlocking the lock screen", locked);
  await typedReachesTheShell(s, "five");
});
