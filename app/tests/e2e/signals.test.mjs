// The ways a Linux desktop ends a program: one signal from a session manager, systemd, kill or
// the terminal that started it ends the program as a confirmed quit does.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readlinkSync } from "node:fs";
import { makeHome, processes, waitFor } from "./driver.mjs";
import { closeAndRemove, sql, startAtPrompt } from "./panes.mjs";

const alive = (pid) => processes().some((p) => p.pid === pid && p.state !== "Z");

for (const signal of ["SIGTERM", "SIGHUP", "SIGINT"]) {
  test(`one ${signal} ends the program as a confirmed quit: the shells end and app.quit is recorded`, async (t) => {
    const home = makeHome();
    const s = await startAtPrompt({ home });
    t.after(() => closeAndRemove(s, home));

    const all = processes();
    const below = (pid) => all.filter((p) => p.parent === pid).flatMap((p) => [p, ...below(p.pid)]);
    // Found by its executable: the main thread's name is not always the program's.
    const program = below(s.driver.pid).find((p) => {
      try {
        return readlinkSync(`/proc/${p.pid}/exe`).endsWith("/quorvane");
      } catch {
        return false;
      }
    });
    assert.ok(program, "the program's process");
    const shells = all.filter((p) => p.parent === program.pid && !p.name.startsWith("WebKit"));
    assert.ok(shells.length >= 1, "the pane's shell");

    process.kill(program.pid, signal);
    await waitFor(() => !alive(program.pid), 30000, "the program to end");
    for (const shell of shells) await waitFor(() => !alive(shell.pid), 30000, `shell ${shell.pid} to end`);
    const actions = sql(home.dataDir, "SELECT action FROM audit_events ORDER BY seq")
      .split("\n")
      .filter((a) => a && !a.startsWith("session."));
    assert.equal(actions.at(-1), "app.quit");
    assert.ok(!actions.includes("app.quit.confirm"), "no question was asked");
  });
}
