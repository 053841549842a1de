import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, test } from 'node:test';
import { startHarness, until } from './harness.mjs';

let h;
before(async () => {
  h = await startHarness();
});
after(async () => {
  await h?.close();
});

const plain = (text) => (text ?? '').replace(/[\u2068\u2069]/g, '');

describe('activity drawer, in the browser preview against its simulated shell and core', () => {
  test('opens from the title bar, verifies, exports the log as a download and closes', async () => {
    const page = await h.page({ locale: 'en-US' });
    await page.goto(h.base);
    const toggle = page.locator('.titlebar').getByRole('button', { name: 'Activity' });
    await toggle.click();
    const drawer = page.getByRole('complementary', { name: 'Activity' });
    await drawer.waitFor();
    assert.equal(await toggle.getAttribute('aria-pressed'), 'true');
    assert.equal(await drawer.evaluate((el) => el.getBoundingClientRect().width), 360);
    await until(
      async () =>
        (await drawer.locator('.event__action').first().textContent()) === 'ui.activity.open',
      'the open record on top',
    );
    assert.match(await drawer.locator('.drawer__note').first().textContent(), /^Browser preview/);

    await drawer.getByRole('button', { name: 'Verify integrity' }).click();
    const verifyChip = drawer.locator('[data-status="verify"] .chip--success');
    await verifyChip.waitFor();
    assert.match(plain(await verifyChip.textContent()), /^Chain intact · \d+ events$/);
    await until(
      async () =>
        (await drawer.locator('.event__action').first().textContent()) === 'ui.audit.verify',
      'the verify record on top',
    );

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      drawer.getByRole('button', { name: 'Export…' }).click(),
    ]);
    const name = download.suggestedFilename();
    assert.match(name, /^quorvane-activity-\d{4}-\d{2}-\d{2}\.jsonl$/);
    const text = await readFile(await download.path(), 'utf8');
    assert.ok(text.endsWith('\n'));
    const lines = text
      .trimEnd()
      .split('\n')
      .map((l) => JSON.parse(l));
    assert.deepEqual(
      lines.map((e) => e.seq),
      lines.map((_, i) => i + 1),
    );
    assert.ok(lines.every((e) => e.prevHash === 'preview' && e.hash === 'preview'));
    assert.ok(lines.some((e) => e.action === 'ui.audit.verify'));
    const exportChip = drawer.locator('[data-status="export"] .chip--success');
    await exportChip.waitFor();
    assert.equal(plain(await exportChip.textContent()), `Saved ${lines.length} events to ${name}`);

    await drawer.getByRole('button', { name: 'Close activity' }).click();
    await until(async () => (await page.locator('aside.drawer').count()) === 0, 'drawer closed');
    assert.equal(await toggle.getAttribute('aria-pressed'), 'false');
    await toggle.click();
    await drawer.waitFor();
    assert.equal(await drawer.locator('.chip').count(), 0);
    assert.deepEqual(page.errors, []);
  });
});
