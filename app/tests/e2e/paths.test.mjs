// Paths between the page and a real bash in the window: a folder name printed at the prompt and
// double-clicked becomes a cd the shell takes, and attached files follow a command as paths the
// shell reads back, spaces and dollar signs included.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, waitFor } from "./driver.mjs";
import { closeAndRemove, pane, runCommand, startAtPrompt } from "./panes.mjs";

const active = ".panes:not([hidden]) .pane[data-active]";

// The viewport point of the middle of column `col` of the last row holding exactly `text`.
const pointAt = (s, text, col) =>
  s.run(`
    const el = document.querySelector('${active} .term__host');
    const term = el.quorvanePane.terminal;
    const buf = term.buffer.active;
    let row = -1;
    for (let y = buf.length - 1; y >= 0; y--) {
      if (buf.getLine(y).translateToString(true) === arguments[0]) { row = y - buf.viewportY; break; }
    }
    const box = el.querySelector('.xterm-screen').getBoundingClientRect();
    done(row < 0 || row >= term.rows ? null : {
      x: Math.round(box.left + (arguments[1] + 0.5) * box.width / term.cols),
      y: Math.round(box.top + (row + 0.5) * box.height / term.rows),
    });`, text, col);

test("a double-clicked folder name is a cd the shell takes; attached files reach it as paths", async (t) => {
  const home = makeHome();
  const work = join(home.env.HOME, "work");
  mkdirSync(join(work, "my$dir"), { recursive: true });
  writeFileSync(join(work, "shot one.png"), "png");
  writeFileSync(join(work, "it's.txt"), "text");
  let s = null;
  t.after(() => closeAndRemove(s, home));
  s = await startAtPrompt({ home, extraEnv: { SHELL: "/bin/bash" } });
  await runCommand(s, `cd ${work}`);

  // The core says which printed names are folders of the shell's working folder.
  await runCommand(s, "echo 'my$dir'");
  const point = await waitFor(() => pointAt(s, "my$dir", 1), 20000, "the printed folder name on screen");
  const before = (await pane(s)).blocks.length;
  await s.call("POST", "/actions", {
    actions: [{
      type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", duration: 0, origin: "viewport", x: point.x, y: point.y },
        { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 },
        { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 },
      ],
    }],
  });
  const cd = await waitFor(async () => {
    const p = await pane(s);
    return p.blocks.length > before && p.blocks.at(-1).state !== "running" && p.phase === "input" && p.blocks.at(-1);
  }, 60000, "the cd run from the double-click");
  assert.deepEqual({ command: cd.command, exitCode: cd.exitCode }, { command: `cd ${work}/my\\$dir`, exitCode: 0 });
  const pwd = await runCommand(s, "pwd");
  assert.equal(pwd.text.split("\n").at(-2), join(work, "my$dir"));
  await runCommand(s, "cd ..");

  // Files attached to the composer follow the command, escaped for the shell.
  const paneId = await s.run(`done(document.querySelector('${active} .term__host').dataset.paneTerminal)`);
  const files = [join(work, "shot one.png"), join(work, "it's.txt")];
  await s.run(`window.dispatchEvent(new CustomEvent('quorvane:attach', { detail: { paneId: arguments[0], paths: arguments[1], via: 'pick' } }));
    done(true)`, paneId, files);
  await waitFor(() => s.run(`done(document.querySelectorAll('${active} .composer__chips li').length === 2)`), 20000, "the chips");
  const listed = await runCommand(s, "wc -c");
  const block = listed.blocks.at(-1);
  assert.ok(block.command.startsWith("wc -c "), block.command);
  assert.equal(block.exitCode, 0, block.command);
  const lines = listed.text.split("\n");
  const at = lines.findLastIndex((l) => /\btotal$/.test(l.trim()));
  assert.deepEqual(lines.slice(at - 2, at + 1).map((l) => l.trim()), [`3 ${files[0]}`, `4 ${files[1]}`, "7 total"]);
});
