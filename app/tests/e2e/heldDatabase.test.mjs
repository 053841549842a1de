// Another process holds quorvane.db in an exclusive transaction (a backup, the sqlite3 shell):
// commands that write wait for it, but the window's thread does not, so typed keys still reach
// the shell and commands that need no database still answer.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { makeHome, waitFor } from "./driver.mjs";
import { closeAndRemove, enter, sql, startAtPrompt, type, untilPane } from "./panes.mjs";

const holdMs = 20000;

// Holds quorvane.db with BEGIN EXCLUSIVE from a sqlite3 shell for `holdMs`, then commits.
async function holdDatabase(dataDir) {
  const db = join(dataDir, "quorvane.db");
  const holder = spawn("sqlite3", [db], { stdio: ["pipe", "ignore", "inherit"] });
  const state = { released: false };
  holder.stdin.write("BEGIN EXCLUSIVE;\n");
  // Held once another connection cannot begin a write.
  await waitFor(() => {
    const probe = spawnSync("sqlite3", [db, "BEGIN IMMEDIATE; ROLLBACK;"], { encoding: "utf8" });
    return probe.status !== 0 && /locked|busy/i.test(probe.stderr);
  }, 10000, "the database held by the other process");
  state.ended = new Promise((resolve) => holder.on("exit", resolve));
  const timer = setTimeout(() => {
    state.released = true;
    holder.stdin.end("COMMIT;\n.quit\n");
  }, holdMs);
  state.stop = () => {
    clearTimeout(timer);
    if (!state.released) holder.stdin.end("ROLLBACK;\n.quit\n");
    state.released = true;
    return state.ended;
  };
  return state;
}

test("a database held by another process stalls neither keys nor commands that need no database", async (t) => {
  let s = null;
  let hold = null;
  const home = makeHome();
  t.after(async () => {
    await hold?.stop();
    await closeAndRemove(s, home);
  });
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });

  hold = await holdDatabase(home.dataDir);
  // A write that must wait for the other process is sent first; app_info comes after it.
  const info = await s.run(`
    window.__heldAudit = null;
    const started = performance.now();
    window.__QUORVANE__.invoke("audit_record", { request: { action: "ui.test.held" } }).then(
      () => (window.__heldAudit = "recorded"), () => (window.__heldAudit = "failed"));
    window.__QUORVANE__.invoke("app_info", {}).then(
      (value) => done({ ok: true, value, audit: window.__heldAudit, ms: performance.now() - started }),
      (error) => done({ ok: false, error }));`);
  assert.equal(info.ok, true, JSON.stringify(info));
  assert.equal(info.value.name, "Quorvane");
  assert.equal(info.audit, null, `app_info answered after the waiting write (${Math.round(info.ms)} ms)`);
  t.diagnostic(`app_info answered in ${Math.round(info.ms)} ms while the database was held`);

  // The shell itself says the keys reached it: the typed command makes a file.
  const made = join(home.root, "held-keys");
  await type(s, `touch ${made}` + enter);
  await waitFor(() => existsSync(made), 60000, "the typed command run by the shell");
  assert.equal(hold.released, false, "the keys reached the shell only once the database was let go");

  // Once the other process lets go, the waiting write settles and everything goes on: the
  // command's block is recorded.
  await hold.stop();
  await waitFor(() => s.run("done(window.__heldAudit)"), 60000, "the waiting write settled");
  await untilPane(
    s,
    (p) => p.blocks.some((b) => b.command === `touch ${made}` && b.state === "finished") && p.phase === "input",
    "the typed command's block",
  );
  await waitFor(
    () => sql(home.dataDir, `SELECT state FROM blocks WHERE command = 'touch ${made}'`) === "finished",
    60000,
    "the block in quorvane.db",
  );
});
