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

const plain = (text) => (text ?? '').replace(/[\u2068\u2069]/g, '');

/** The preview's settings snapshot, read from the app store the page exposes. */
const snapshot = (page) =>
  page.evaluate(() => {
    const s = window.__quorvanePreview.app.getState().settings;
    return { values: s.values, modified: s.modified };
  });

async function openSheet(page) {
  await page.goto(h.base);
  await page.locator('.titlebar button[aria-label="Settings"]').click();
  await page.locator('.settings-sheet').waitFor();
}

/** Changes one row's control to some other valid value, whatever kind of control it is. */
async function changeRow(row) {
  const kind = await row.evaluate((el) => {
    const c = el.querySelector('.settings-row__control > :first-child');
    if (c.getAttribute('role') === 'switch') return 'switch';
    if (c.getAttribute('role') === 'radiogroup') return 'radio';
    if (c.tagName === 'SELECT') return 'select';
    return c.getAttribute('type');
  });
  const control = row.locator('.settings-row__control > :first-child');
  if (kind === 'switch') return control.click();
  if (kind === 'radio') return control.locator('[aria-checked="false"]').first().click();
  if (kind === 'select') {
    const index = await control.evaluate((s) => (s.selectedIndex === 0 ? 1 : 0));
    return control.selectOption({ index });
  }
  const text = kind === 'number' ? await control.getAttribute('max') : 'monospace';
  await control.fill(text);
  await control.press('Enter');
}

describe('settings sheet, in the browser preview against its simulated core', () => {
  test('every setting row can be changed and reset from the sheet', async () => {
    const page = await h.page({ locale: 'en-US' });
    await openSheet(page);
    // One profile, so that the default profile has something to choose.
    await page.locator('.settings-sheet__page[data-page="profiles"]').click();
    await page.getByRole('button', { name: 'Add profile' }).click();
    await page.getByLabel('Name', { exact: true }).fill('Login zsh');
    await page.getByLabel('Shell', { exact: true }).fill('/bin/zsh');
    await page.getByRole('button', { name: 'Save profile' }).click();
    await until(
      async () => (await snapshot(page)).values['terminal.profiles'].length === 1,
      'the profile stored',
    );
    const defaults = (await snapshot(page)).values;

    const seen = [];
    for (const name of ['appearance', 'terminal', 'profiles', 'updates']) {
      await page.locator(`.settings-sheet__page[data-page="${name}"]`).click();
      const keys = await page
        .locator('.settings-row')
        .evaluateAll((rows) => rows.map((r) => r.dataset.setting));
      for (const key of keys) {
        seen.push(key);
        const row = page.locator(`.settings-row[data-setting="${key}"]`);
        await changeRow(row);
        await until(async () => (await snapshot(page)).modified.includes(key), `${key} changed`);
        assert.notDeepEqual((await snapshot(page)).values[key], defaults[key], key);
        assert.equal(await row.locator('.settings-row__chip').textContent(), 'Modified');
        await row.getByRole('button', { name: 'Reset to default' }).click();
        await until(async () => !(await snapshot(page)).modified.includes(key), `${key} reset`);
        assert.deepEqual((await snapshot(page)).values[key], defaults[key], key);
        assert.equal(await row.locator('.settings-row__chip').count(), 0);
      }
    }
    // Every registry entry except the two with their own editors has a row.
    assert.equal(seen.length, 27);

    await page.locator('.settings-sheet__page[data-page="profiles"]').click();
    await page.getByRole('button', { name: 'Remove' }).click();
    await until(async () => (await snapshot(page)).modified.length === 0, 'profile removed');
    assert.match(await page.locator('.profiles-editor').textContent(), /^No profiles yet\./);
    assert.deepEqual(page.errors, []);
  });

  test('a changed font size reaches the open terminal at once and survives a reload', async () => {
    const page = await h.page({ locale: 'en-US' });
    await openSheet(page);
    await page.locator('.settings-sheet__page[data-page="terminal"]').click();
    const size = page.locator('.settings-row[data-setting="terminal.fontSize"] input');
    await size.fill('40');
    await size.press('Enter');
    const row = page.locator('.settings-row[data-setting="terminal.fontSize"]');
    assert.equal(plain(await row.getByRole('alert').textContent()), 'Not saved: range');
    assert.equal(await size.inputValue(), '40');
    await size.fill('20');
    await size.press('Enter');
    const fontSize = () =>
      page.evaluate(
        () => document.querySelector('.term__host')?.quorvanePane?.terminal.options.fontSize,
      );
    await until(async () => (await fontSize()) === 20, 'terminal at 20px');
    await page.keyboard.press('Escape');
    await page.locator('.settings-sheet').waitFor({ state: 'detached' });
    await page.reload();
    await until(async () => (await fontSize()) === 20, 'terminal at 20px after reload');
    assert.deepEqual(page.errors, []);
  });
});

describe('shortcut editor, in the browser preview against its simulated core', () => {
  test('a shortcut the shell or another command owns is assigned only after asking', async () => {
    const page = await h.page({ locale: 'en-US' });
    await openSheet(page);
    await page.locator('.settings-sheet__page[data-page="keyboard"]').click();
    const row = (id) => page.locator(`.keys-editor__row[data-command="${id}"]`);
    const confirm = page.getByRole('alertdialog', { name: 'Assign shortcut' });
    const bindings = async () => (await snapshot(page)).values['keyboard.bindings'];

    await row('tab.rename').locator('.keys-editor__add').click();
    await page.keyboard.press('Control+KeyC');
    assert.equal(
      plain(await confirm.locator('p').textContent()),
      'Ctrl+C normally goes to the shell or the running program. Assigning it here takes it away from them.',
    );
    assert.deepEqual(await bindings(), {});
    await confirm.getByRole('button', { name: 'Assign anyway' }).click();
    await until(async () => (await bindings())['tab.rename']?.[0] === 'Ctrl+C', 'Ctrl+C stored');

    await row('pane.rename').locator('.keys-editor__add').click();
    await page.keyboard.press('Control+Shift+KeyT');
    assert.equal(
      plain(await confirm.locator('p').textContent()),
      'Ctrl+Shift+T is used by “New tab”. Assigning it here removes it there.',
    );
    await confirm.getByRole('button', { name: 'Assign anyway' }).click();
    await until(async () => (await bindings())['tab.new']?.length === 0, 'Ctrl+Shift+T moved');
    assert.deepEqual(await bindings(), {
      'pane.rename': ['Ctrl+Shift+T'],
      'tab.new': [],
      'tab.rename': ['Ctrl+C'],
    });
    assert.equal(await row('tab.new').getAttribute('data-modified'), '');

    // The overrides are in force at once: Ctrl+C asks to rename the tab, Ctrl+Shift+T opens none.
    await page.keyboard.press('Escape');
    await page.locator('.settings-sheet').waitFor({ state: 'detached' });
    const state = () =>
      page.evaluate(() => {
        const { app, workspace } = window.__quorvanePreview;
        return {
          tabs: workspace.getState().tabs.length,
          tabRename: app.getState().tabRenameRequest !== null,
          paneRename: app.getState().renameRequest !== null,
        };
      });
    const before = await state();
    await page.locator('.term__host').first().click();
    await page.keyboard.press('Control+KeyC');
    await until(async () => (await state()).tabRename, 'the tab rename asked for');
    await page.keyboard.press('Control+Shift+KeyT');
    await until(async () => (await state()).paneRename, 'the pane rename asked for');
    assert.equal((await state()).tabs, before.tabs);
    assert.deepEqual(page.errors, []);
  });
});
