// A long stream through a pane in the real window: the shell is paced by what the terminal has
// parsed, so not one byte is dropped on the way to the page, and a key typed meanwhile is echoed
// while the stream still runs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { makeHome, waitFor } from "./driver.mjs";
import { closeAndRemove, enter, pane, sql, startAtPrompt, type, untilPane } from "./panes.mjs";

// 2,000,000 lines of 99 letters Q and a line feed; the command line itself holds no Q and no z.
const total = 200_000_000;
const letters = (total / 100) * 99;
const command = `yes ${"y".repeat(99)} | head -c ${total} | tr y '\\121'; printf 'qv-%s\\n' end`;

// The test's own counter in the page: every byte of output the pane receives, in order, the Q
// among them up to the marker, and how many Q had come when the echo of a typed z did. The pane
// plans each write with its skip, which leaves out what the terminal could never show, so the
// counter reads what the plan is given; bytes the terminal parsed and those it skipped are
// counted apart. The prompt after the marker names the temporary HOME, whose random name may
// hold a Q.
const counter = `
  const h = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host').quorvanePane;
  const write = h.terminal.write.bind(h.terminal);
  const skip = h.controller.skip;
  const plan = skip.plan.bind(skip);
  const marker = [113, 118, 45, 101, 110, 100];
  const c = (window.__stream = { bytes: 0, skipped: 0, letters: 0, echoAt: -1, matched: 0 });
  skip.plan = (chunks, ...rest) => {
    for (const data of chunks) {
      for (let i = 0; i < data.length && c.matched < marker.length; i++) {
        if (data[i] === 81) c.letters++;
        else if (data[i] === 122 && c.echoAt < 0) c.echoAt = c.letters;
        c.matched = data[i] === marker[c.matched] ? c.matched + 1 : data[i] === marker[0] ? 1 : 0;
      }
    }
    const result = plan(chunks, ...rest);
    c.skipped += result.skipped;
    return result;
  };
  h.terminal.write = (data, parsed) => write(data, () => {
    if (typeof data !== 'string') c.bytes += data.byteLength;
    if (parsed) parsed();
  });
  done(true);`;

test("200 MB reach the terminal whole, then the marker and the prompt; a key typed meanwhile is echoed in time", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  await s.call("POST", "/timeouts", { script: 60000 });
  await s.run(counter);
  await type(s, command + enter);

  await waitFor(() => s.run("done(window.__stream.letters > 20000000)"), 120000, "the stream under way");
  await type(s, "z");
  const done = await waitFor(
    () => s.run(`const c = window.__stream; done(c.letters >= ${letters} && c)`),
    240000,
    "the whole stream received",
  );
  assert.equal(done.letters, letters);
  assert.ok(done.echoAt >= 0 && done.echoAt < letters, `the z was echoed after ${done.echoAt} letters`);
  const shown = await untilPane(s, (p) => p.phase === "input" && /^qv-end$/m.test(p.text), "the marker and the prompt", 60000);
  assert.match(shown.text.split("\n").at(-1), /[$#] z$/);
  const { bytes, skipped } = await s.run("done(window.__stream)");
  // The letters, a carriage return and line feed per line, the echoed z, and what the shell
  // printed around them, each parsed by the terminal or left out as never to be seen.
  assert.ok(bytes + skipped >= letters + 2 * (total / 100) + 1, `${bytes} bytes parsed, ${skipped} skipped`);
  await waitFor(
    () => sql(home.dataDir, "SELECT state || ':' || exit_code FROM blocks WHERE command LIKE 'yes %'") === "finished:0",
    20000,
    "the stream's block in quorvane.db",
  );
  assert.equal((await pane(s)).status, "running");
});
