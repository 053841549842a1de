// The activity drawer in the real window under Xvfb: the real audit log of quorvane.db listed,
// verified and exported to a JSON Lines file, the save dialog answered by the automation setting;
// then the same log edited outside the program, broken and unreadable.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";

const elementKey = "element-6066-11e4-a52e-4f735466cecf";
const genesis = "sha256:" + "0".repeat(64);
const lineKeys = ["seq", "id", "ts", "actor", "action", "target", "outcome", "workspaceId", "sessionId",
  "details", "prevHash", "hash"];

function sql(dataDir, query, { write = false } = {}) {
  const args = write ? [] : ["-readonly"];
  return execFileSync("sqlite3", [...args, join(dataDir, "quorvane.db"), query], { encoding: "utf8" }).trim();
}

// The title bar's toggle, found by its text as the user finds it.
const activityButton = { using: "xpath", value: "//header[@class='titlebar']//button[normalize-space()='Activity']" };

// Clicks through WebDriver, as a pointer would; `selector` is CSS text or a {using, value} pair.
async function click(s, selector) {
  const how = typeof selector === "string" ? { using: "css selector", value: selector } : selector;
  const found = await s.call("POST", "/element", how);
  await s.call("POST", `/element/${found[elementKey]}/click`, {});
}

// The drawer as the page shows it: the two chips, the export button and the listed actions.
async function drawer(s) {
  return s.run(`
    const el = document.querySelector('aside.drawer');
    if (!el) { done(null); return; }
    const chip = (which) => {
      const c = el.querySelector('[data-status="' + which + '"] .chip');
      return c ? { tone: c.classList.contains('chip--success') ? 'success' : 'error',
                   text: c.textContent.replace(/[\\u2068\\u2069]/g, '') } : null;
    };
    const button = el.querySelector('[data-action="export"]');
    done({
      verify: chip('verify'),
      export: chip('export'),
      exportBusy: button.disabled,
      actions: [...el.querySelectorAll('.event__action')].map((a) => a.textContent),
    });`);
}

async function untilDrawer(s, check, what) {
  return waitFor(async () => {
    const d = await drawer(s);
    return d && check(d) ? d : null;
  }, 20000, what);
}

// Presses a drawer button and waits for its chip to change from the one shown before (each step
// below expects a different answer than the step before it).
async function press(s, action, which) {
  const shown = JSON.stringify((await drawer(s))[which]);
  await s.run(`document.querySelector('aside.drawer [data-action="${action}"]').click(); done(true)`);
  return untilDrawer(s, (d) => d[which] !== null && JSON.stringify(d[which]) !== shown && !d.exportBusy,
    `the ${which} chip`);
}

test("the activity drawer verifies the real chain and exports it as JSON Lines", async (t) => {
  const home = makeHome();
  const out = join(home.root, "exports");
  mkdirSync(out);
  const target = join(out, "activity.jsonl");
  const s = await Session.start({ home, extraEnv: { QUORVANE_AUTOMATION_DIALOG_ANSWER: target } });
  t.after(async () => { await s.close(); home.remove(); });
  await waitFor(() => s.run("done(!!document.querySelector('.titlebar'))"), 30000, "the title bar");

  // Opening records the open first, then lists: the open is the newest item.
  await click(s, activityButton);
  let d = await untilDrawer(s, (x) => x.actions[0] === "ui.activity.open", "the open record on top");
  assert.equal(d.verify, null);
  assert.equal(d.export, null);
  assert.ok(d.actions.includes("app.start"), JSON.stringify(d.actions));

  d = await press(s, "verify", "verify");
  assert.equal(d.verify.tone, "success");
  const total = Number(/^Chain intact · (\d+) events$/.exec(d.verify.text)?.[1]);
  assert.ok(total > 2, d.verify.text);
  await untilDrawer(s, (x) => x.actions[0] === "ui.audit.verify", "the verify record on top");
  const verified = sql(home.dataDir,
    "SELECT outcome, details_json FROM audit_events WHERE action = 'ui.audit.verify' ORDER BY seq DESC LIMIT 1");
  assert.equal(verified, `success|{"intact":true,"total":${total}}`);

  d = await press(s, "export", "export");
  const lines = readFileSync(target, "utf8");
  assert.ok(lines.endsWith("\n"));
  const events = lines.trimEnd().split("\n").map((l) => JSON.parse(l));
  assert.equal(d.export.tone, "success");
  assert.equal(d.export.text, `Saved ${events.length} events to activity.jsonl`);
  let prev = genesis;
  events.forEach((e, i) => {
    assert.equal(e.seq, i + 1);
    assert.deepEqual(Object.keys(e), lineKeys);
    assert.equal(e.prevHash, prev, `link of event ${e.seq}`);
    prev = e.hash;
  });
  assert.ok(events.some((e) => e.action === "ui.audit.verify" && e.details.total === total));
  // The export's own entry follows the file's last event and shows at the top of the list.
  assert.equal(
    sql(home.dataDir, "SELECT outcome, details_json FROM audit_events WHERE action = 'data.audit.export'"),
    `success|{"count":${events.length},"intact":true}`,
  );
  await untilDrawer(s, (x) => x.actions[0] === "data.audit.export", "the export record on top");
  assert.deepEqual(readdirSync(out), ["activity.jsonl"]);

  // Edited outside the program: the third event's details no longer match its hash.
  sql(home.dataDir, `DROP TRIGGER audit_events_no_update;
    UPDATE audit_events SET details_json = '{"edited":true}' WHERE seq = 3;`, { write: true });
  d = await press(s, "verify", "verify");
  assert.deepEqual(d.verify, { tone: "error", text: "Chain broken at event 3" });
  d = await press(s, "export", "export");
  assert.deepEqual(d.export, { tone: "error",
    text: "Saved to activity.jsonl, but the chain is broken at event 3" });
  const broken = readFileSync(target, "utf8").trimEnd().split("\n").map((l) => JSON.parse(l));
  assert.ok(broken.length > events.length);
  assert.deepEqual(broken[2].details, { edited: true });

  // A row that cannot be read: verification has no answer and says so, the export fails and the
  // file from before stays as it was.
  sql(home.dataDir, "PRAGMA ignore_check_constraints = ON; UPDATE audit_events SET actor_type = 'intruder' WHERE seq = 2;",
    { write: true });
  const before = readFileSync(target, "utf8");
  d = await press(s, "verify", "verify");
  assert.equal(d.verify.tone, "error");
  assert.match(d.verify.text, /^The chain could not be verified: .*event 2: bad actor type$/);
  d = await press(s, "export", "export");
  assert.equal(d.export.tone, "error");
  assert.match(d.export.text, /^Export failed: .*event 2: bad actor type$/);
  assert.equal(readFileSync(target, "utf8"), before);
  assert.deepEqual(readdirSync(out), ["activity.jsonl"]);

  // Closing forgets both chips.
  await s.run("document.querySelector('aside.drawer .drawer__head button').click(); done(true)");
  await waitFor(async () => (await drawer(s)) === null, 10000, "the drawer closed");
  await click(s, activityButton);
  d = await untilDrawer(s, () => true, "the drawer again");
  assert.equal(d.verify, null);
  assert.equal(d.export, null);
  assert.ok(existsSync(target));
});
