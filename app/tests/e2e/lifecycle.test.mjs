// Start-up and the quit gate of the real program, driven through its page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, statSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";

// The audit log's actions; the shells' own threads may still record their ends after "app.quit",
// so those are left out.
function actions(dataDir) {
  const out = execFileSync("sqlite3", [join(dataDir, "quorvane.db"), "SELECT action FROM audit_events ORDER BY seq"], {
    encoding: "utf8",
  });
  return out.split("\n").filter((a) => a && !a.startsWith("session."));
}

// Records the quit question from now on.
const recordEvents = `
  window.__seen = [];
  window.__QUORVANE__.listen("quorvane://quit-requested", (e) => window.__seen.push([e.event, e.payload]))
    .then(() => done(true), () => done(false));`;

async function startReady(home, options = {}) {
  const s = await Session.start({ home, ...options });
  await waitFor(() => s.run("done(document.readyState === 'complete' && !!window.__QUORVANE__)"), 30000, "page");
  assert.equal(await s.run(recordEvents), true);
  return s;
}

test("a first start creates a private data folder, the database and installs the memory tool", async (t) => {
  const home = makeHome();
  const s = await startReady(home, { memoryTool: "fresh" });
  t.after(async () => { await s.close(); home.remove(); });

  assert.equal(statSync(home.dataDir).mode & 0o777, 0o700);
  assert.ok(existsSync(join(home.dataDir, "quorvane.db")));
  const log = actions(home.dataDir);
  assert.deepEqual(log.slice(0, 2), ["app.migrate", "app.start"]);
  const bundled = join(process.env.QUORVANE_BIN_DIR, "quorvane-memory");
  if (existsSync(bundled)) {
    const installed = join(home.env.HOME, ".local", "bin", "quorvane-memory");
    assert.equal(statSync(installed).mode & 0o777, 0o755);
    assert.ok(log.includes("memory.tools.install"));

    // The installation's card shows once; its button dismisses it for the rest of this run.
    const card = () =>
      s.run(`const c = document.querySelector("section.update-card");
        done(c && { kind: c.dataset.kind, title: c.querySelector("h2").textContent })`);
    assert.deepEqual(await waitFor(card, 20000, "memory-tools card"), { kind: "ready", title: "Memory tools installed" });
    await s.run(`document.querySelector("section.update-card button").click(); done(true)`);
    await waitFor(async () => (await card()) === null, 10000, "card hidden");
    await s.run("location.reload(); done(true)");
    await waitFor(() => s.run("done(document.readyState === 'complete' && !!document.querySelector('.titlebar'))"), 30000, "reloaded page");
    assert.deepEqual(await s.invoke("memory_tools_news"), { ok: true, value: null });
    assert.equal(await card(), null);
  }
});

test("quit asks the page first; a second request quits and app.quit is recorded", async (t) => {
  const home = makeHome();
  const s = await startReady(home);
  t.after(async () => { await s.close(); home.remove(); });

  assert.deepEqual(await s.invoke("quit_request"), { ok: true, value: null });
  const seen = await waitFor(() => s.run("done(window.__seen.length ? window.__seen : null)"), 10000, "event");
  assert.deepEqual(seen, [["quorvane://quit-requested", null]]);
  assert.ok(!actions(home.dataDir).includes("app.quit"));

  // The second request quits without waiting for the page's answer.
  await s.invoke("quit_request").catch(() => {});
  await waitFor(() => actions(home.dataDir).at(-1) === "app.quit", 20000, "app.quit");
});

test("a confirmed quit records the answer, and a malformed answer is refused", async (t) => {
  const home = makeHome();
  const s = await startReady(home);
  t.after(async () => { await s.close(); home.remove(); });

  await s.invoke("quit_request");
  await waitFor(() => s.run("done(window.__seen.length ? window.__seen : null)"), 10000, "event");
  const reply = await s.invoke("quit_confirm", { asked: "yes" });
  assert.equal(reply.ok, false);
  assert.match(reply.error, /^invalid args `asked` for command `quit_confirm`: /);
  assert.equal(await s.title(), "Quorvane");

  await s.invoke("quit_confirm", { asked: true }).catch(() => {});
  await waitFor(() => actions(home.dataDir).at(-1) === "app.quit", 20000, "app.quit");
  assert.deepEqual(actions(home.dataDir).slice(-2), ["app.quit.confirm", "app.quit"]);
});

test("after a quit the core refuses, the workspace is still saved: a split made then survives a restart", async (t) => {
  const home = makeHome();
  let s = await startReady(home);
  t.after(async () => { await s.close(); home.remove(); });
  const panes = () => s.run(`done(document.querySelectorAll(".panes:not([hidden]) .pane[data-pane-id]").length)`);
  const snapshot = () =>
    execFileSync("sqlite3", ["-readonly", join(home.dataDir, "quorvane.db"),
      "SELECT value_json FROM ui_state WHERE key = 'workspace.snapshot' AND status = 'active'"], { encoding: "utf8" }).trim();
  await waitFor(async () => (await panes()) === 1, 30000, "the first pane");

  // The page's next quit_confirm goes out with an answer the core refuses.
  await s.run(`
    const stringify = JSON.stringify;
    JSON.stringify = function (value, ...rest) {
      if (value && value.cmd === "quit_confirm") {
        JSON.stringify = stringify;
        window.__quitSent = true;
        value = { ...value, args: { asked: "refused" } };
      }
      return stringify.call(this, value, ...rest);
    };
    done(true);`);
  await s.invoke("quit_request");
  const quitButton = `[...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Quit")`;
  await waitFor(() => s.run(`done(!!${quitButton})`), 10000, "the quit question");
  await s.run(`${quitButton}.click(); done(true);`);
  await waitFor(() => s.run(`done(window.__quitSent === true && !${quitButton})`), 10000, "the refused quit");
  assert.equal(await s.title(), "Quorvane");
  const prepared = await waitFor(() => snapshot() || null, 10000, "the snapshot saved before the quit");

  const picked = await s.invoke("plugin:menu|automation_activate", { id: "pane.splitRight" });
  assert.ok(picked.ok, JSON.stringify(picked));
  await waitFor(async () => (await panes()) === 2, 10000, "a second pane");
  await waitFor(() => snapshot() !== prepared, 30000, "the split saved");

  await s.close();
  s = await Session.start({ home });
  await waitFor(async () => (await panes()) === 2, 30000, "both panes restored");
});
