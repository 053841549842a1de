// A real shell in the real window: output streams to the page's channel in order; after a page
// reload the interface takes its own pane's session back, terminal_attach replays what that shell
// printed, and a session no pane took back is ended by the page's reap.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";

// Makes the three channels of a terminal in the page; their messages collect in window.__out
// (output text) and window.__exit, under the given name.
const makeChannels = `
  const name = arguments[0];
  window.__out = window.__out || {};
  window.__exit = window.__exit || {};
  window.__out[name] = "";
  const q = window.__QUORVANE__;
  const dec = new TextDecoder();
  const onData = q.channel((bytes) => { window.__out[name] += dec.decode(bytes, { stream: true }); });
  const onExit = q.channel((m) => { window.__exit[name] = m; });
  const onBlock = q.channel(() => {});
  done({ onData: onData.toJSON(), onExit: onExit.toJSON(), onBlock: onBlock.toJSON() });`;

// The active pane's session id and screen text once its shell runs.
const paneState = `
  const el = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host');
  const h = el && el.quorvanePane;
  if (!h || h.controller.status.kind !== 'running') { done(null); return; }
  const buf = h.terminal.buffer.active;
  const lines = [];
  for (let i = 0; i < buf.length; i++) lines.push(buf.getLine(i).translateToString(true));
  done({ session: h.controller.status.info.id, text: lines.join('\\n') });`;

function sql(dataDir, query) {
  return execFileSync("sqlite3", ["-readonly", join(dataDir, "quorvane.db"), query], { encoding: "utf8" }).trim();
}

test("terminal_spawn streams in order; a reload re-attaches the pane's session and reaps the rest", async (t) => {
  const home = makeHome();
  const s = await Session.start({ home, extraEnv: { SHELL: "/bin/bash" } });
  t.after(async () => {
    await s.close();
    await waitFor(() => { home.remove(); return true; }, 10000, "the test home removed");
  });
  // The interface's own start-up (a new attach generation, restore, reap) is over once its first
  // pane runs; a session spawned from then on belongs to this page.
  const pane = await waitFor(() => s.run(paneState), 30000, "the interface's pane");

  const spawn = await s.invoke("terminal_spawn", {
    request: { shell: "/bin/bash", args: ["--noprofile", "--norc"], cwd: home.env.HOME, cols: 80, rows: 24 },
    ...(await s.run(makeChannels, "first")),
  });
  assert.equal(spawn.ok, true, JSON.stringify(spawn));
  const id = spawn.value.id;

  const script = "for i in $(seq 1 2000); do echo line-$i; done; echo DONE-MARK\n";
  const wrote = await s.invoke("terminal_write", { id, data: script });
  assert.equal(wrote.ok, true, JSON.stringify(wrote));
  const out = await waitFor(async () => {
    const text = await s.run(`done(window.__out.first || "")`);
    return /\nDONE-MARK\r?\n/.test(text) ? text : null;
  }, 30000, "output");
  const numbers = [...out.matchAll(/line-(\d+)\r*\n/g)].map((m) => Number(m[1]));
  assert.deepEqual(numbers, Array.from({ length: 2000 }, (_, i) => i + 1));

  // Something in the pane's own shell to find again after the reload.
  await s.invoke("terminal_write", { id: pane.session, data: "echo PANE-$((6*7))\n" });
  await waitFor(async () => /PANE-42/.test((await s.run(paneState))?.text ?? ""), 20000, "the pane's output");

  // Reload: the pane comes back on the same session; the spawned one, which no page claimed, is
  // ended by the page's reap.
  await s.run("location.reload(); done(true)");
  const back = await waitFor(async () => {
    const p = await s.run(paneState);
    return p && p.session === pane.session && /PANE-42/.test(p.text) ? p : null;
  }, 30000, "the re-attached pane");
  assert.equal(back.session, pane.session);
  await waitFor(() => sql(home.dataDir, "SELECT details_json FROM audit_events WHERE action = 'app.reload.reap'"), 20000, "the reap");
  assert.deepEqual(JSON.parse(sql(home.dataDir, "SELECT details_json FROM audit_events WHERE action = 'app.reload.reap'")), { closed: 1 });
  const gone = await s.invoke("terminal_write", { id, data: "echo nobody\n" });
  assert.equal(gone.ok, false);

  // Attaching again replays what the pane's shell printed, then live output and its end.
  const attach = await s.invoke("terminal_attach", { id: pane.session, cols: 80, rows: 24, ...(await s.run(makeChannels, "second")) });
  assert.equal(attach.ok, true, JSON.stringify(attach));
  await waitFor(async () => /PANE-42/.test(await s.run(`done(window.__out.second || "")`)), 20000, "replay");
  await s.invoke("terminal_write", { id: pane.session, data: "exit 3\n" });
  const exit = await waitFor(() => s.run(`done(window.__exit.second || null)`), 20000, "exit");
  assert.equal(exit.code, 3);
});
