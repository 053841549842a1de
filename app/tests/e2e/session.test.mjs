// A real shell in the real window: output streams to the page's channel in order, and after a
// page reload terminal_attach replays what the shell printed.
import { test } from "node:test";
import assert from "node:assert/strict";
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

test("terminal_spawn streams a real shell's output in order and a reload re-attaches with replay", async (t) => {
  const home = makeHome();
  const s = await Session.start({ home, extraEnv: { SHELL: "/bin/bash" } });
  t.after(async () => { await s.close(); home.remove(); });
  await waitFor(() => s.run("done(document.readyState === 'complete' && !!window.__QUORVANE__)"), 30000, "page");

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

  // Reload: the page's channels are dropped; attaching again replays the screen's history.
  await s.run("location.reload(); done(true)");
  await waitFor(() => s.run("done(document.readyState === 'complete' && !!window.__QUORVANE__ && !window.__out)"), 30000, "reload");
  const attach = await s.invoke("terminal_attach", { id, cols: 80, rows: 24, ...(await s.run(makeChannels, "second")) });
  assert.equal(attach.ok, true, JSON.stringify(attach));
  const replay = await waitFor(async () => {
    const text = await s.run(`done(window.__out.second || "")`);
    return text.includes("line-2000") ? text : null;
  }, 20000, "replay");
  assert.match(replay, /DONE-MARK/);

  // The end reaches the channel attached last. (The interface's own start-up may reap the session
  // first, so only the message's shape is checked, not the code.)
  await s.invoke("terminal_write", { id, data: "exit 3\n" });
  const exit = await waitFor(() => s.run(`done(window.__exit.second || null)`), 20000, "exit");
  assert.ok("code" in exit);
});
