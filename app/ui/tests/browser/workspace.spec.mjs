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

async function open(options) {
  const page = await h.page({ viewport: { width: 1200, height: 800 }, ...options });
  await page.goto(h.base);
  await page.locator('.pane').first().waitFor();
  return page;
}

/** Reads the workspace store of the preview page. */
const ws = (page, fn, arg) =>
  page.evaluate(
    ([body, a]) => new Function('w', 'a', body)(window.__quorvanePreview.workspace.getState(), a),
    [fn, arg],
  );

const sizes = (page) =>
  ws(page, 'const t = w.tabs.find((x) => x.id === w.activeTab); return t.root.sizes ?? null;');
const visiblePanes = (page) => page.locator('.pane:not([hidden])').count();

describe('workspace, in the browser preview against its simulated shell and core', () => {
  test('split, zoom, stack and close through the tab bar and pane buttons', async () => {
    const page = await open();
    assert.equal(await page.locator('.tab').count(), 1);
    await page.locator('[data-action="split-right"]').click();
    await until(async () => (await visiblePanes(page)) === 2, 'two panes');
    assert.deepEqual(await sizes(page), [0.5, 0.5]);

    await page.locator('[data-action="zoom"]').click();
    await until(async () => (await visiblePanes(page)) === 1, 'zoomed');
    assert.equal(await page.locator('.panes').getAttribute('data-zoomed'), '');
    assert.equal(await page.locator('.divider').count(), 0);
    await page.locator('[data-action="zoom"]').click();
    await until(async () => (await visiblePanes(page)) === 2, 'unzoomed');

    await page.locator('.pane[data-active]').hover();
    await page.locator('.pane[data-active] .pane__stack-new').click();
    await until(async () => (await page.locator('.stack__tab').count()) === 2, 'stack of two');
    await page.locator('.stack__close').last().click();
    await until(async () => (await page.locator('.stack').count()) === 0, 'stack gone');

    await page.locator('.pane[data-active]').hover();
    await page.locator('.pane[data-active] .pane__close').click();
    await until(async () => (await visiblePanes(page)) === 1, 'one pane left');
    assert.equal(await page.locator('.divider').count(), 0);
    assert.deepEqual(page.errors, []);
  });

  test('dividers move by mouse and by their own keys, and even out on double-click', async () => {
    const page = await open();
    await page.locator('[data-action="split-right"]').click();
    const divider = page.locator('.divider--row');
    await divider.waitFor();
    await divider.focus();
    for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowRight');
    await until(async () => Math.abs((await sizes(page))[0] - 0.6) < 1e-9, 'divider at 0.6');
    assert.equal(await divider.getAttribute('aria-valuenow'), '60');

    const grid = await page.locator('.panes:not([hidden])').boundingBox();
    const box = await divider.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(grid.x + grid.width * 0.3, box.y + box.height / 2, { steps: 4 });
    await page.mouse.up();
    await until(async () => Math.abs((await sizes(page))[0] - 0.3) < 0.01, 'dragged to 0.3');

    await divider.dblclick();
    await until(async () => (await sizes(page))[0] === 0.5, 'even again');
  });

  test('in a right-to-left locale the first pane sits on the right and dragging left enlarges it', async () => {
    const page = await open({ locale: 'ar' });
    await until(
      async () => (await page.evaluate(() => document.documentElement.dir)) === 'rtl',
      'rtl',
    );
    await page.locator('[data-action="split-right"]').click();
    const [first, second] = await ws(page, 'return w.tabs[0].root.children.map((c) => c.pane);');
    const firstBox = await page.locator(`.pane[data-pane-id="${first}"]`).boundingBox();
    const secondBox = await page.locator(`.pane[data-pane-id="${second}"]`).boundingBox();
    assert.ok(firstBox.x > secondBox.x, `first pane at ${firstBox.x}, second at ${secondBox.x}`);
    const grid = await page.locator('.panes:not([hidden])').boundingBox();
    const box = await page.locator('.divider--row').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + 50);
    await page.mouse.down();
    await page.mouse.move(grid.x + grid.width * 0.3, box.y + 50, { steps: 4 });
    await page.mouse.up();
    await until(async () => Math.abs((await sizes(page))[0] - 0.7) < 0.01, 'first pane at 0.7');
  });

  test('swap and reopen through the store, rename and exited dot in the tab bar', async () => {
    const page = await open();
    await page.locator('[data-action="split-right"]').click();
    const [a, b] = await ws(page, 'return w.tabs[0].root.children.map((c) => c.pane);');
    const x = async (id) => (await page.locator(`.pane[data-pane-id="${id}"]`).boundingBox()).x;
    assert.ok((await x(a)) < (await x(b)));
    await ws(page, 'w.swapActive("inline-start");');
    await until(async () => (await x(a)) > (await x(b)), 'swapped on screen');

    await page.locator('.tab__label').dblclick();
    const field = page.locator('.tab__rename');
    await field.waitFor();
    await field.fill('logs');
    await page.keyboard.press('Escape');
    await until(async () => (await page.locator('.tab__rename').count()) === 0, 'rename closed');
    assert.notEqual(await page.locator('.tab__title').textContent(), 'logs');
    await page.locator('.tab__label').dblclick();
    await page.locator('.tab__rename').fill('logs');
    await page.keyboard.press('Enter');
    await until(
      async () => (await page.locator('.tab__title').textContent()) === 'logs',
      'renamed',
    );

    await ws(page, 'w.setPaneStatus(w.tabs[0].activePane, "exited", 0);');
    await page.locator('.tab__exit').waitFor();
    await ws(page, 'w.closeTab(w.tabs[0].id);');
    await until(async () => (await page.locator('.tab').count()) === 0, 'closed');
    await ws(page, 'w.reopenTab();');
    await until(async () => (await page.locator('.pane:not([hidden])').count()) === 2, 'reopened');
    assert.equal(await page.locator('.tab__title').textContent(), 'logs');
    assert.equal(await page.locator('.tab__exit').count(), 0);
  });

  test('with restore sessions off start-up opens exactly one fresh tab', async () => {
    const page = await open();
    await page.locator('[data-action="split-right"]').click();
    await page.locator('.tabbar__new button').first().click();
    await until(
      () =>
        page.evaluate(() =>
          (localStorage.getItem('quorvane.preview.ui.workspace.snapshot') ?? '').includes(
            '"split"',
          ),
        ),
      'snapshot saved',
    );
    await page.evaluate(() =>
      localStorage.setItem(
        'quorvane.preview.settings',
        JSON.stringify({ 'terminal.restoreSessions': false }),
      ),
    );
    await page.reload();
    await page.locator('.pane').first().waitFor();
    assert.equal(await page.locator('.tab').count(), 1);
    assert.equal(await page.locator('.pane').count(), 1);
  });

  test('the layout comes back after a reload', async () => {
    const page = await open();
    await page.locator('[data-action="split-right"]').click();
    await page.locator('[data-action="split-down"]').click();
    await page.locator('.tabbar__new button').first().click();
    await until(async () => (await page.locator('.tab').count()) === 2, 'two tabs');
    const before = await ws(page, 'return w.tabs.map((t) => JSON.stringify(t.root));');
    await until(
      () =>
        page.evaluate(() =>
          (localStorage.getItem('quorvane.preview.ui.workspace.snapshot') ?? '').includes(
            '"column"',
          ),
        ),
      'snapshot saved',
    );
    await page.reload();
    await until(async () => (await page.locator('.tab').count()) === 2, 'two tabs after reload');
    const afterReload = await ws(page, 'return w.tabs.map((t) => JSON.stringify(t.root));');
    assert.deepEqual(afterReload, before);
    assert.equal(await ws(page, 'return w.tabs.findIndex((t) => t.id === w.activeTab);'), 1);
  });

  test('closing a busy pane asks first unless terminal.confirmClose is off', async () => {
    const page = await open();
    await page.locator('[data-action="split-right"]').click();
    await until(async () => (await visiblePanes(page)) === 2, 'two panes');
    // The new pane's own shell reports its activity when it reaches the prompt; mark it busy
    // only after that, so the report cannot undo the mark.
    await until(
      () =>
        page.evaluate(
          () =>
            document.querySelector('.pane[data-active] .term__host')?.quorvanePane?.mirror.phase ===
            'input',
        ),
      'the new pane at its prompt',
    );
    await ws(
      page,
      'w.setPaneStatus(w.tabs[0].activePane, "running"); w.setPaneActivity(w.tabs[0].activePane, { running: "npm test" });',
    );
    await page.locator('.pane[data-active]').hover();
    await page.locator('.pane[data-active] .pane__close').click();
    const dialog = page.locator('.close-confirm');
    await dialog.waitFor();
    assert.match(await dialog.textContent(), /Close this pane\?.*npm test/s);
    await page.keyboard.press('Escape');
    await until(async () => (await dialog.count()) === 0, 'dialog closed');
    assert.equal(await visiblePanes(page), 2);

    await page.evaluate(() =>
      window.__quorvanePreview.app.getState().setSetting('terminal.confirmClose', false),
    );
    await page.locator('.pane[data-active]').hover();
    await page.locator('.pane[data-active] .pane__close').click();
    await until(async () => (await visiblePanes(page)) === 1, 'closed without asking');
    assert.equal(await dialog.count(), 0);
  });

  test('the sidebar lists panes, focuses them, renames with F2 and resizes by keys', async () => {
    const page = await open();
    await page.locator('[data-action="split-right"]').click();
    const rows = page.locator('.sidebar-row__main');
    await until(async () => (await rows.count()) === 2, 'two rows');
    const [first] = await ws(page, 'return w.tabs[0].root.children.map((c) => c.pane);');
    await page.locator(`.sidebar-row__main[data-pane="${first}"]`).click();
    await until(async () => (await ws(page, 'return w.tabs[0].activePane;')) === first, 'focused');
    await page.locator(`.sidebar-row__main[data-pane="${first}"]`).focus();
    await page.keyboard.press('F2');
    const field = page.locator('.sidebar-row__rename');
    await field.waitFor();
    await field.fill('build server');
    await page.keyboard.press('Enter');
    await until(
      async () =>
        (await ws(page, `return w.panes[${JSON.stringify(first)}].name;`)) === 'build server',
      'renamed',
    );
    const handle = page.locator('.sidebar__resizer');
    // The renamed row takes the focus back once the rename is saved; the key goes to the handle
    // only once that has happened.
    await until(async () => {
      await handle.focus();
      return handle.evaluate((el) => el === document.activeElement);
    }, 'the handle focused');
    const before = await handle.getAttribute('aria-valuenow');
    await page.keyboard.press('ArrowRight');
    // The new width is drawn by the render the key brings, not by the key's own dispatch.
    await until(async () => (await handle.getAttribute('aria-valuenow')) !== before, 'the resize');
    assert.equal(await handle.getAttribute('aria-valuenow'), '256');
    await page.locator('.sidebar__head button').click();
    await until(async () => (await page.locator('.sidebar').count()) === 0, 'sidebar hidden');
  });

  test('the quit question follows app.confirmQuit and lists busy panes', async () => {
    const page = await open();
    await ws(
      page,
      'w.setPaneStatus(w.tabs[0].activePane, "running"); w.setPaneActivity(w.tabs[0].activePane, { running: "cargo build" });',
    );
    const quit = () => page.evaluate(() => window.__quorvanePreview.app.getState().requestQuit());
    await quit();
    const dialog = page.locator('.close-confirm');
    await dialog.waitFor();
    assert.match(await dialog.textContent(), /Quit Quorvane\?.*cargo build/s);
    await page.locator('.close-confirm__option input').check();
    await page.locator('.close-confirm .btn--danger').click();
    await until(async () => (await dialog.count()) === 0, 'dialog closed');
    await until(
      () =>
        page.evaluate(
          () =>
            window.__quorvanePreview.app.getState().settings.values['app.confirmQuit'] ===
            'running',
        ),
      'setting lowered',
    );
    // "running" with nothing busy: no question at all, the quit goes ahead.
    await ws(page, 'w.setPaneActivity(w.tabs[0].activePane, { running: null });');
    await page.evaluate(() => {
      const app = window.__quorvanePreview.app;
      const confirmQuit = app.getState().confirmQuit;
      window.__quitConfirmed = [];
      app.setState({
        confirmQuit: (asked) => {
          window.__quitConfirmed.push(asked);
          return confirmQuit(asked);
        },
      });
    });
    await quit();
    const outcome = () =>
      page.evaluate(() => ({
        asking: window.__quorvanePreview.app.getState().quitAsking,
        confirmed: window.__quitConfirmed,
      }));
    await until(
      async () => ((o) => o.asking || o.confirmed.length > 0)(await outcome()),
      'the quit asked or confirmed',
    );
    assert.deepEqual(await outcome(), { asking: false, confirmed: [false] });
    assert.equal(await dialog.count(), 0);
  });
});
