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

const heading = (page) => page.locator('section.help #help-title').textContent();

describe('help, in the browser preview against its simulated core', () => {
  test('help opens the article of its anchor', async () => {
    const page = await h.page({ locale: 'en-US' });
    await page.goto(h.base);
    const titleBarHelp = page.locator('.titlebar [data-help-anchor="shell.welcome"]');
    await titleBarHelp.waitFor();
    assert.equal(await titleBarHelp.getAttribute('aria-label'), 'Help: Welcome to Quorvane');
    await titleBarHelp.click();
    await page.locator('section.help').waitFor();
    assert.equal(await heading(page), 'Welcome to Quorvane');
    assert.equal(
      await page.evaluate(() => document.activeElement?.getAttribute('aria-label')),
      'Close help',
    );
    // Placed over the top end corner of the main area, above the panes.
    const [box, main] = await Promise.all([
      page.locator('section.help').boundingBox(),
      page.locator('main.main').boundingBox(),
    ]);
    assert.equal(Math.round(box.width), 340);
    assert.ok(Math.abs(main.x + main.width - 12 - (box.x + box.width)) <= 1);
    assert.ok(Math.abs(main.y + 12 - box.y) <= 1);

    await page.keyboard.press('Escape');
    await until(async () => (await page.locator('section.help').count()) === 0, 'help closed');

    // The welcome cards each open their own article; a second one replaces the first.
    await page.locator('.tab__close').click();
    await page.locator('.welcome [data-help-anchor="shell.theme"]').click();
    await until(async () => (await heading(page)) === 'Light, dark, or system', 'theme article');
    await page.locator('.welcome [data-help-anchor="shell.activity"]').click();
    await until(async () => (await heading(page)) === 'Activity log', 'activity article');
    assert.equal(await page.locator('section.help').count(), 1);
    assert.equal(await page.locator('section.help .muted').count(), 0);

    // Another language keeps the English article and says so in that language's own tag.
    await page.locator('select[aria-label="Language"]').selectOption('de');
    const note = page.locator('section.help p.muted');
    await note.waitFor();
    assert.equal(await note.getAttribute('lang'), 'de');
    assert.equal(await page.locator('section.help').getAttribute('lang'), 'en');

    await page.locator('section.help button.btn--icon').click();
    await until(async () => (await page.locator('section.help').count()) === 0, 'closed by button');
    assert.deepEqual(page.errors, []);
  });

  test('the help of a setting shows above the settings sheet; Escape closes only the article', async () => {
    const page = await h.page({ locale: 'en-US' });
    await page.goto(h.base);
    await page.locator('.titlebar button[aria-label="Settings"]').click();
    const sheet = page.locator('.settings-sheet');
    await sheet.waitFor();
    await sheet.locator('[data-help-anchor="setting:appearance.theme"]').click();
    await until(
      async () => (await page.locator('section.help #help-title').count()) === 1,
      'article over the sheet',
    );
    assert.equal(await heading(page), 'Themes - Mosaic, Paper, Deep Sea, Ember and Orchid');
    const onTop = await page.evaluate(() => {
      const r = document.querySelector('section.help').getBoundingClientRect();
      const hit = document.elementFromPoint(r.x + r.width / 2, r.y + 20);
      return Boolean(hit?.closest('section.help'));
    });
    assert.ok(onTop, 'the article is hidden behind the sheet');
    await page.keyboard.press('Escape');
    await until(async () => (await page.locator('section.help').count()) === 0, 'article closed');
    assert.equal(await sheet.count(), 1);
    assert.deepEqual(page.errors, []);
  });
});
