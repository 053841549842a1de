// The screen lock in the real window under Xvfb: a passcode set on the settings sheet's lock page
// reaches the core, locks and unlocks it, and is stored only as a digest; the account-password
// dialog, answered by the automation variable, can be cancelled without unlocking. A reload while
// locked shows the curtain before any pane and the lock screen's heading at once, and it takes
// the passcode; the privacy screen locks by its keys.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { chord, keys, makeHome, Session, waitFor } from "./driver.mjs";

const elementKey = "element-6066-11e4-a52e-4f735466cecf";
const passcode = "lockpass-2468";

async function element(s, css) {
  const found = await s.call("POST", "/element", { using: "css selector", value: css });
  return found[elementKey];
}

const press = (s, css) => s.run(`document.querySelector(arguments[0]).click(); done(true);`, css);
const pageText = (s) => s.run("done(document.body.innerText)");

const lockScreen = (s) =>
  s.run(`const el = document.querySelector('.tile-curtain');
    done(el && { locked: el.dataset.locked, title: el.querySelector('.lock-panel h2')?.innerText ?? null,
      field: document.activeElement?.classList.contains('lock-panel__field') ?? false,
      note: el.querySelector('.lock-panel__note')?.textContent ?? null });`);

async function switches(s) {
  const events = await value(s, "audit_recent", { limit: 50 });
  return events.filter((e) => e.action === "ui.lock.switch").map((e) => e.details);
}

async function typeAndUnlock(s, text) {
  const field = await element(s, ".lock-panel__field");
  await s.call("POST", `/element/${field}/value`, { text });
  await s.call("POST", `/element/${await element(s, ".lock-panel button[type=submit]")}/click`, {});
}

async function value(s, cmd, args) {
  const reply = await s.invoke(cmd, args);
  assert.equal(reply.ok, true, `${cmd}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

test("a passcode set on the lock page locks and unlocks, and a cancelled password dialog keeps the lock", async (t) => {
  const home = makeHome();
  const s = await Session.start({ home, extraEnv: { QUORVANE_AUTOMATION_PASSWORD_ANSWER: "" } });
  t.after(async () => {
    await s.close();
    home.remove();
  });

  await press(s, '.titlebar button[aria-label="Settings"]');
  await press(s, '.settings-sheet__page[data-page="lock"]');
  await waitFor(() => s.run("done(!!document.querySelector('.lock-settings input[name=passcode]'))"), 10000, "the lock page");
  assert.ok((await pageText(s)).includes("Nothing can unlock yet"));

  // Nothing is ticked: the first passcode saved ticks its method.
  for (const name of ["new-passcode", "confirm-passcode"]) {
    const field = await element(s, `.lock-settings input[name=${name}]`);
    await s.call("POST", `/element/${field}/value`, { text: passcode });
  }
  await press(s, ".lock-settings button[type=submit]");
  await waitFor(async () => (await pageText(s)).includes("A passcode is set."), 60000, "the passcode saved");
  await waitFor(() => s.run("done(document.querySelector('.lock-settings input[name=passcode]').checked)"), 20000, "the passcode ticked");
  assert.ok(!(await pageText(s)).includes("Nothing can unlock yet"));
  assert.ok(!(await pageText(s)).includes(passcode));

  const status = await value(s, "lock_status");
  assert.deepEqual([status.hasPasscode, status.canLock, status.locked], [true, true, false]);
  assert.equal(await value(s, "lock_now", { by: "e2e.test" }), null);
  assert.equal((await value(s, "lock_status")).locked, true);
  assert.deepEqual(await value(s, "lock_unlock_passcode", { passcode: "not-the-one" }), { result: "wrong", retryInMs: 0 });
  assert.deepEqual(await value(s, "lock_unlock_passcode", { passcode }), { result: "unlocked" });

  assert.equal(await value(s, "lock_set_methods", { methods: ["passcode", "mac-password"] }), null);
  assert.equal((await value(s, "lock_status")).macPasswordAvailable, true);
  assert.equal(await value(s, "lock_now", { by: "e2e.test" }), null);
  assert.equal(await value(s, "lock_unlock_system", { method: "mac-password", reason: "unlock Quorvane" }), false);
  assert.equal((await value(s, "lock_status")).locked, true);

  for (const file of ["quorvane.db", "quorvane.db-wal"]) {
    const path = join(home.dataDir, file);
    if (existsSync(path)) assert.ok(!readFileSync(path).includes(passcode), `${file} holds no passcode`);
  }

  // The privacy screen's setting, stored as the tile host stores it; the reload loads it.
  assert.equal(await value(s, "tile_storage_set", { tile: "quorvane.privacy-screen", scope: "setting", key: "requireUnlock", value: true }), null);
  await s.run("window.__beforeReload = true; location.reload(); done(true)");
  // A page that starts locked loads its tiles, which draw the curtain, before any pane shows.
  const firstPane = await waitFor(() => s.run(`
    const pane = !window.__beforeReload && document.querySelector('.pane');
    done(pane ? { curtain: document.querySelector('.tile-curtain')?.dataset.locked ?? null } : null);`), 20000, "a pane after the reload");
  assert.deepEqual(firstPane, { curtain: "true" });
  // The heading shows at once, visibly, with the account password's Unlock button.
  const title = "Locked for your security. Verify it’s you to continue.";
  const shown = async () => {
    const screen = await lockScreen(s);
    return screen?.title ? screen : null;
  };
  const restored = await waitFor(shown, 20000, "the lock screen after the reload");
  assert.deepEqual(restored, { locked: "true", title, field: false, note: null });
  assert.equal(await s.run("done(!!document.querySelector('.lock-panel__start')?.offsetParent)"), true);
  await waitFor(() => s.run("done(!!document.querySelector('.pane[data-active] .composer'))"), 20000, "a pane beneath");
  assert.equal(await s.run("done(document.activeElement?.classList.contains('tile-curtain'))"), true);

  // The account password comes first; its cancelled dialog moves on to the passcode, whose
  // field is there at once.
  await chord(s, "x");
  await waitFor(async () => (await switches(s)).length === 1, 60000, "the switch to the passcode");
  assert.deepEqual(await switches(s), [{ to: "passcode", why: "not-confirmed" }]);
  await waitFor(async () => (await lockScreen(s)).field, 10000, "the passcode box");
  await typeAndUnlock(s, "not-the-one");
  assert.equal((await waitFor(async () => (await lockScreen(s)).note, 20000, "the note")), "Wrong passcode.");
  assert.equal(await s.run("done(document.querySelector('.lock-panel__field').value)"), "");
  await typeAndUnlock(s, passcode);
  await waitFor(async () => (await lockScreen(s)) === null, 20000, "the curtain lifted");
  assert.equal((await value(s, "lock_status")).locked, false);

  await chord(s, keys.control, keys.alt, keys.shift, "l");
  assert.deepEqual(await waitFor(shown, 10000, "the lock screen from the keys"), { locked: "true", title, field: false, note: null });
  assert.equal((await value(s, "lock_status")).locked, true);
});
