// The carried privacy screen in the real window: its command from the palette and by its keys
// covers the window and is recorded as the tile's own action; asking for the lock with none set up
// hides the window unlocked with a notice.
import { test } from "node:test";
import assert from "node:assert/strict";
import { chord, keys, makeHome, Session, waitFor } from "./driver.mjs";

const pageReady = "done(document.readyState === 'complete' && !!window.__QUORVANE__)";
const tile = "quorvane.privacy-screen";

const curtain = (s) =>
  s.run(`const el = document.querySelector('.tile-curtain');
    done(el && { locked: el.dataset.locked, text: el.innerText, root: document.documentElement.dataset.curtain });`);

// Runs the hide command from the palette, once the palette lists it. The tiles load after the
// first prompt and a palette lists the commands there were when it opened, so a palette opened
// before is closed and opened again.
async function hideFromPalette(s) {
  const listed = "done([...document.querySelectorAll('.palette__title')].some((el) => el.textContent === 'Hide Quorvane'))";
  await waitFor(async () => {
    await chord(s, keys.control, keys.shift, "p");
    await waitFor(() => s.run("done(!!document.querySelector('.palette__input'))"), 10000, "the palette");
    const input = await s.call("POST", "/element", { using: "css selector", value: ".palette__input" });
    await s.call("POST", `/element/${Object.values(input)[0]}/value`, { text: "Hide Quorvane" });
    if (await s.run(listed)) return true;
    await chord(s, keys.escape);
    await waitFor(() => s.run("done(!document.querySelector('.palette'))"), 10000, "the palette closed");
    return false;
  }, 60000, "the tile command listed");
  await chord(s, keys.enter);
}

async function hides(s) {
  const events = await s.invoke("audit_recent", { limit: 50 });
  assert.ok(events.ok, JSON.stringify(events));
  return events.value
    .filter((e) => e.action === `tile.${tile}.hide`)
    .map((e) => ({ actor: e.actor.type, details: e.details }))
    .reverse();
}

test("the hide command covers the window from the palette and its keys, and is audited", async (t) => {
  const home = makeHome();
  const s = await Session.start({ home });
  t.after(async () => { await s.close(); home.remove(); });
  await waitFor(() => s.run(pageReady), 20000, "page");
  await waitFor(() => s.run("done(!!document.querySelector('.pane[data-active] .composer'))"), 20000, "a pane");
  await waitFor(async () => {
    const records = await s.invoke("tile_records", {});
    return records.ok && records.value.some((r) => r.id === tile && r.source === "bundled");
  }, 20000, "the privacy screen recorded");

  await hideFromPalette(s);
  const shown = await waitFor(() => curtain(s), 10000, "the curtain from the palette");
  assert.equal(shown.locked, "false");
  assert.equal(shown.root, "on");
  assert.match(shown.text, /Hidden to protect sensitive information/);
  await waitFor(async () => (await hides(s)).length === 1, 10000, "the hide recorded");

  await chord(s, "x");
  await waitFor(async () => (await curtain(s)) === null, 10000, "the curtain closed by a key");
  await chord(s, keys.control, keys.alt, keys.shift, "l");
  await waitFor(() => curtain(s), 10000, "the curtain from Ctrl+Alt+Shift+L");
  await waitFor(async () => (await hides(s)).length === 2, 10000, "the second hide recorded");
  assert.deepEqual(await hides(s), [
    { actor: "tile", details: { via: "command", lock: false } },
    { actor: "tile", details: { via: "command", lock: false } },
  ]);
  await chord(s, "x");
  await waitFor(async () => (await curtain(s)) === null, 10000, "the curtain closed again");

  // Asking for the lock with no unlock method set up: hidden unlocked, with the notice.
  assert.deepEqual(
    await s.invoke("tile_storage_set", { tile, scope: "setting", key: "requireUnlock", value: true }),
    { ok: true, value: null },
  );
  await s.run("location.reload(); done(true)");
  await waitFor(() => s.run(pageReady), 20000, "page after the reload");
  await waitFor(() => s.run("done(!!document.querySelector('.pane[data-active] .composer'))"), 20000, "a pane after the reload");
  await hideFromPalette(s);
  await waitFor(() => curtain(s), 10000, "the curtain asked with the lock");
  const notice = await waitFor(() => s.run(`done(document.querySelector('.tile-notice__text')?.textContent ?? null)`), 10000, "the notice");
  assert.equal(notice, "Screen lock is not set up, so Quorvane was hidden without a lock. Set it up in Settings → Screen lock.");
  assert.equal((await curtain(s)).locked, "false");
  await waitFor(async () => (await hides(s)).length === 3, 10000, "the locked hide recorded");
  assert.deepEqual((await hides(s))[2].details, { via: "command", lock: true });
});
