// The keyboard focus after an overlay closes, in the real window over a real bash: the pane that
// had it gets it back, so the next keys typed reach the shell without a click.
import { test } from "node:test";
import assert from "node:assert/strict";
import { chord, keys, makeHome, Session, waitFor } from "./driver.mjs";
import { atPrompt, closeAndRemove, pane, untilPane } from "./panes.mjs";

const focused = `const a = document.activeElement;
  const inPane = !!a && !!a.closest('.panes:not([hidden]) .pane[data-active]');
  done({ inPane, what: a ? (a.className || a.tagName) : null });`;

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

async function focusIsInThePane(s, after) {
  const where = await waitFor(async () => {
    const f = await s.run(focused);
    return f.inPane && f;
  }, 10000, `the focus in the pane after ${after}`).catch(async (error) => {
    throw new Error(`${error.message}; it is on ${JSON.stringify(await s.run(focused))}`);
  });
  assert.equal(where.inPane, true);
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

  await s.run("window.dispatchEvent(new CustomEvent('quorvane:fold-new')); done(true)");
  const cancel = `[...document.querySelectorAll('.fold-new button')].find((b) => b.textContent === 'Cancel')`;
  await waitFor(() => s.run(`done(!!(${cancel}))`), 20000, "New fold's Cancel");
  await s.run(`${cancel}.click(); done(true)`);
  await waitFor(() => s.run("done(!document.querySelector('.fold-new'))"), 10000, "New fold closed");
  await focusIsInThePane(s, "New fold's Cancel");
  await typedReachesTheShell(s, "two");

  await chord(s, keys.control, keys.alt, keys.shift, "l");
  await waitFor(() => s.run("done(!!document.querySelector('.tile-curtain'))"), 10000, "the privacy curtain");
  await chord(s, "x");
  await waitFor(() => s.run("done(!document.querySelector('.tile-curtain'))"), 10000, "the curtain lifted");
  await focusIsInThePane(s, "the privacy curtain");
  await typedReachesTheShell(s, "three");
});
