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

async function open() {
  const page = await h.page({ viewport: { width: 1200, height: 800 } });
  await page.goto(h.base);
  await page.locator('.pane').first().waitFor();
  // Every "quorvane:" event the page dispatches, in order, for commands whose effect is an event.
  await page.evaluate(() => {
    window.__events = [];
    const original = window.dispatchEvent.bind(window);
    window.dispatchEvent = (e) => {
      if (e.type.startsWith('quorvane:')) window.__events.push(e.type);
      return original(e);
    };
  });
  return page;
}

/** Runs a function body against {w: workspace state, a: the other stores' states} in the page. */
const state = (page, body) =>
  page.evaluate((b) => {
    const p = window.__quorvanePreview;
    const a = Object.assign({}, ...p.stores.map((s) => s.getState()));
    return new Function('w', 'a', b)(p.workspace.getState(), a);
  }, body);

/** A shortcut text of the command table as a key press of playwright (by physical key). */
function keysOf(shortcut) {
  return shortcut
    .split('+')
    .map((part) => {
      if (part === 'Ctrl') return 'Control';
      if (/^[A-Z]$/.test(part)) return `Key${part}`;
      if (/^[0-9]$/.test(part)) return `Digit${part}`;
      return part;
    })
    .join('+');
}

async function press(page, shortcut) {
  await page.keyboard.press(keysOf(shortcut));
}

const activeTabExpr = 'w.tabs.find((t) => t.id === w.activeTab)';

// Each row: the default shortcut, what to set up first (a function body over w and a, may return
// nothing), and the condition that shows the command ran. Commands whose receiver is another
// part of the interface are checked by the receiver's own visible effect where it exists.
const rows = [
  ['tab.new', 'Ctrl+Shift+T', '', 'return w.tabs.length === 2'],
  ['tab.next', 'Ctrl+Tab', '', 'return w.activeTab === w.tabs[0].id'],
  ['tab.next', 'Ctrl+PageDown', '', 'return w.activeTab === w.tabs[1].id'],
  ['tab.prev', 'Ctrl+Shift+Tab', '', 'return w.activeTab === w.tabs[0].id'],
  ['tab.prev', 'Ctrl+PageUp', '', 'return w.activeTab === w.tabs[1].id'],
  ['tab.goto.1', 'Alt+1', '', 'return w.activeTab === w.tabs[0].id'],
  ['tab.goto.2', 'Alt+2', '', 'return w.activeTab === w.tabs[1].id'],
  ['tab.close', 'Ctrl+Alt+Shift+W', '', 'return w.tabs.length === 1'],
  ['tab.reopen', 'Ctrl+Alt+Shift+T', '', 'return w.tabs.length === 2'],
  ['pane.splitRight', 'Ctrl+Shift+D', '', `return ${activeTabExpr}.root.dir === 'row'`],
  [
    'pane.splitDown',
    'Ctrl+Shift+E',
    '',
    `return JSON.stringify(${activeTabExpr}.root).includes('"column"')`,
  ],
  [
    'pane.close',
    'Ctrl+Shift+W',
    '',
    `return !JSON.stringify(${activeTabExpr}.root).includes('"column"')`,
  ],
  [
    'pane.focusLeft',
    'Ctrl+Shift+ArrowLeft',
    '',
    `const t = ${activeTabExpr}; return t.activePane === t.root.children[0].pane`,
  ],
  [
    'pane.focusRight',
    'Ctrl+Shift+ArrowRight',
    '',
    `const t = ${activeTabExpr}; return t.activePane !== t.root.children[0].pane`,
  ],
  [
    'pane.next',
    'Ctrl+Shift+BracketRight',
    '',
    `const t = ${activeTabExpr}; return t.activePane === t.root.children[0].pane`,
  ],
  [
    'pane.prev',
    'Ctrl+Shift+BracketLeft',
    '',
    `const t = ${activeTabExpr}; return t.activePane !== t.root.children[0].pane`,
  ],
  [
    'pane.resizeLeft',
    'Ctrl+Alt+Shift+ArrowLeft',
    '',
    `return ${activeTabExpr}.root.sizes[0] !== 0.5`,
  ],
  ['pane.even', 'Ctrl+Alt+Shift+Equal', '', `return ${activeTabExpr}.root.sizes[0] === 0.5`],
  [
    'pane.resizeRight',
    'Ctrl+Alt+Shift+ArrowRight',
    '',
    `return ${activeTabExpr}.root.sizes[0] !== 0.5`,
  ],
  ['pane.zoom', 'Ctrl+Shift+Enter', '', `return ${activeTabExpr}.zoomed !== null`],
  ['pane.zoom', 'Ctrl+Shift+Enter', '', `return ${activeTabExpr}.zoomed === null`],
  [
    'pane.stackNew',
    'Ctrl+Alt+Shift+N',
    '',
    `return JSON.stringify(${activeTabExpr}.root).includes('"stack"')`,
  ],
  [
    'pane.stackNext',
    'Ctrl+Alt+Shift+PageDown',
    'window.__pane = ' + `${activeTabExpr}.activePane`,
    `return ${activeTabExpr}.activePane !== window.__pane`,
  ],
  [
    'pane.stackPrev',
    'Ctrl+Alt+Shift+PageUp',
    'window.__pane = ' + `${activeTabExpr}.activePane`,
    `return ${activeTabExpr}.activePane !== window.__pane`,
  ],
  ['viewer.toggle', 'Ctrl+Alt+Shift+B', '', 'return a.viewerOpen === true'],
  ['viewer.toggle', 'Ctrl+Alt+Shift+B', '', 'return a.viewerOpen === false'],
  [
    'viewer.openFile',
    'Ctrl+Shift+O',
    '',
    "return window.__events.includes('quorvane:viewer-pick')",
  ],
  ['titlebar.toggle', 'Ctrl+Alt+Shift+H', '', 'return a.titleBarOpen === false'],
  ['titlebar.toggle', 'Ctrl+Alt+Shift+H', '', 'return a.titleBarOpen === true'],
  ['sidebar.toggle', 'Ctrl+Shift+B', '', 'return a.sidebarOpen === false'],
  ['sidebar.focus', 'Ctrl+Alt+Shift+E', '', 'return a.sidebarOpen === true'],
  [
    'overlays.toggle',
    'Ctrl+Alt+O',
    '',
    "return a.settings.values['appearance.tileOverlays'] === false",
  ],
  ['settings.open', 'Ctrl+Comma', '', 'return a.settingsOpen === true'],
  ['palette.open', 'Ctrl+Shift+K', 'a.setSettingsOpen(false)', 'return a.paletteOpen === true'],
  ['palette.open', 'Ctrl+Shift+K', '', 'return a.paletteOpen === false'],
  ['palette.open', 'Ctrl+Shift+P', '', 'return a.paletteOpen === true'],
  ['palette.open', 'Ctrl+Shift+P', '', 'return a.paletteOpen === false'],
  ['app.quit', 'Ctrl+Shift+Q', '', 'return a.quitAsking === true'],
];

describe('commands, in the browser preview against its simulated shell and core', () => {
  test('each default shortcut runs its command, whatever has the focus', async () => {
    const page = await open();
    for (const [id, shortcut, setup, check] of rows) {
      if (setup) await state(page, setup);
      await press(page, shortcut);
      await until(() => state(page, check), `${id} by ${shortcut}`);
    }
    await state(page, 'a.cancelQuit()');
    await until(() => state(page, 'return !a.quitAsking'), 'quit question closed');

    // find.open: the active terminal pane opens its find bar.
    await press(page, 'Ctrl+Shift+F');
    await until(async () => (await page.locator('.find__input:visible').count()) === 1, 'find bar');
    assert.deepEqual(page.errors, []);
  });

  test('a disabled command still consumes its key; keys of no command pass on', async () => {
    const page = await open();
    await page.evaluate(() => {
      window.__seen = [];
      document.addEventListener(
        'keydown',
        (e) => {
          if (!['Control', 'Alt', 'Shift', 'Meta'].includes(e.key)) window.__seen.push(e.code);
        },
        true,
      );
    });
    await press(page, 'Alt+5');
    await press(page, 'Ctrl+Alt+Shift+F9');
    await until(() => page.evaluate(() => window.__seen.includes('F9')), 'unbound key passes');
    assert.deepEqual(await page.evaluate(() => window.__seen), ['F9']);
  });

  test('an override applies at once and takes the chord from its holder', async () => {
    const page = await open();
    await state(page, "return a.setSetting('keyboard.bindings', { 'tab.new': ['Alt+Ctrl+J'] })");
    await until(
      () => state(page, "return a.settings.values['keyboard.bindings']['tab.new'] !== undefined"),
      'bindings stored',
    );
    await press(page, 'Ctrl+Shift+T');
    await press(page, 'Ctrl+Alt+J');
    await until(() => state(page, 'return w.tabs.length === 2'), 'tab by the new shortcut');
    assert.equal(await state(page, 'return w.tabs.length'), 2);

    // Given a split's default, tab.new owns it; the split does not run.
    await state(page, "return a.setSetting('keyboard.bindings', { 'tab.new': ['Ctrl+Shift+D'] })");
    await until(
      () =>
        state(
          page,
          "return a.settings.values['keyboard.bindings']['tab.new'][0] === 'Ctrl+Shift+D'",
        ),
      'second override stored',
    );
    await press(page, 'Ctrl+Shift+D');
    await until(() => state(page, 'return w.tabs.length === 3'), 'tab by the taken shortcut');
    assert.equal(await state(page, `return ${activeTabExpr}.root.type`), 'leaf');
    assert.deepEqual(page.errors, []);
  });

  test('the palette finds commands by title, category and id and keeps recent ones', async () => {
    const page = await open();
    const input = page.locator('.palette__input');
    const titles = () => page.locator('.palette__title').allTextContents();

    await press(page, 'Ctrl+Shift+P');
    await input.waitFor();
    assert.ok(await input.evaluate((el) => el === document.activeElement));
    await input.fill('split pane r');
    await until(async () => (await titles())[0] === 'Split pane right', 'title match');
    await input.fill('panes');
    await until(async () => (await titles()).includes('Split pane down'), 'category match');
    assert.ok(!(await titles()).includes('Next pane'), 'split-only commands are absent');
    await input.fill('viewer.togglem');
    await until(async () => (await titles())[0] === 'Switch Preview / Raw', 'id match');
    await input.fill('split pane d');
    await until(async () => (await titles())[0] === 'Split pane down', 'second title match');
    await page.keyboard.press('Enter');
    await until(() => state(page, `return ${activeTabExpr}.root.type === 'split'`), 'split ran');
    await until(async () => (await input.count()) === 0, 'palette closed');

    await press(page, 'Ctrl+Shift+K');
    await input.waitFor();
    await input.fill('new tab');
    await page.locator('.palette__item', { hasText: 'New tab' }).first().click();
    await until(() => state(page, 'return w.tabs.length === 2'), 'new tab ran');

    // Recent ones lead the empty list, and survive a reload of the page.
    await page.reload();
    await page.locator('.pane:visible').first().waitFor();
    await press(page, 'Ctrl+Shift+K');
    await input.waitFor();
    const head = (await titles()).slice(0, 2);
    assert.deepEqual(head, ['New tab', 'Split pane down']);
    await page.keyboard.press('Escape');
    await until(async () => (await input.count()) === 0, 'closed by Escape');
    assert.deepEqual(page.errors, []);
  });
});
