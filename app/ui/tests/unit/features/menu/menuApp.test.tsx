import { act, render, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import type { ShellIpc } from '../../../../src/bridge/transport';
import { AppStoreProvider, createAppStore } from '../../../../src/features/app-store';
import {
  commandTable,
  CommandProvider,
  resolveBindings,
  sanitizeBindings,
} from '../../../../src/features/commands';
import { I18nProvider } from '../../../../src/features/i18n';
import {
  AppMenu,
  appMenuLayout,
  menuAccelerator,
  type MenuEntry,
} from '../../../../src/features/menu';
import { WorkspaceProvider } from '../../../../src/features/workspace/WorkspaceProvider';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { memoryStorage } from '../../../../src/lib/storage';
import { fakeMenuShell } from './menuFixture';
import { StoreProviders } from '../../../../src/app/StoreProviders';
import { domainStores } from '../../providersHarness';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// The page's transport is made once per page; it forwards to the shell of the running test.
let shell = fakeMenuShell();
beforeAll(() => {
  const ipc: ShellIpc = {
    invoke: (cmd, args) => shell.transport.invoke(cmd, args),
    listen: () => Promise.resolve(() => {}),
    channel(onmessage) {
      const ch = shell.transport.channel((m) => onmessage(m));
      return { id: ch.id, onmessage, toJSON: ch.toJSON };
    },
    channels: { delete: (id) => shell.channels.delete(id) },
  };
  window.__QUORVANE__ = ipc;
});

afterEach(() => {
  vi.useRealTimers();
});

function stores() {
  const core = createPreviewCore({ storage: memoryStorage(), download: () => {} });
  const app = createAppStore({ core, storage: memoryStorage(), reload: () => {} });
  let n = 0;
  const workspace = createWorkspaceStore({ newId: () => `p${++n}` });
  return { app, workspace, domain: domainStores(app, null) };
}

function tree({ app, workspace, domain }: ReturnType<typeof stores>, locale: string): ReactNode {
  return (
    <AppStoreProvider store={app}>
      <StoreProviders stores={domain}>
        <I18nProvider locale={locale}>
          <WorkspaceProvider store={workspace} terminals={null}>
            <CommandProvider>
              <AppMenu />
            </CommandProvider>
          </WorkspaceProvider>
        </I18nProvider>
      </StoreProviders>
    </AppStoreProvider>
  );
}

async function mount(options: Parameters<typeof fakeMenuShell>[0] = {}) {
  shell = fakeMenuShell(options);
  const made = stores();
  const { app, workspace, domain } = made;
  await app.getState().init();
  const { rerender } = render(tree(made, 'en'));
  const builds = () => shell.calls.filter((c) => c === 'plugin:menu|set_as_app_menu').length;
  await until(() => expect(builds()).toBe(1));
  return {
    app,
    workspace,
    palette: domain.palette,
    pause: domain.shortcutPause,
    builds,
    relocale: (locale: string) => rerender(tree(made, locale)),
  };
}

// Generous: the suite runs many files at once on a busy machine.
const until = (check: () => void) => waitFor(check, { timeout: 10_000 });

describe('menu accelerators', () => {
  const resolved = (bindings: unknown) =>
    resolveBindings(sanitizeBindings(bindings), false, commandTable);

  test.each([
    [{}, 'pane.splitRight', 'Ctrl+Shift+D'],
    [{}, 'tab.next', 'Ctrl+Tab'],
    [{}, 'tab.goto.3', 'Alt+3'],
    [{}, 'app.restart', null],
    [{}, 'no.such', null],
    [{ 'tab.new': ['Ctrl+Shift+D'] }, 'tab.new', 'Ctrl+Shift+D'],
    [{ 'tab.new': ['Ctrl+Shift+D'] }, 'pane.splitRight', null],
    [{ 'tab.new': ['Ctrl+Shift+K'] }, 'palette.open', 'Ctrl+Shift+P'],
    [{ 'pane.splitRight': [] }, 'pane.splitRight', null],
  ])('with %j, %s shows %s', (bindings, id, expected) => {
    expect(menuAccelerator(id, resolved(bindings))).toBe(expected);
  });

  test('the layout has exactly one item for each built-in command', () => {
    const ids = (entries: readonly MenuEntry[]): string[] =>
      entries.flatMap((e) =>
        e.kind === 'command' ? [e.id] : e.kind === 'submenu' ? ids(e.entries) : [],
      );
    const all = appMenuLayout(false).flatMap((m) => ids(m.entries));
    expect([...all].sort()).toEqual(commandTable.map((c) => c.id).sort());
  });
});

describe('AppMenu', () => {
  test('enabled states follow the workspace without a rebuild', async () => {
    const { workspace, builds } = await mount();
    const enabled = (id: string) => shell.find(id)?.enabled;
    expect(enabled('tab.close')).toBe(false);
    expect(enabled('tab.new')).toBe(true);

    act(() => {
      workspace.getState().newTab();
      workspace.getState().newTab();
    });
    await until(() => expect(enabled('tab.close')).toBe(true));
    expect([1, 2, 3].map((n) => enabled(`tab.goto.${n}`))).toEqual([true, true, false]);
    expect(shell.find('tab.goto.9')!.accelerator).toBe('Alt+9');
    expect(enabled('pane.rename')).toBe(true);

    act(() => {
      for (const tab of workspace.getState().tabs) workspace.getState().closeTab(tab.id);
    });
    await until(() => expect(enabled('tab.close')).toBe(false));
    expect(enabled('tab.rename')).toBe(false);
    expect(enabled('pane.splitRight')).toBe(false);
    expect(enabled('tab.reopen')).toBe(true);
    expect(builds()).toBe(1);
  });

  test('picking an item runs its command through the dispatcher, closing the palette', async () => {
    const { palette, workspace } = await mount();
    act(() => void workspace.getState().newTab());
    act(() => palette.getState().setPaletteOpen(true));
    await until(() => expect(shell.find('pane.splitRight')?.enabled).toBe(true));
    act(() => shell.pick('pane.splitRight'));
    expect(Object.keys(workspace.getState().panes)).toHaveLength(2);
    expect(palette.getState().paletteOpen).toBe(false);
  });

  test('an override of keyboard.bindings rebuilds with the moved accelerator; the old menu goes', async () => {
    const { app, builds } = await mount();
    const first = shell.resources.size;
    await act(() =>
      app.getState().setSetting('keyboard.bindings', { 'tab.new': ['Ctrl+Shift+D'] }),
    );
    await until(() => expect(builds()).toBe(2));
    expect(shell.find('tab.new')!.accelerator).toBe('Ctrl+Shift+D');
    expect(shell.find('pane.splitRight')!.accelerator).toBeUndefined();
    await until(() => expect(shell.resources.size).toBe(first));
  });

  test('recording a shortcut rebuilds without accelerators, and with them afterwards', async () => {
    const { pause, builds } = await mount();
    act(() => pause.getState().setPaused(true));
    await until(() => expect(builds()).toBe(2));
    expect(shell.find('tab.new')!.accelerator).toBeUndefined();
    act(() => pause.getState().setPaused(false));
    await until(() => expect(builds()).toBe(3));
    expect(shell.find('tab.new')!.accelerator).toBe('Ctrl+Shift+T');
  });

  test('changes in quick succession leave only the latest menu, texts in the new language', async () => {
    const { relocale, builds } = await mount();
    const first = shell.resources.size;
    relocale('en-XA');
    relocale('ar-XB');
    relocale('en-XA');
    await until(() => expect(builds()).toBeGreaterThanOrEqual(2));
    await until(() => expect(shell.resources.size).toBe(first));
    const file = shell.shown()!.entries[1];
    expect(file.text).not.toBe('File');
    expect(file.text).toMatch(/^\[.+\]$/);
    expect(shell.find('tab.new')!.text).not.toBe('New tab');
  });

  test('while a new menu is built the shown one still runs its commands, and goes once replaced', async () => {
    let holding = false;
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const { app, relocale, builds } = await mount({
      hold: (cmd) => (holding && cmd === 'plugin:menu|set_as_app_menu' ? held : null),
    });
    const first = shell.resources.size;
    holding = true;
    relocale('de');
    await until(() => expect(builds()).toBe(2));
    act(() => shell.pick('settings.open'));
    expect(app.getState().settingsOpen).toBe(true);

    release();
    await until(() => expect(shell.find('tab.new')!.text).not.toBe('New tab'));
    await until(() => expect(shell.resources.size).toBe(first));
  });

  test('a failed build is logged and leaves nothing in the shell', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    shell = fakeMenuShell({ failOn: (cmd) => cmd === 'plugin:menu|set_as_app_menu' });
    render(tree(stores(), 'en'));
    await until(() =>
      expect(error).toHaveBeenCalledWith('[menu] could not build the app menu', expect.anything()),
    );
    expect(shell.resources.size).toBe(0);
  });

  test('without the native bridge no menu is built', async () => {
    const saved = window.__QUORVANE__;
    delete window.__QUORVANE__;
    try {
      shell = fakeMenuShell();
      render(tree(stores(), 'en'));
      // With the bridge, a build starts from the promise queue; without it nothing is queued.
      await act(async () => {});
      expect(shell.calls).toEqual([]);
    } finally {
      window.__QUORVANE__ = saved;
    }
  });
});
