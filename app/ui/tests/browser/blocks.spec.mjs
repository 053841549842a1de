import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startHarness, until } from './harness.mjs';

let h;
before(async () => {
  h = await startHarness();
});
after(async () => {
  await h?.close();
});

const active = '.panes:not([hidden]) .pane[data-active]';

async function open() {
  const page = await h.page({
    viewport: { width: 1200, height: 800 },
    locale: 'en-US',
    permissions: ['clipboard-read', 'clipboard-write'],
  });
  await page.goto(h.base);
  await page.locator(`${active} .term__host .xterm`).waitFor();
  await until(() => mirror(page).then((m) => m.phase === 'input'), 'the prompt');
  return page;
}

/** The active pane's mirrored blocks and the overlay's selection. */
const mirror = (page) =>
  page.evaluate((sel) => {
    const pane = document.querySelector(sel);
    const handle = pane.querySelector('.term__host').quorvanePane;
    return {
      phase: handle.mirror.phase,
      selected: pane.querySelector('.blocks').quorvaneBlocks.selection(),
      blocks: handle.mirror.blocks.map((b) => ({
        key: b.key,
        command: b.command,
        blockId: b.blockId,
        bookmarked: b.bookmarked,
        label: b.label,
      })),
    };
  }, active);

async function run(page, command) {
  const before = (await mirror(page)).blocks.length;
  await page.locator(`${active} .xterm-helper-textarea`).focus();
  await page.keyboard.type(command);
  await page.keyboard.press('Enter');
  await until(async () => {
    const m = await mirror(page);
    return m.blocks.length > before && m.blocks.at(-1).blockId && m.phase === 'input';
  }, `the block of ${command}`);
}

const stripe = (page, key) => page.locator(`${active} .blocks__stripe[data-block="${key}"]`);
const barOf = (page, command) =>
  page.locator(
    `${active} .block-bar:not([data-sticky])[aria-label="Block \u2068${command}\u2069"]`,
  );

describe('blocks, in the browser preview against its simulated shell and core', () => {
  test('select, copy, bookmark, rename and run again', async () => {
    const page = await open();
    await run(page, 'echo one');
    await run(page, 'echo two');
    const [a, b] = (await mirror(page)).blocks;

    // Plain click, Ctrl-click, and a plain click on the only selected block clears it.
    await stripe(page, a.key).click();
    assert.deepEqual((await mirror(page)).selected, [a.key]);
    await stripe(page, b.key).click({ modifiers: ['Control'] });
    assert.deepEqual((await mirror(page)).selected.sort(), [a.key, b.key].sort());
    assert.equal(await page.locator(`${active} .blocks__tint`).count(), 2);

    // Copying from a block of the selection copies both, in order, one empty line apart.
    await barOf(page, 'echo two').getByRole('button', { name: 'Copy output' }).click();
    await until(
      async () => (await page.evaluate(() => navigator.clipboard.readText())) === 'one\n\ntwo',
      'both outputs on the clipboard',
    );
    await barOf(page, 'echo one').getByRole('button', { name: 'Copy command' }).click();
    await until(
      async () => (await page.evaluate(() => navigator.clipboard.readText())) === 'echo one',
      'the command on the clipboard',
    );

    // Input into the terminal clears the selection; the keyboard is back in the terminal.
    assert.ok(await page.evaluate(() => document.activeElement.matches('.xterm-helper-textarea')));
    await page.keyboard.press('Backspace');
    await until(async () => (await mirror(page)).selected.length === 0, 'selection cleared');

    await barOf(page, 'echo one').getByRole('button', { name: 'Bookmark' }).click();
    await until(async () => (await mirror(page)).blocks[0].bookmarked, 'bookmarked');
    const pressed = barOf(page, 'echo one').getByRole('button', { name: 'Remove bookmark' });
    assert.equal(await pressed.getAttribute('aria-pressed'), 'true');

    await barOf(page, 'echo one').getByRole('button', { name: 'Rename' }).click();
    const field = page.locator(`${active} .block-bar__rename`);
    await field.fill('  greeting  ');
    await field.press('Enter');
    await until(async () => (await mirror(page)).blocks[0].label === 'greeting', 'renamed');
    assert.equal(
      await page.locator(`${active} .block-bar .block-bar__name`).first().textContent(),
      'greeting',
    );

    await page
      .locator(`${active} .block-bar`, { hasText: 'greeting' })
      .getByRole('button', { name: 'Run again' })
      .click();
    await until(async () => {
      const m = await mirror(page);
      return m.blocks.length === 3 && m.blocks[2].command === 'echo one' && m.phase === 'input';
    }, 'the command run again');
    assert.deepEqual(page.errors, []);
  });

  test('block navigation selects from the last block and stays at the ends', async () => {
    const page = await open();
    await run(page, 'echo one');
    await run(page, 'echo two');
    const keys = (await mirror(page)).blocks.map((b) => b.key);
    const nav = (dir) =>
      page.evaluate(
        (d) => window.dispatchEvent(new CustomEvent('quorvane:block-nav', { detail: { dir: d } })),
        dir,
      );
    await nav(1);
    await until(async () => (await mirror(page)).selected[0] === keys[1], 'the last block');
    await nav(1);
    await nav(-1);
    await until(async () => (await mirror(page)).selected[0] === keys[0], 'the first block');
    await nav(-1);
    assert.deepEqual((await mirror(page)).selected, [keys[0]]);
    assert.deepEqual(page.errors, []);
  });

  test('a block whose prompt scrolled away keeps its bar on the top row', async () => {
    const page = await open();
    // A long-running command's output written as an integrated shell would print it.
    await page.evaluate((sel) => {
      const term = document.querySelector(`${sel} .term__host`).quorvanePane.terminal;
      const osc = (s) => `\x1b]${s}\x07`;
      let text = `\r\n${osc('133;A')}$ ${osc('133;B')}${osc('633;E;seq 200')}${osc('133;C')}\r\n`;
      for (let i = 1; i <= 200; i++) text += `${i}\r\n`;
      term.write(text);
    }, active);
    const sticky = page.locator(`${active} .block-bar[data-sticky]`);
    await sticky.waitFor();
    assert.equal(await sticky.locator('.block-bar__name').textContent(), 'seq 200');
    // The slot's top is measured from the padding edge of the pane's terminal box.
    const [slot, screenTop] = await sticky.evaluate((el, sel) => {
      const term = document.querySelector(`${sel} .term`);
      const screen = term.querySelector('.xterm-screen');
      return [
        parseFloat(el.parentElement.style.top),
        screen.getBoundingClientRect().top - term.getBoundingClientRect().top - term.clientTop,
      ];
    }, active);
    assert.equal(slot, screenTop);
    assert.deepEqual(page.errors, []);
  });
});
