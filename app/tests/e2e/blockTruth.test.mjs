// Block times in the real window over a real bash: each bar's duration, the sidebar's running
// time and the block list against the stored `blocks` rows after one and after two reloads, also
// after a clear and a full-screen program.
import { test } from "node:test";
import assert from "node:assert/strict";
import { makeHome } from "./driver.mjs";
import { closeAndRemove, enter, pane, sql, startAtPrompt, type } from "./panes.mjs";
import {
  assertOwnRows, assertStoredDurations, commandLineOf, drawn, durationSpan, reload, run, screenshot, settled, storedBlocks, untilView,
  view,
} from "./blockView.mjs";

test("block durations are the stored ones after one and after two reloads", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  const session = (await pane(s)).session;
  for (const c of ["sleep 2", "echo one", "sleep 1", "echo two"]) await run(s, c);
  const stored = () => {
    const rows = storedBlocks(home.dataDir, session);
    const ids = sql(home.dataDir, `SELECT id FROM blocks WHERE session_id = '${session}' ORDER BY seq`).split("\n");
    return rows.map((r, i) => ({ ...r, blockId: ids[i] }));
  };
  await untilView(s, (v) => v.blocks.filter((b) => b.blockId).length >= 4, "the core ids");
  assertStoredDurations(await view(s), stored(), "before the reload");

  for (const round of [1, 2]) {
    await reload(s, session, `round ${round}`);
    // The core's ids come with its stored times; the bars drawn after them show those.
    await untilView(s, (v) => v.bars.filter((b) => !b.sticky).length >= 4 && v.blocks.every((b) => b.blockId),
      `the bars after reload ${round}`);
    await drawn(s);
    const v = await view(s);
    t.diagnostic(JSON.stringify({ blocks: v.blocks, bars: v.bars.map((b) => [b.label, b.meta]) }));
    assertStoredDurations(v, stored(), `after reload ${round}`);

    // A block started after the reload is timed from its own start, on its bar and in the
    // sidebar. The page's clock is read with the texts, so a slow page cannot make them late;
    // the texts tick once a second, and a starved page may skip ticks, so the test waits for a
    // reading that fits while the block still runs. One timed from another start never fits.
    const command = round === 1 ? "sleep 6" : "sleep 6.0";
    await type(s, command + enter);
    const started = await untilView(s, (x) => x.blocks.at(-1).command === command && x.blocks.at(-1).state === "running"
      && x.blocks.at(-1).blockId, `${command} running`);
    const key = started.blocks.at(-1).key;
    let reading = "no reading yet";
    await untilView(s, (running) => {
      const block = running.blocks.at(-1);
      assert.ok(block.key === key && block.state === "running", `${command} ended before its time read true: ${reading}`);
      const row = stored().find((r) => r.command === command && r.blockId === block.blockId);
      assert.ok(row, `${command} has no stored row`);
      const bar = running.bars.find((b) => !b.sticky && b.block === key);
      const side = running.sidebar.find((x) => x.startsWith(`${command} · `));
      if (!bar || !side) return false;
      const truth = running.now - row.startedAt;
      const texts = [bar.meta.split(" · ")[0], side.slice(command.length + 3)];
      reading = `${JSON.stringify(texts)} ${truth} ms after its stored start`;
      return truth >= 1000 && texts.every((text) => {
        const [lo, hi] = durationSpan(text);
        return truth >= lo - 100 && truth <= hi + 1100;
      });
    }, `${command}'s running time`);
    await untilView(s, (x) => x.phase === "input" && x.blocks.at(-1).state !== "running", `${command} done`);
    await untilView(s, (x) => x.blocks.at(-1).finishedAt, `${command}'s end`);
    assertStoredDurations(await view(s), stored(), `after ${command} in round ${round}`);
  }
});

test("after a clear and a full-screen program, reloads draw each bar on its own row with its stored time", async (t) => {
  const home = makeHome();
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  const session = (await pane(s)).session;
  for (const c of ["echo b1", "echo b2", "clear", "sleep 1.5"]) await run(s, c);
  const vimBefore = (await view(s)).prompts;
  await type(s, "vim -u NONE" + enter);
  await untilView(s, (v) => v.buffer === "alternate" && v.rowsText.some((r) => r.startsWith("~")), "vim's screen");
  await type(s, ":q" + enter);
  await untilView(s, (v) => v.prompts > vimBefore && v.buffer === "normal" && v.phase === "input", "back from vim");
  const stored = () => {
    const ids = sql(home.dataDir, `SELECT id FROM blocks WHERE session_id = '${session}' ORDER BY seq`).split("\n");
    return storedBlocks(home.dataDir, session).map((r, i) => ({ ...r, blockId: ids[i] }));
  };
  const visible = ["sleep 1.5", "vim -u NONE"];
  // An interrupted sleep leaves the terminal's echo of Ctrl+C on its output row.
  const owners = (extra = []) => (row, text) =>
    [...commandLineOf([...visible, ...extra], text), ...(text.trim() === "^C" ? extra : [])];

  for (const round of [1, 2]) {
    await reload(s, session, `round ${round}`);
    await untilView(s, (v) => v.bars.filter((b) => !b.sticky).length >= 2 && v.blocks.every((b) => b.blockId),
      `the bars after reload ${round}`);
    const v = await settled(s, `the pane after reload ${round}`);
    await screenshot(s, `reload-after-clear-${round}.png`);
    assertOwnRows(v, owners(round === 2 ? ["sleep 300"] : []), `after reload ${round}`);
    assertStoredDurations(v, stored(), `after reload ${round}`);
    if (round === 2) break;

    // A long command typed after the reload is timed from its own start.
    await type(s, "sleep 300" + enter);
    const started = await untilView(s, (x) => x.blocks.at(-1).command === "sleep 300" && x.blocks.at(-1).blockId, "sleep 300 running");
    const row = stored().find((r) => r.blockId === started.blocks.at(-1).blockId);
    assert.ok(row, "sleep 300 has no stored row");
    // The text ticks once a second and a starved page may skip ticks: a reading two seconds in
    // that fits is waited for. One timed from another start never fits.
    let reading = "no reading yet";
    const running = await untilView(s, (x) => {
      const bar = x.bars.find((b) => !b.sticky && b.block === started.blocks.at(-1).key);
      if (!bar) return false;
      const [lo, hi] = durationSpan(bar.meta.split(" · ")[0]);
      const truth = x.now - row.startedAt;
      reading = `"${bar.meta}" ${truth} ms after its start`;
      return truth >= 2000 && truth >= lo - 100 && truth <= hi + 1100;
    }, "sleep 300's running time").catch((error) => {
      throw new Error(`${error.message}; sleep 300 read ${reading}`);
    });
    assertOwnRows(running, (r, text) => [...owners(["sleep 300"])(r, text), ...(r === running.cursorRow ? ["sleep 300"] : [])],
      "while sleep 300 runs");
    await type(s, "\uE009c\uE000");
    await untilView(s, (x) => x.phase === "input" && x.blocks.at(-1).state !== "running", "sleep 300 interrupted");
    await untilView(s, (x) => x.blocks.at(-1).finishedAt && x.blocks.every((b) => b.blockId), "sleep 300's end");
  }
});
