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

const rootAttr = (page, name) =>
  page.evaluate((n) => document.documentElement.getAttribute(n), name);

describe('the page shell, in the browser preview against its simulated shell and core', () => {
  test('shows the preview state, the version and the welcome screen', async () => {
    const page = await h.page({ locale: 'en-US' });
    await page.goto(h.base);
    const status = page.locator('.statusbar__core');
    await status.waitFor();
    assert.equal(await status.textContent(), 'Browser preview');
    await until(async () => (await page.locator('.statusbar__version').count()) === 1, 'version');
    assert.match(await page.locator('.statusbar__version').textContent(), /Version .*0\.1\.0/);
    assert.equal(await page.locator('.statusbar__schema').count(), 0);
    // Start-up opens one tab; closing it shows the welcome screen.
    await page.locator('.tab__close').click();
    const title = await page.locator('#welcome-title').textContent();
    assert.equal(title.replace(/[\u2068\u2069]/g, ''), 'Welcome to Quorvane');
    assert.equal(await rootAttr(page, 'lang'), 'en');
    assert.deepEqual(page.errors, []);
  });

  test('the theme mode control switches and is remembered across a reload', async () => {
    const page = await h.page({ colorScheme: 'light' });
    await page.goto(h.base);
    await page.locator('.segmented [data-mode="dark"]').click();
    await until(async () => (await rootAttr(page, 'data-theme')) === 'dark', 'dark mode');
    const canvas = () =>
      page.evaluate(() =>
        getComputedStyle(document.documentElement).getPropertyValue('--qv-color-bg-canvas').trim(),
      );
    assert.equal(await canvas(), '#0a0b10');
    assert.equal(
      await page.locator('.segmented [data-mode="dark"]').getAttribute('aria-pressed'),
      'true',
    );
    await page.reload();
    await until(async () => (await rootAttr(page, 'data-theme')) === 'dark', 'dark after reload');
    await page.locator('.segmented [data-mode="system"]').click();
    await until(async () => (await rootAttr(page, 'data-theme')) === null, 'system mode');
    assert.equal(await canvas(), '#f6f7fb');
    assert.deepEqual(page.errors, []);
  });

  test('a stored palette paints its tokens on the root', async () => {
    const page = await h.page({ colorScheme: 'dark' });
    await page.goto(h.base);
    await page.evaluate(() =>
      localStorage.setItem(
        'quorvane.preview.settings',
        JSON.stringify({ 'appearance.theme': 'paper' }),
      ),
    );
    await page.reload();
    await until(async () => (await rootAttr(page, 'data-theme-name')) === 'paper', 'paper palette');
    const overlay = await page.evaluate(() =>
      document.documentElement.style.getPropertyValue('--qv-color-surface-overlay'),
    );
    assert.equal(overlay, 'rgb(35 33 28 / 72%)');
    assert.equal(
      await page.evaluate(() => localStorage.getItem('quorvane.prefs.themeName')),
      'paper',
    );
  });

  test('the language select switches the interface, Arabic right to left', async () => {
    const page = await h.page({ locale: 'en-US' });
    await page.goto(h.base);
    const select = page.locator('.titlebar select.select');
    await select.waitFor();
    assert.equal(await select.inputValue(), 'system');
    await select.selectOption('ar');
    await until(async () => (await rootAttr(page, 'dir')) === 'rtl', 'rtl');
    assert.equal(await rootAttr(page, 'lang'), 'ar');
    // The bar is mirrored: the brand sits at the right edge.
    const { brand, width } = await page.evaluate(() => ({
      brand: document.querySelector('.titlebar__brand').getBoundingClientRect().right,
      width: document.documentElement.clientWidth,
    }));
    assert.ok(width - brand < 40, `brand at ${brand} of ${width}`);
    await select.selectOption('system');
    await until(async () => (await rootAttr(page, 'dir')) === 'ltr', 'back to ltr');
    assert.equal(await page.evaluate(() => localStorage.getItem('quorvane.prefs.locale')), '');
  });

  for (const [code, dir, sample] of [
    ['en-XA', 'ltr', '[Ɓŕöŵšéŕ þŕéṽîéŵ~~~~~~]'],
    ['ar-XB', 'rtl', '\u202eBrowser preview\u202c'],
  ]) {
    test(`the pseudo-locale ${code}`, async () => {
      const page = await h.page();
      await page.goto(`${h.base}?pseudo=${code}`);
      await until(async () => (await rootAttr(page, 'dir')) === dir, `${code} direction`);
      assert.equal(await rootAttr(page, 'lang'), 'en');
      assert.equal(await page.locator('.statusbar__core').textContent(), sample);
    });
  }

  test('the title bar hides through its preference and the status bar stays', async () => {
    const page = await h.page();
    await page.goto(h.base);
    await page.evaluate(() => localStorage.setItem('quorvane.prefs.titleBarOpen', 'false'));
    await page.reload();
    await page.locator('.statusbar').waitFor();
    assert.equal(await page.locator('.titlebar').count(), 0);
    assert.equal(await page.locator('.shell').getAttribute('data-titlebar'), null);
  });
});
