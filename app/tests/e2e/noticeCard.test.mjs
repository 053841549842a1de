// The first start's "Memory tools installed" card in the real window, in German and Arabic: the
// settings sheet's close button and filter and the palette's shortcut keys stay on top of it;
// beside the notice of an unread settings file it stands in one column, clear of the buttons and
// the first block bar's time at the top of the panes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { chord, keys, makeHome, Session, waitFor } from "./driver.mjs";
import { atPrompt, click, closeAndRemove, runCommand } from "./panes.mjs";

// For every element matching `css`: the points of its box (centre and inner corners) where
// something of the notice card is hit instead of the element.
const coveredPoints = (css) => `
  const out = [];
  for (const el of document.querySelectorAll(arguments[0])) {
    const r = el.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) continue;
    const points = [[r.left + r.width / 2, r.top + r.height / 2], [r.left + 2, r.top + 2],
      [r.right - 2, r.top + 2], [r.left + 2, r.bottom - 2], [r.right - 2, r.bottom - 2]];
    for (const [x, y] of points) {
      const hit = document.elementFromPoint(x, y);
      if (hit && hit.closest('.update-card, .settings-file-notice')) out.push({ css: arguments[0], x, y });
    }
  }
  done(out);`;

const focusPane = "document.querySelector('.pane[data-active] .xterm-helper-textarea').focus(); done(true)";

test("the memory tools card stays beneath the settings sheet and the palette in de and ar", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await Session.start({ home, memoryTool: "fresh", extraEnv: { SHELL: "/bin/bash" } });
  await waitFor(() => s.run("done(!!document.querySelector('.update-card[data-kind=\"ready\"]'))"), 60000, "the memory tools card");
  await waitFor(() => s.run("done(!!document.querySelector('.term__host .xterm'))"), 60000, "the pane");

  for (const code of ["de", "ar"]) {
    await click(s, `.titlebar .language-select option[value="${code}"]`);
    await waitFor(() => s.run("done(document.documentElement.lang === arguments[0])", code), 10000, `the page in ${code}`);
    const card = await s.run("done(!!document.querySelector('.update-card'))");
    assert.equal(card, true, `the card is still there in ${code}`);

    await s.run(focusPane);
    await chord(s, keys.control, ",");
    await waitFor(() => s.run("done(!!document.querySelector('.settings-sheet__close'))"), 10000, `the settings sheet in ${code}`);
    for (const control of [".settings-sheet__close", ".settings-sheet__search"]) {
      assert.deepEqual(await s.run(coveredPoints(control), control), [], `${control} in ${code}`);
    }
    await chord(s, keys.escape);
    await waitFor(() => s.run("done(!document.querySelector('.settings-sheet'))"), 10000, "the sheet closed");

    await s.run(focusPane);
    await chord(s, keys.control, keys.shift, "k");
    await waitFor(() => s.run("done(document.querySelectorAll('.palette .kbd').length > 0)"), 10000, `the palette in ${code}`);
    assert.deepEqual(await s.run(coveredPoints(".palette .kbd"), ".palette .kbd"), [], `the palette's keys in ${code}`);
    await chord(s, keys.escape);
    await waitFor(() => s.run("done(!document.querySelector('.palette'))"), 10000, "the palette closed");
  }
  // Still there once the sheets are gone.
  assert.equal(await s.run("done(!!document.querySelector('.update-card'))"), true);
});

test("two start-up notices stand one beneath the other, clear of the pane's buttons and the first bar's time", async (t) => {
  const home = makeHome();
  mkdirSync(home.dataDir, { recursive: true, mode: 0o700 });
  writeFileSync(join(home.dataDir, "settings.jsonc"), '{\n  "terminal.fontSize": 16\n  "appearance.theme": "paper"\n}\n');
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await Session.start({ home, memoryTool: "fresh", firstRun: null, extraEnv: { SHELL: "/bin/bash" } });
  const boxes = `done([...document.querySelectorAll('.update-card, .settings-file-notice')].map((el) => {
    const r = el.getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
  }))`;
  const cards = await waitFor(async () => {
    const found = await s.run(boxes);
    return found.length === 2 && found;
  }, 60000, "the memory tools card and the settings file's notice");
  const [a, b] = cards.sort((x, y) => x.top - y.top);
  assert.ok(a.bottom <= b.top, `the two notices overlap: ${JSON.stringify(cards)}`);

  await waitFor(() => s.run("done(!!document.querySelector('.term__host .xterm'))"), 60000, "the pane");
  await atPrompt(s);
  await runCommand(s, "echo first");
  const meta = ".panes:not([hidden]) .pane[data-active] .block-bar:not([data-sticky]) .block-bar__meta";
  await waitFor(() => s.run("done(!!document.querySelector(arguments[0]))", meta), 20000, "the first block's bar");
  for (const control of [".tabbar__actions .btn", ".pane__tools .btn", meta]) {
    assert.deepEqual(await s.run(coveredPoints(control), control), [], control);
  }
});
