// The update interface in the real window under Xvfb: the first-run question of a fresh HOME,
// answered once and not asked again; a release offered by a local server installed from the card;
// and the confirmation of a freshly installed version.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, releaseServerSkip, Session, waitFor } from "./driver.mjs";
import { installBuild, releaseFolder, startReleaseServer } from "./release.mjs";

const elementKey = "element-6066-11e4-a52e-4f735466cecf";

function sql(dataDir, query) {
  return execFileSync("sqlite3", ["-readonly", join(dataDir, "quorvane.db"), query], { encoding: "utf8" }).trim();
}

async function click(s, css) {
  const found = await s.call("POST", "/element", { using: "css selector", value: css });
  await s.call("POST", `/element/${found[elementKey]}/click`, {});
}

const text = (s, css) =>
  s.run(`const el = document.querySelector(arguments[0]);
    done(el ? el.textContent.replace(/[\\u2068\\u2069]/g, '') : null);`, css);

// The page has asked the core for the stored answer once its pane exists; one more call in the
// same order makes sure that answer has come back before the page is looked at.
async function settled(s) {
  await waitFor(() => s.run("done(!!document.querySelector('.term__host .xterm'))"), 30000, "the first pane");
  await s.onboarded();
  return s.run("setTimeout(() => done(!!document.querySelector('.update-onboarding')), 0)");
}

test("a fresh home asks how updates arrive and keeps Off; the ready card asks before restarting; the menu checks", async (t) => {
  const home = makeHome();
  let s = await Session.start({ home, firstRun: null });
  t.after(async () => { await s.close(); home.remove(); });

  await waitFor(() => text(s, ".update-onboarding h2"), 30000, "the first-run question");
  assert.equal(await text(s, ".update-onboarding h2"), "Keep Quorvane up to date?");
  const shown = await s.run(`
    const d = document.querySelector('.update-onboarding');
    done({ modal: d.getAttribute('aria-modal'), checked: d.querySelector('input:checked').value,
      focused: document.activeElement.textContent, buttons: d.querySelectorAll('button').length });`);
  assert.deepEqual(shown, { modal: "true", checked: "automatic", focused: "Continue", buttons: 1 });

  await click(s, '.update-onboarding input[value="off"]');
  await click(s, ".update-onboarding .btn--primary");
  await waitFor(async () => (await s.onboarded())?.mode === "off", 10000, "the answer stored");
  assert.equal(await s.run("done(!!document.querySelector('.update-onboarding'))"), false);
  assert.match(readFileSync(join(home.dataDir, "settings.jsonc"), "utf8"), /"updates\.mode": "off"/);
  assert.match((await s.onboarded()).answeredAt, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  await waitFor(
    () => sql(home.dataDir, "SELECT details_json FROM audit_events WHERE action = 'ui.updates.onboard'") === '{"mode":"off"}',
    10000, "the answer in the audit log");

  // A check of this run goes nowhere outside the machine.
  await s.close();
  s = await Session.start({ home, firstRun: null, extraEnv: { QUORVANE_UPDATE_BASE_URL: "https://127.0.0.1:9/" } });
  assert.equal(await settled(s), false);
  assert.equal((await s.onboarded()).mode, "off");

  // An installed update offers the restart, which asks first.
  await s.run(`window.dispatchEvent(new CustomEvent('quorvane://update-status',
    { detail: { state: 'installed', version: '9.9.9' } })); done(true)`);
  await waitFor(async () => (await text(s, '.update-card[data-kind="ready"] h2')) === "Quorvane 9.9.9 is ready",
    10000, "the ready card");
  await click(s, ".update-card .btn--primary");
  await waitFor(async () => (await text(s, "#quit-confirm-title")) === "Restart Quorvane?", 10000, "the restart question");
  await click(s, ".close-confirm__actions .btn:not(.btn--danger)");
  await waitFor(async () => (await text(s, "#quit-confirm-title")) === null, 10000, "the restart question cancelled");
  const restart = sql(home.dataDir, "SELECT details_json FROM audit_events WHERE action = 'ui.updates.restart'");
  assert.equal(restart, '{"version":"9.9.9"}');

  // The menu's manual check runs although updates are off: recorded, then handed to the core.
  await waitFor(async () => (await s.invoke("plugin:menu|automation_activate", { id: "app.checkUpdates" })).ok,
    30000, "the menu's check");
  await waitFor(() => sql(home.dataDir, "SELECT count(*) FROM audit_events WHERE action = 'ui.updates.check'") === "1",
    10000, "the check recorded");
  // Nothing answers at that address: the item says the check failed.
  await waitFor(async () => (await text(s, ".statusbar__update")) === "Couldn’t check for updates×", 30000,
    "the failed check");
});

test("an offered release: the card installs it, then offers the restart, which asks first", { skip: releaseServerSkip }, async (t) => {
  const home = makeHome();
  const release = await startReleaseServer(join(home.root, "release"));
  const install = join(home.root, "install");
  const program = installBuild(install);
  release.publish(releaseFolder(join(home.root, "next"), "0.2.0"), "0.2.0", "Faster folds");
  // Set before the start, so a program that never comes up leaves no server running.
  let s = null;
  t.after(async () => { await s?.close(); release.stop(); home.remove(); });
  s = await Session.start({ home, binary: program, firstRun: "notify", extraEnv: release.env });

  // In notify mode the updater's first check, half a minute after the start, offers the release.
  await waitFor(async () => (await text(s, '.update-card[data-kind="available"] h2')) === "Quorvane 0.2.0 is available",
    90000, "the offer");
  assert.equal(await text(s, ".statusbar__update"), "Update 0.2.0 availableInstall");
  assert.equal(await s.run("done(document.querySelector('.statusbar__update').title)"), "Faster folds");

  await click(s, '.update-card[data-kind="available"] .btn--primary');
  await waitFor(async () => (await text(s, '.update-card[data-kind="ready"] h2')) === "Quorvane 0.2.0 is ready",
    60000, "the ready card");
  assert.equal(readFileSync(join(install, "quorvane.install"), "utf8"), "0.2.0\n");
  const pending = JSON.parse(readFileSync(join(home.dataDir, "update-pending.json"), "utf8"));
  assert.deepEqual([pending.from, pending.to, pending.notes], ["0.1.5", "0.2.0", "Faster folds"]);
  assert.equal(sql(home.dataDir, "SELECT details_json FROM audit_events WHERE action = 'ui.updates.install'"),
    '{"version":"0.2.0","via":"card"}');

  await click(s, '.update-card[data-kind="ready"] .btn--primary');
  await waitFor(async () => (await text(s, "#quit-confirm-title")) === "Restart Quorvane?", 10000, "the restart question");
  await click(s, ".close-confirm__actions .btn:not(.btn--danger)");
});

test("the first start of a freshly installed version confirms it and says so", async (t) => {
  const home = makeHome();
  // The record start-up keeps for a version that has not yet confirmed itself.
  const version = "0.1.5";
  mkdirSync(home.dataDir, { recursive: true, mode: 0o700 });
  const pending = join(home.dataDir, "update-pending.json");
  writeFileSync(pending, JSON.stringify({ from: "0.1.4", to: version, backup: null, launches: 0, notes: "Faster tabs" }));
  const s = await Session.start({ home });
  t.after(async () => { await s.close(); home.remove(); });

  assert.equal((await s.invoke("app_info", {})).value.version, version);
  await waitFor(async () => (await text(s, ".statusbar__update")) === `Updated to ${version}×`, 20000, "the updated item");
  const item = await s.run(`
    const el = document.querySelector('.statusbar__update');
    done({ role: el.getAttribute('role'), title: el.getAttribute('title'),
      dismiss: el.querySelector('button').getAttribute('aria-label'), card: !!document.querySelector('.update-card') });`);
  assert.deepEqual(item, { role: "status", title: "Faster tabs", dismiss: "Dismiss", card: false });
  assert.equal(existsSync(pending), false);
  assert.equal(
    sql(home.dataDir, "SELECT details_json FROM audit_events WHERE action = 'app.update.healthy'"),
    `{"from":"0.1.4","to":"${version}"}`,
  );

  await click(s, ".statusbar__update button");
  await waitFor(async () => (await text(s, ".statusbar__update")) === null, 10000, "the item dismissed");
});
