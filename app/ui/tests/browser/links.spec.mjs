import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startHarness, until } from './harness.mjs';

// Printed paths in a terminal pane of the preview: a file name opens the viewer, a double-click
// on a folder name at the prompt types a cd. The preview's files: names with a dot are files.

let h;
before(async () => {
  h = await startHarness();
});
after(async () => {
  await h?.close();
});

/** The viewport point at the middle of cell (col, row) of the active pane's screen. */
const cellPoint = (page, col, row) =>
  page.evaluate(
    ([c, r]) => {
      const el = document.querySelector('.pane[data-active] .term__host');
      const term = el.quorvanePane.terminal;
      const box = el.querySelector('.xterm-screen').getBoundingClientRect();
      const w = box.width / term.cols;
      const h = box.height / term.rows;
      return { x: box.left + (c + 0.5) * w, y: box.top + (r + 0.5) * h };
    },
    [col, row],
  );

/** The screen row and column where `text` was printed on a line of its own. */
const findPrinted = (page, text) =>
  page.evaluate((t) => {
    const term = document.querySelector('.pane[data-active] .term__host').quorvanePane.terminal;
    const buf = term.buffer.active;
    for (let y = buf.length - 1; y >= 0; y--) {
      if (buf.getLine(y).translateToString(true) === t) return { row: y - buf.viewportY, col: 0 };
    }
    return null;
  }, text);

const state = (page) =>
  page.evaluate(() => {
    const el = document.querySelector('.pane[data-active] .term__host');
    const app = window.__quorvanePreview.viewer.getState();
    return {
      phase: el.quorvanePane.mirror.phase,
      commands: el.quorvanePane.mirror.blocks.map((b) => b.command),
      viewerPath: app.viewerPath,
      viewerOpen: app.viewerOpen,
    };
  });

async function openAtPrompt() {
  const page = await h.page({ viewport: { width: 1200, height: 800 }, locale: 'en-US' });
  await page.goto(h.base);
  await page.locator('.term__host .xterm').first().waitFor();
  await until(async () => (await state(page)).phase === 'input', 'prompt');
  return page;
}

async function run(page, command) {
  await page.locator('.pane[data-active] .xterm-helper-textarea').focus();
  await page.keyboard.type(command);
  await page.keyboard.press('Enter');
  await until(async () => {
    const s = await state(page);
    return s.phase === 'input' && s.commands.at(-1) === command;
  }, `ran ${command}`);
}

describe('path links, in the browser preview against its simulated shell and core', () => {
  test('clicking a printed file name opens it in the viewer', async () => {
    const page = await openAtPrompt();
    await run(page, 'echo notes.txt');
    const at = await findPrinted(page, 'notes.txt');
    assert.ok(at, 'printed line');
    const point = await cellPoint(page, at.col + 2, at.row);
    await page.mouse.move(point.x, point.y);
    await until(
      () =>
        page.evaluate(() => !!document.querySelector('.pane[data-active] .xterm-cursor-pointer')),
      'pointer cursor over the link',
    );
    await page.mouse.click(point.x, point.y);
    const opened = await until(async () => {
      const s = await state(page);
      return s.viewerOpen && s.viewerPath === '/home/preview/notes.txt' && s;
    }, 'viewer open');
    assert.equal(opened.viewerPath, '/home/preview/notes.txt');
    assert.deepEqual(page.errors, []);
  });

  test('double-clicking a folder name at the prompt types a cd into it', async () => {
    const page = await openAtPrompt();
    await run(page, 'echo my$dir');
    const at = await findPrinted(page, 'my$dir');
    const point = await cellPoint(page, at.col + 1, at.row);
    await page.mouse.dblclick(point.x, point.y);
    await until(
      async () => (await state(page)).commands.at(-1) === 'cd /home/preview/my\\$dir',
      'cd typed',
    );
    assert.deepEqual(page.errors, []);
  });
});
