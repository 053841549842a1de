// Command lines typed in the real window become blocks as the shell ran them: subshells and
// timed subshells in bash, a slow word-list expansion timed from Enter, and in fish a line the
// shell refused leaves the next command to run as typed.
import { test } from "node:test";
import assert from "node:assert/strict";
import { makeHome, waitFor } from "./driver.mjs";
import { closeAndRemove, enter, pane, runCommand, sql, startAtPrompt, type, untilPane } from "./panes.mjs";

const composerText = `const ed = document.querySelector('.panes:not([hidden]) .pane[data-active] .composer__editor');
  done(ed && ed.quorvaneComposer ? ed.quorvaneComposer.state.doc.toString() : null)`;

const rows = (dataDir) =>
  sql(dataDir, "SELECT command || char(9) || started_at || char(9) || ifnull(exit_code, '-') FROM blocks ORDER BY seq")
    .split("\n")
    .filter((line) => line !== "")
    .map((line) => {
      const [command, startedAt, exit] = line.split("\t");
      return { command, startedAt: Date.parse(startedAt), exit };
    });

test("bash: subshells are blocks, and a slow expansion's block starts at Enter", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });

  await runCommand(s, "(echo sub)");
  await runCommand(s, "time (yes | head -c 50M > /dev/null)");
  // The line waits in the composer, so the time taken is the Enter's alone.
  const slow = "for i in $(sleep 3; seq 1 3); do :; done";
  await type(s, slow);
  await waitFor(() => s.run(composerText).then((text) => text === slow), 20000, "the line in the composer");
  const enterAt = Date.now();
  await type(s, enter);

  const stored = await waitFor(() => {
    const all = rows(home.dataDir);
    return all.length >= 3 && all.at(-1).exit !== "-" && all;
  }, 60000, "the three blocks in quorvane.db");
  assert.deepEqual(
    stored.map((r) => [r.command, r.exit]),
    [
      ["(echo sub)", "0"],
      ["time (yes | head -c 50M > /dev/null)", "0"],
      [slow, "0"],
    ],
  );
  const late = stored.at(-1).startedAt - enterAt;
  assert.ok(late < 1000, `the expansion's block started ${late} ms after Enter`);
});

test("fish: a refused line does not glue onto the next command", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/usr/bin/fish" } });

  const before = (await pane(s)).text;
  await type(s, "(echo sub)" + enter);
  await untilPane(
    s,
    (p) => p.phase === "input" && p.text.length > before.length && p.text.includes("command substitutions not allowed"),
    "fish's refusal and its prompt again",
    60000,
  );
  await runCommand(s, "echo four");
  await runCommand(s, "echo five");
  const stored = await waitFor(() => {
    const all = rows(home.dataDir);
    return all.length >= 2 && all.at(-1).exit !== "-" && all;
  }, 60000, "the blocks in quorvane.db");
  assert.deepEqual(
    stored.map((r) => [r.command, r.exit]),
    [
      ["echo four", "0"],
      ["echo five", "0"],
    ],
  );
  assert.match((await pane(s)).text, /^four$/m);
});
