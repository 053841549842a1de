import { describe, expect, test, vi } from 'vitest';
import type { CoreClient } from '../../../../src/bridge/core';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { createActivityStore } from '../../../../src/features/activity';
import type { UiAuditRequest } from '../../../../src/bridge/types';
import {
  createAppStore,
  createSidebarStore,
  createTitleBarStore,
} from '../../../../src/features/app-store';
import { memoryStorage } from '../../../../src/lib/storage';

function setup(
  prefs: Record<string, string> = {},
  languages = ['de-DE'],
  overrides: Partial<CoreClient> = {},
) {
  const storage = memoryStorage(prefs);
  const core = {
    ...createPreviewCore({ storage: memoryStorage(), download: () => {} }),
    ...overrides,
  };
  const painted: string[] = [];
  const reload = vi.fn();
  const store = createAppStore({
    core,
    languages,
    storage,
    reload,
    apply: (mode) => painted.push(`mode:${mode}`),
    applyName: (name, mode) => painted.push(`paint:${name}/${mode}`),
    prefersDark: () => true,
    watchSystem: () => () => {},
  });
  const record = (request: UiAuditRequest) => store.getState().record(request);
  const titleBar = createTitleBarStore({ record, storage });
  const sidebar = createSidebarStore({ record, storage });
  // The stores of the page's chrome beside it, read as one with it.
  const get = () => ({ ...store.getState(), ...sidebar.getState(), ...titleBar.getState() });
  return { store, storage, core, painted, reload, get };
}

type State = ReturnType<ReturnType<typeof setup>['get']>;

describe('app store at creation', () => {
  test('empty storage: system mode, mosaic, negotiated locale, sidebar and title bar shown', () => {
    const { get } = setup();
    expect(get()).toMatchObject({
      themeMode: 'system',
      themeName: 'mosaic',
      locale: 'de',
      sidebarOpen: true,
      titleBarOpen: true,
      coreMode: 'preview',
      sidebarWidth: 240,
    });
    expect(get().settings.values['terminal.fontSize']).toBe(13);
  });

  test.each([
    ['1000', 480],
    ['100', 180],
    ['0', 240],
    ['wide', 240],
    ['300.6', 301],
  ])('a stored sidebar width of %j reads %d', (stored, width) => {
    expect(setup({ 'quorvane.prefs.sidebarWidth': stored }).get().sidebarWidth).toBe(width);
  });

  test('remembered choices, and invalid ones ignored', () => {
    const { get } = setup({
      'quorvane.prefs.themeMode': 'dark',
      'quorvane.prefs.themeName': 'neon',
      'quorvane.prefs.locale': 'en-XA',
      'quorvane.prefs.sidebarOpen': 'false',
    });
    expect(get()).toMatchObject({
      themeMode: 'dark',
      themeName: 'mosaic',
      locale: 'en-XA',
      sidebarOpen: false,
    });
    expect(get().settings.values['appearance.themeMode']).toBe('dark');
  });
});

describe('settings through the store', () => {
  test('init paints, loads, replaces a stored pseudo-locale and records ui.shell.ready', async () => {
    const { get, core, painted, storage } = setup({ 'quorvane.prefs.locale': 'en-XA' });
    // The page's entry starts it and the shell's start-up waits for it: both share one run.
    const first = get().init();
    expect(get().init()).toBe(first);
    await first;
    expect(painted.slice(0, 2)).toEqual(['mode:system', 'paint:mosaic/dark']);
    expect(get().appInfo?.schemaVersion).toBe(0);
    expect(get().locale).toBe('de');
    expect(storage.getItem('quorvane.prefs.locale')).toBe('');
    const [ready, before] = await core.recentAudit(2);
    expect(before?.action).not.toBe('ui.shell.ready');
    expect(ready).toMatchObject({
      action: 'ui.shell.ready',
      details: { locale: 'de', themeMode: 'system', theme: 'mosaic', core: 'preview' },
    });
  });

  test('a theme change shows and is remembered only once the core answers', async () => {
    const { get, storage, painted } = setup();
    const pending = get().setThemeMode('dark');
    expect(get().themeMode).toBe('system');
    expect(storage.getItem('quorvane.prefs.themeMode')).toBeNull();
    await pending;
    expect(get().themeMode).toBe('dark');
    expect(storage.getItem('quorvane.prefs.themeMode')).toBe('dark');
    await get().setThemeName('paper');
    expect(painted).toEqual(['mode:dark', 'paint:mosaic/dark', 'paint:paper/dark']);
  });

  test('a refused setting keeps the old values and answers the message', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { get } = setup();
    expect(await get().setSetting('terminal.fontSize', 99)).toBe('terminal.fontSize: range');
    expect(get().settings.values['terminal.fontSize']).toBe(13);
    expect(error).toHaveBeenCalledWith('[settings] change failed', expect.anything());
    const plain = setup({}, [], { settingsSet: () => Promise.reject('boom') });
    expect(await plain.get().setSetting('x', 1)).toBe('boom');
  });

  test('choosing a language, then the system language', async () => {
    const { get, storage } = setup();
    await get().setLocale('ar');
    expect(get().locale).toBe('ar');
    expect(storage.getItem('quorvane.prefs.locale')).toBe('ar');
    await get().setLocale('system');
    expect(get().locale).toBe('de');
    expect(storage.getItem('quorvane.prefs.locale')).toBe('');
  });

  test('a pseudo-locale given at creation survives every snapshot', async () => {
    const core = createPreviewCore({ storage: memoryStorage() });
    const store = createAppStore({ core, storage: memoryStorage(), pseudoLocale: 'ar-XB' });
    await store.getState().setLocale('fr');
    expect(store.getState().locale).toBe('ar-XB');
  });
});

describe('panels, activity and quitting', () => {
  test('settings sheet categories', () => {
    const { get } = setup();
    get().setSettingsOpen(true, 'keyboard');
    get().setSettingsOpen(false);
    expect(get().settingsCategory).toBeNull();
    get().setSettingsOpen(true, 'keyboard');
    get().setSettingsOpen(false, 'keyboard');
    get().setSettingsOpen(true);
    expect(get()).toMatchObject({ settingsOpen: true, settingsCategory: 'keyboard' });
  });

  test('closing the activity drawer forgets the report; export is guarded and may be cancelled', async () => {
    let finish: (v: null) => void = () => {};
    const exportAudit = vi.fn(() => new Promise<null>((resolve) => (finish = resolve)));
    const { store, core } = setup({}, [], { exportAudit });
    const activity = createActivityStore({
      client: core,
      record: (request) => store.getState().record(request),
      watchAudit: (watcher) => store.getState().watchAudit(watcher),
    });
    const get = () => activity.getState();
    await get().setActivityOpen(true);
    await get().verifyChain();
    expect(get().verify?.intact).toBe(true);
    const first = get().exportActivity();
    void get().exportActivity();
    expect(exportAudit).toHaveBeenCalledTimes(1);
    finish(null);
    await first;
    expect(get().exportStatus).toBeNull();
    expect(get().events.map((e) => e.action)).toContain('ui.audit.verify');
    await get().setActivityOpen(false);
    expect(get()).toMatchObject({ verify: null, exportStatus: null });
  });

  test('sidebar switches, width and collapsed groups', async () => {
    const { get, storage, core } = setup();
    get().setSidebarWidth(Number.NaN);
    expect(get().sidebarWidth).toBe(240);
    get().setSidebarWidth(1000);
    expect(storage.getItem('quorvane.prefs.sidebarWidth')).toBe('480');
    get().setSidebarOpen(false);
    get().focusSidebar();
    expect(get()).toMatchObject({ sidebarOpen: true, sidebarFocusPending: true });
    get().setSidebarGroupCollapsed('t1', true);
    get().setSidebarGroupCollapsed('t1', true);
    get().setTitleBarOpen(false);
    await Promise.resolve();
    const actions = (await core.recentAudit(10)).map((e) => e.action).reverse();
    expect(actions).toEqual([
      'ui.sidebar.close',
      'ui.sidebar.open',
      'ui.sidebar.group.collapse',
      'ui.titlebar.hide',
    ]);
  });

  test('restart runs the preparation step first and reloads on the preview answer', async () => {
    const order: string[] = [];
    const { get, reload } = setup({}, [], {
      restartConfirm: async () => {
        order.push('restart');
        return 'reload';
      },
    });
    get().setPreparation(async () => {
      order.push('prepare');
      throw new Error('disk full');
    });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    get().setQuitAsking(true);
    await get().confirmRestart(true);
    expect(order).toEqual(['prepare', 'restart']);
    expect(reload).toHaveBeenCalledTimes(1);
    expect(get().quitAsking).toBe(false);
    expect(error).toHaveBeenCalledWith('[restart] could not prepare', expect.any(Error));
  });

  test('a confirmed quit awaits the preparation step before telling the core', async () => {
    const order: string[] = [];
    const { get } = setup({}, [], {
      quitConfirm: async () => {
        order.push('quit');
        return null;
      },
    });
    const off = get().setPreparation(async () => {
      await Promise.resolve();
      order.push('saved');
    });
    await get().confirmQuit(true);
    expect(order).toEqual(['saved', 'quit']);
    const other = async () => {};
    get().setPreparation(other);
    off();
    order.length = 0;
    await get().confirmQuit(false);
    expect(order).toEqual(['quit']);
  });

  test.each([
    ['quit', (state: State) => state.confirmQuit(true)],
    ['restart', (state: State) => state.confirmRestart(true)],
  ])(
    'a %s the core refuses undoes the preparation; one it takes does not',
    async (_name, confirm) => {
      const refuse = async () => {
        throw { code: 'invalid-input', message: 'refused' };
      };
      const error = vi.spyOn(console, 'error').mockImplementation(() => {});
      const refused = setup({}, [], { quitConfirm: refuse, restartConfirm: refuse });
      const order: string[] = [];
      refused.get().setPreparation(
        async () => void order.push('prepare'),
        () => order.push('undo'),
      );
      await confirm(refused.get());
      expect(order).toEqual(['prepare', 'undo']);
      expect(error).toHaveBeenCalled();

      const taken = setup({}, [], {
        quitConfirm: async () => null,
        restartConfirm: async () => 'relaunch',
      });
      order.length = 0;
      const off = taken.get().setPreparation(
        async () => void order.push('prepare'),
        () => order.push('undo'),
      );
      await confirm(taken.get());
      expect(order).toEqual(['prepare']);
      off();
      await confirm(taken.get());
      expect(order).toEqual(['prepare']);
    },
  );

  test('a failing audit record is logged and goes no further', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { get } = setup({}, [], { recordUi: () => Promise.reject(new Error('db')) });
    await get().record({ action: 'ui.x' });
    expect(error).toHaveBeenCalledWith('[audit] could not record', 'ui.x', expect.any(Error));
  });
});
