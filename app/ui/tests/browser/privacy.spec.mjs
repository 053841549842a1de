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

const privacy = 'quorvane.privacy-screen';
const composerSel =
  '.panes:not([hidden]) .pane[data-active] .composer:not(.composer--terminal-guard)';

describe('the privacy screen, in the browser preview against its simulated shell and core', () => {
  test('hides when the window is left, swallows keys and presses, and one key brings it back', async () => {
    const page = await h.page({ viewport: { width: 1200, height: 800 }, locale: 'en-US' });
    await page.goto(h.base);
    await page.locator(`${composerSel}[data-active]`).waitFor();
    const run = (fn, arg) => page.evaluate(fn, arg);
    await until(
      () => run(() => window.__quorvanePreview?.tiles.store.getState().loaded),
      'the tiles loaded',
    );
    await run((id) => window.__quorvanePreview.tiles.setSetting(id, 'hideWhenAway', true), privacy);
    const editor = page.locator(`${composerSel} .cm-content`);
    const editorText = () =>
      editor.evaluate((el) =>
        el.closest('.composer__editor').quorvaneComposer.state.doc.toString(),
      );
    await editor.click();
    await page.keyboard.type('ls');
    assert.equal(await editorText(), 'ls');

    // Whatever reaches the shell below the curtain is written down.
    await run(() => {
      window.__below = [];
      const shell = document.querySelector('.shell');
      for (const type of ['keydown', 'pointerdown', 'mousedown', 'click']) {
        shell.addEventListener(type, (e) => window.__below.push(`${type} ${e.key ?? ''}`));
      }
    });
    await run(() => window.dispatchEvent(new Event('blur')));
    const curtain = page.locator('.tile-curtain');
    await curtain.waitFor();
    assert.equal(await page.locator('html').getAttribute('data-curtain'), 'on');
    assert.equal(
      await curtain.evaluate((el) => getComputedStyle(el).getPropertyValue('--tile-curtain-dim')),
      '35%',
    );
    assert.match(
      await curtain.innerText(),
      /Hidden to protect sensitive information\. Click or press any key to continue\./,
    );
    assert.equal(
      await page.locator('.shell').evaluate((el) => getComputedStyle(el).pointerEvents),
      'none',
    );

    // A modifier alone leaves the curtain up. Seen by a listener that runs after the curtain's
    // own (same phase, added later), the key has been handled once it is recorded.
    await run(() => {
      window.__handled = [];
      window.addEventListener(
        'keydown',
        (e) => window.__handled.push([e.key, window.__quorvanePreview.tiles.isCovered()]),
        true,
      );
    });
    await page.keyboard.press('Shift');
    await until(() => run(() => window.__handled.length > 0), 'the Shift press handled');
    assert.deepEqual(await run(() => window.__handled), [['Shift', true]]);
    assert.equal(await curtain.count(), 1);
    await page.keyboard.press('x');
    await until(async () => (await curtain.count()) === 0, 'the curtain closed by a key');
    assert.equal(await editorText(), 'ls');
    assert.deepEqual(await run(() => window.__below), []);
    assert.equal(await page.locator('html').getAttribute('data-curtain'), null);

    // The hide command, then a press on the pane: it reaches nothing and brings the window back.
    await run(() => window.__quorvanePreview.tiles.runCommand('quorvane.privacy-screen.hide'));
    await curtain.waitFor();
    const box = await page.locator('.panes:not([hidden]) .pane[data-active]').boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await until(async () => (await curtain.count()) === 0, 'the curtain closed by a press');
    assert.deepEqual(await run(() => window.__below), []);

    // Transparency sets the dim: 65 gives 35, 100 gives 0.
    await run((id) => window.__quorvanePreview.tiles.setSetting(id, 'transparency', 100), privacy);
    await run(() => window.dispatchEvent(new Event('blur')));
    await curtain.waitFor();
    assert.equal(
      await curtain.evaluate((el) => getComputedStyle(el).getPropertyValue('--tile-curtain-dim')),
      '0%',
    );
    assert.deepEqual(page.errors, []);
  });
});
