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

const push = (page, status) =>
  page.evaluate(
    (detail) => window.dispatchEvent(new CustomEvent('quorvane://update-status', { detail })),
    status,
  );

describe('updates, in the browser preview against its simulated core', () => {
  test('no first-run question and an idle item; a pushed offer shows the card at the top corner', async () => {
    const page = await h.page({ locale: 'en-US', viewport: { width: 1200, height: 780 } });
    await page.goto(h.base);
    await page.locator('.statusbar__version').waitFor();
    await page.locator('.tab').first().waitFor();
    assert.equal(await page.locator('.update-onboarding').count(), 0);
    assert.equal(await page.locator('.statusbar__update').count(), 0);
    assert.equal(await page.locator('.update-card').count(), 0);

    // The item sits between the spacer and the version.
    await push(page, { state: 'available', version: '9.9.9', notes: 'Faster tabs' });
    const item = page.locator('.statusbar__update');
    await item.waitFor();
    const order = await page.evaluate(() =>
      [...document.querySelector('.statusbar').children].map((c) => c.className),
    );
    const at = order.findIndex((c) => c.includes('statusbar__update'));
    assert.match(order[at - 1], /statusbar__spacer/);
    assert.match(order[at + 1], /statusbar__version/);
    assert.equal(await item.getAttribute('title'), 'Faster tabs');

    const card = page.locator('.update-card');
    const box = await card.boundingBox();
    const titleBar = await page.locator('.titlebar').boundingBox();
    assert.ok(box.width <= 340, `card width ${box.width}`);
    assert.ok(box.y >= titleBar.y + titleBar.height, 'the card sits below the title bar');
    assert.ok(1200 - (box.x + box.width) < 40, 'the card sits at the inline-end edge');
    assert.equal(
      await page.evaluate(
        // In the corner cards' column, itself straight under the body, clear of the layout.
        () => document.querySelector('.update-card').parentElement?.parentElement === document.body,
      ),
      true,
    );

    // A press on the card leaves the focus in the terminal.
    await page.locator('.xterm-helper-textarea').first().focus();
    await card.getByRole('button', { name: 'Later' }).click();
    await until(async () => (await card.count()) === 0, 'the card put off');
    assert.equal(
      await page.evaluate(() =>
        document.activeElement?.classList.contains('xterm-helper-textarea'),
      ),
      true,
    );
    assert.equal(await item.count(), 1);
    assert.deepEqual(page.errors, []);
  });
});
