// The updater of the real program, installed by the install step, against a local release server.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { makeHome, releaseServerSkip, Session, waitFor } from "./driver.mjs";
import { installProgram, startReleaseServer } from "../support/release-server.mjs";

test("a manual check installs a signed release over the program's install folder", { skip: releaseServerSkip }, async (t) => {
  const root = mkdtempSync(join(tmpdir(), "quorvane-update-"));
  const prefix = join(root, "quorvane");
  installProgram(prefix);
  const release = join(root, "release");
  mkdirSync(join(release, "bin"), { recursive: true });
  writeFileSync(join(release, "bin", "quorvane"), "#!/bin/sh\n", { mode: 0o755 });
  writeFileSync(join(release, "bin", "quorvane-memory"), "#!/bin/sh\n", { mode: 0o755 });
  writeFileSync(join(release, "quorvane.install"), "9.0.0\n");
  const server = await startReleaseServer(join(root, "server"));
  server.publish(release, "9.0.0", { notes: "Signed and sealed" });

  const home = makeHome();
  // Set before the start, so a program that never comes up leaves no server running.
  let s = null;
  t.after(async () => {
    await s?.close();
    server.stop();
    home.remove();
    rmSync(root, { recursive: true, force: true });
  });
  s = await Session.start({
    home,
    binary: join(prefix, "bin", "quorvane"),
    extraEnv: server.env,
  });
  await waitFor(() => s.run("done(document.readyState === 'complete' && !!window.__QUORVANE__)"), 30000, "page");
  const listening = await s.run(`
    window.__updates = [];
    window.__QUORVANE__.listen("quorvane://update-status", (e) => window.__updates.push(e.payload))
      .then(() => done(true), () => done(false));`);
  assert.equal(listening, true);

  assert.deepEqual(await s.invoke("update_check_now", {}), { ok: true, value: null });
  assert.deepEqual(await s.invoke("update_status", {}), { ok: true, value: { state: "installed", version: "9.0.0" } });
  await waitFor(async () => (await s.run("done(window.__updates.length)")) >= 2, 10000, "status events");
  assert.deepEqual(await s.run("done(window.__updates)"), [
    { state: "checking" },
    { state: "installed", version: "9.0.0" },
  ]);

  assert.equal(readFileSync(join(prefix, "quorvane.install"), "utf8"), "9.0.0\n");
  const backup = join(home.dataDir, "rollback", "quorvane");
  assert.ok(existsSync(join(backup, "lib", "quorvane", "quorvane-page.so")));
  const pending = JSON.parse(readFileSync(join(home.dataDir, "update-pending.json"), "utf8"));
  assert.deepEqual(pending, { from: "0.1.5", to: "9.0.0", backup, launches: 0, notes: "Signed and sealed" });
});
