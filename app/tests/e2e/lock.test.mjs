// The screen lock in the real window under Xvfb: a passcode set on the settings sheet's lock page
// reaches the core, locks and unlocks it, and is stored only as a digest; the account-password
// dialog, answered by the automation variable, can be cancelled without unlocking.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";

const elementKey = "element-6066-11e4-a52e-4f735466cecf";
const passcode = "lockpass-2468";

async function element(s, css) {
  const found = await s.call("POST", "/element", { using: "css selector", value: css });
  return found[elementKey];
}

const press = (s, css) => s.run(`document.querySelector(arguments[0]).click(); done(true);`, css);
const pageText = (s) => s.run("done(document.body.innerText)");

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
  await press(s, ".lock-settings input[name=passcode]");
  await waitFor(async () => (await value(s, "lock_status")).methods.includes("passcode"), 10000, "passcode listed");

  for (const name of ["new-passcode", "confirm-passcode"]) {
    const field = await element(s, `.lock-settings input[name=${name}]`);
    await s.call("POST", `/element/${field}/value`, { text: passcode });
  }
  await press(s, ".lock-settings button[type=submit]");
  await waitFor(async () => (await pageText(s)).includes("A passcode is set."), 20000, "the passcode saved");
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
});
