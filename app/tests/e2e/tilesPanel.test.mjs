// The tiles page in the real window: a local tile waits for consent, the notice's Review opens
// the page, the consent sheet's Allow starts the tile (its command reaches the palette), its
// switch turns it off again; the carried privacy screen shows its settings.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";

const pageReady = "done(document.readyState === 'complete' && !!window.__QUORVANE__)";
const press = (s, css) =>
  s.run("const el = document.querySelector(arguments[0]); if (el) el.click(); done(!!el);", css);
const attr = (s, css, name) =>
  s.run("const el = document.querySelector(arguments[0]); done(el ? el.getAttribute(arguments[1]) : null);", css, name);
const card = '.tiles-panel article[data-tile="acme.cat"]';

// The palette's rows for a search text, opened by its key as a user presses it.
async function paletteRows(s, text) {
  await s.run(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'P', code: 'KeyP', ctrlKey: true, shiftKey: true, bubbles: true, cancelable: true })); done(true);`);
  await waitFor(() => s.run("done(!!document.querySelector('.palette__input'))"), 10000, "the palette");
  const rows = await waitFor(() => s.run(`
    const input = document.querySelector('.palette__input');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, arguments[0]);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    setTimeout(() => done([...document.querySelectorAll('.palette__item')].map((el) => el.dataset.command)), 100);`, text), 10000, "the palette rows");
  await s.run("document.querySelector('.palette__input').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true })); done(true);");
  await waitFor(() => s.run("done(!document.querySelector('.palette__input'))"), 10000, "the palette closed");
  return rows;
}

test("a local tile is allowed from the tiles page, runs, and is turned off; the privacy screen's settings show", async (t) => {
  const home = makeHome();
  const dir = join(home.env.HOME, ".quorvane", "tiles", "cat");
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, "tile.json"), JSON.stringify({
    id: "acme.cat", version: "1.0.0", name: "Cat",
    permissions: [{ "window.overlay": "to sit on your panes" }, "net:example.com"],
  }));
  writeFileSync(join(dir, "main.js"), "export default (qv) => { qv.command('Pet the cat', () => {}); };\n");
  const s = await Session.start({ home });
  t.after(async () => { await s.close(); home.remove(); });
  await waitFor(() => s.run(pageReady), 20000, "page");

  await waitFor(() => press(s, ".tile-notice__review"), 20000, "the pending notice's Review");
  await waitFor(async () => (await attr(s, card, "data-status")) === "consent", 10000, "the card waiting for consent");
  assert.equal(await attr(s, '.settings-sheet__page[aria-current="page"]', "data-page"), "tiles");

  assert.equal(await press(s, `${card} .tile-card__actions .btn--primary`), true);
  const sheet = await waitFor(() => s.run(`
    const el = document.querySelector('.tile-consent');
    done(el && [...el.querySelectorAll('li')].map((li) => [li.textContent.replace(/[\u2068\u2069]/g, ''), li.hasAttribute('data-unavailable')]));`), 10000, "the consent sheet");
  assert.deepEqual(sheet, [
    ["A command: Pet the cat", false],
    ["Show animations or small pictures on top of your terminal (it can't see what's in your terminal or take your typing) — to sit on your panes", false],
    ["net:example.com (needs a newer version of Quorvane)", true],
  ]);
  await press(s, ".tile-consent .btn--primary");
  await waitFor(async () => (await attr(s, card, "data-status")) === "ready", 10000, "the tile allowed");
  const records = await s.invoke("tile_records", {});
  const cat = records.value.find((r) => r.id === "acme.cat");
  assert.deepEqual(cat.granted, ["window.overlay"]);
  assert.match(cat.consentHash, /^[0-9a-f]{64}$/);

  // The six settings of the carried privacy screen, which needs no consent.
  const privacy = '.tiles-panel article[data-tile="quorvane.privacy-screen"]';
  assert.equal(await s.run("done(document.querySelectorAll(arguments[0] + ' .tile-setting').length)", privacy), 6);

  await press(s, ".settings-sheet__close");
  assert.ok((await paletteRows(s, "Pet the cat")).includes("acme.cat.pet-the-cat"));

  await press(s, '.titlebar button[aria-label="Settings"]');
  await press(s, '.settings-sheet__page[data-page="tiles"]');
  await waitFor(() => press(s, `${card} [role=switch]`), 10000, "the tile's switch");
  await waitFor(async () => (await attr(s, card, "data-status")) === "off", 10000, "the tile off");
  const after = await s.invoke("tile_records", {});
  assert.equal(after.value.find((r) => r.id === "acme.cat").enabled, false);
  await press(s, ".settings-sheet__close");
  assert.ok(!(await paletteRows(s, "Pet the cat")).includes("acme.cat.pet-the-cat"));
});
