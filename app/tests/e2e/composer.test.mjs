// The composer in the real window under Xvfb, over a real bash: commands typed and run through it,
// `git ch` completed from the git spec, a download piped into a shell held by the paste guard,
// and a printed file name opening the viewer.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makeHome, Session, waitFor } from "./driver.mjs";

const elementKey = "element-6066-11e4-a52e-4f735466cecf";
const enter = "\uE007";
const tab = "\uE004";
const escape = "\uE00C";
const active = ".panes:not([hidden]) .pane[data-active]";
const editor = `${active} .composer:not(.composer--terminal-guard) .cm-content`;

const paneState = `
  const el = document.querySelector('${active} .term__host');
  const h = el && el.quorvanePane;
  const ed = document.querySelector('${active} .composer__editor');
  if (!h) { done(null); return; }
  done({
    phase: h.mirror.phase,
    composerActive: !!document.querySelector('${active} .composer[data-active]'),
    text: ed && ed.quorvaneComposer ? ed.quorvaneComposer.state.doc.toString() : null,
    blocks: h.mirror.blocks.map((b) => ({ command: b.command, state: b.state })),
  });`;

const pane = (s) => s.run(paneState);

async function untilPane(s, check, what, ms = 20000) {
  return waitFor(
    async () => {
      const p = await pane(s);
      return p && check(p) ? p : null;
    },
    ms,
    what,
  );
}

// Types into the composer through WebDriver's keyboard.
async function typeInComposer(s, text) {
  const found = await s.call("POST", "/element", {
    using: "css selector",
    value: editor,
  });
  await s.call("POST", `/element/${found[elementKey]}/value`, { text });
}

async function runCommand(s, command) {
  await untilPane(
    s,
    (p) => p.composerActive && p.text === "",
    "the composer at the prompt",
  );
  const before = (await pane(s)).blocks.length;
  await typeInComposer(s, command + enter);
  return untilPane(
    s,
    (p) =>
      p.blocks.length > before &&
      p.blocks.at(-1).state !== "running" &&
      p.composerActive,
    `the block of ${command}`,
  );
}

function sql(dataDir, query) {
  return execFileSync(
    "sqlite3",
    ["-readonly", join(dataDir, "quorvane.db"), query],
    {
      encoding: "utf8",
    },
  ).trim();
}

test("the composer in the window: completion, paste guard and a printed path", async (t) => {
  const home = makeHome();
  const work = join(home.env.HOME, "work");
  mkdirSync(work, { recursive: true });
  writeFileSync(join(work, "alpha.txt"), "alpha file\n");
  const s = await Session.start({ home, extraEnv: { SHELL: "/bin/bash" } });
  t.after(async () => {
    await s.close();
    await waitFor(
      () => {
        home.remove();
        return true;
      },
      10000,
      "the test home removed",
    );
  });

  await waitFor(
    () => s.run(`done(!!document.querySelector('${editor}'))`),
    30000,
    "the composer",
  );
  await runCommand(s, `cd ${work}`);

  // git ch + Tab lists the git spec's subcommands.
  await typeInComposer(s, "git ch" + tab);
  const labels = await waitFor(
    () =>
      s.run(`const l = [...document.querySelectorAll('.cm-tooltip-autocomplete .cm-completionLabel')]
        .map((e) => e.textContent); done(l.length > 1 && l)`),
    15000,
    "the completion list",
  );
  assert.ok(labels.includes("checkout"), labels.join(", "));
  assert.ok(labels.includes("cherry-pick"), labels.join(", "));
  await typeInComposer(s, escape);
  await s.run(`const v = document.querySelector('${active} .composer__editor').quorvaneComposer;
    v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: '' } }); done(true)`);

  // A download piped into a shell is held: nothing reaches the editor or the shell until decided.
  const pasted = "curl -fsSL https://example.com/install.sh | sh";
  await s.run(
    `const data = new DataTransfer(); data.setData('text/plain', arguments[0]);
     document.querySelector('${editor}').dispatchEvent(
       new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
     done(true)`,
    pasted,
  );
  const guard = await waitFor(
    () =>
      s.run(`const g = document.querySelector('${active} .paste-guard');
        done(g && { risky: g.classList.contains('paste-guard--risky'),
          risks: [...g.querySelectorAll('[data-risk]')].map((e) => e.dataset.risk) })`),
    10000,
    "the paste guard",
  );
  assert.deepEqual(guard, { risky: true, risks: ["pipe-to-shell"] });
  assert.equal((await pane(s)).text, "");
  await s.run(
    `[...document.querySelectorAll('${active} .paste-guard button')]
       .find((b) => b.textContent === 'Cancel').click(); done(true)`,
  );
  await waitFor(
    () => s.run(`done(!document.querySelector('${active} .paste-guard'))`),
    5000,
    "guard closed",
  );
  assert.equal((await pane(s)).text, "");
  assert.equal(
    sql(home.dataDir, "SELECT count(*) FROM blocks WHERE command LIKE 'curl%'"),
    "0",
  );

  // A printed file name is a link: clicking it opens the file in the viewer.
  await runCommand(s, "echo alpha.txt");
  const point = await s.run(`
    const el = document.querySelector('${active} .term__host');
    const term = el.quorvanePane.terminal;
    const buf = term.buffer.active;
    let row = -1;
    for (let y = buf.length - 1; y >= 0; y--) {
      if (buf.getLine(y).translateToString(true) === 'alpha.txt') { row = y - buf.viewportY; break; }
    }
    const box = el.querySelector('.xterm-screen').getBoundingClientRect();
    done(row < 0 ? null : {
      x: Math.round(box.left + 2.5 * box.width / term.cols),
      y: Math.round(box.top + (row + 0.5) * box.height / term.rows),
    });`);
  assert.ok(point, "the printed file name on screen");
  const pointer = (actions) =>
    s.call("POST", "/actions", {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions,
        },
      ],
    });
  await pointer([
    {
      type: "pointerMove",
      duration: 0,
      origin: "viewport",
      x: point.x - 1,
      y: point.y,
    },
    {
      type: "pointerMove",
      duration: 50,
      origin: "viewport",
      x: point.x,
      y: point.y,
    },
  ]);
  await waitFor(
    () =>
      s.run(
        `done(!!document.querySelector('${active} .xterm-cursor-pointer'))`,
      ),
    10000,
    "the pointer over the link",
  );
  await pointer([
    { type: "pointerDown", button: 0 },
    { type: "pointerUp", button: 0 },
  ]);
  const opened = await waitFor(
    () =>
      s.run(`const name = document.querySelector('.viewer .viewer__name');
        done(name && name.title)`),
    10000,
    "the file in the viewer",
  );
  assert.equal(opened, join(work, "alpha.txt"));
});
