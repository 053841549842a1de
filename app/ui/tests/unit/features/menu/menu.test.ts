import { describe, expect, test, vi } from 'vitest';
import { createMenuInterface } from '../../../../src/bridge/menu';
import { createTranslator } from '../../../../src/features/i18n';
import {
  appMenuLayout,
  buildAppMenu,
  macOnlyItems,
  type AppMenuOptions,
  type MenuEntry,
} from '../../../../src/features/menu';
import { fakeMenuShell } from './menuFixture';

const t = createTranslator('en');

function options(over: Partial<AppMenuOptions> = {}): AppMenuOptions {
  return {
    t,
    title: (id) => `title of ${id}`,
    accelerator: (id) => (id === 'pane.splitRight' ? 'Ctrl+Shift+D' : null),
    enabled: () => true,
    run: () => {},
    paused: false,
    appName: 'Quorvane',
    ...over,
  };
}

function flatten(entries: readonly MenuEntry[]): MenuEntry[] {
  return entries.flatMap((e) => (e.kind === 'submenu' ? [e, ...flatten(e.entries)] : [e]));
}

describe('menu layout', () => {
  test.each([false, true])('separators never stand at an edge or doubled (mac %s)', (mac) => {
    const check = (entries: readonly MenuEntry[]) => {
      expect(entries[0]?.kind).not.toBe('separator');
      expect(entries.at(-1)?.kind).not.toBe('separator');
      entries.forEach((e, i) => {
        if (e.kind === 'separator') expect(entries[i + 1]?.kind).not.toBe('separator');
        if (e.kind === 'submenu') check(e.entries);
      });
    };
    for (const menu of appMenuLayout(mac)) check(menu.entries);
  });

  test('the macOS-only items are left out here and kept on macOS', () => {
    const natives = (mac: boolean) =>
      appMenuLayout(mac).flatMap((m) =>
        flatten(m.entries).flatMap((e) => (e.kind === 'native' ? [e.item] : [])),
      );
    expect(natives(false)).toEqual([
      'About',
      'Undo',
      'Redo',
      'Cut',
      'Copy',
      'Paste',
      'SelectAll',
      'Fullscreen',
      'Minimize',
      'Maximize',
    ]);
    expect(natives(true).filter((i) => macOnlyItems.has(i))).toEqual([
      'Services',
      'Hide',
      'HideOthers',
      'ShowAll',
      'BringAllToFront',
    ]);
    expect(appMenuLayout(false).map((m) => t(m.label))).toEqual([
      'Quorvane',
      'File',
      'Edit',
      'View',
      'Window',
    ]);
  });
});

describe('buildAppMenu', () => {
  test('builds translated menus, items with accelerators and sets the menu; a pick runs', async () => {
    const shell = fakeMenuShell();
    const run = vi.fn();
    await buildAppMenu(
      createMenuInterface(shell.transport),
      appMenuLayout(false),
      options({ run }),
    );

    const root = shell.shown()!;
    expect(root.kind).toBe('Menu');
    expect(root.entries.map((e) => e.text)).toEqual(['Quorvane', 'File', 'Edit', 'View', 'Window']);
    const [appMenu, , edit] = root.entries;
    expect(appMenu.entries[0]).toMatchObject({
      item: 'About',
      text: 'About Quorvane',
      name: 'Quorvane',
    });
    expect(edit.entries.map((e) => e.item ?? e.id)).toEqual([
      'Undo',
      'Redo',
      'Separator',
      'Cut',
      'Copy',
      'Paste',
      'SelectAll',
      'Separator',
      'find.open',
    ]);
    // The editing items take no accelerator: those keys belong to the shell in a terminal.
    expect(edit.entries.every((e) => e.accelerator === undefined)).toBe(true);
    expect(shell.find('pane.splitRight')).toMatchObject({
      text: 'title of pane.splitRight',
      accelerator: 'Ctrl+Shift+D',
      enabled: true,
    });
    expect(shell.find('tab.goto.9')).toBeDefined();

    shell.pick('pane.splitRight');
    expect(run).toHaveBeenCalledWith('pane.splitRight');
  });

  test('paused: no item gets an accelerator', async () => {
    const shell = fakeMenuShell();
    await buildAppMenu(
      createMenuInterface(shell.transport),
      appMenuLayout(false),
      options({ paused: true, accelerator: () => 'Ctrl+Shift+D' }),
    );
    expect(shell.find('pane.splitRight')!.accelerator).toBeUndefined();
  });

  test('refresh sends only the enabled states that changed, all at once', async () => {
    const shell = fakeMenuShell();
    const disabled = new Set<string>();
    const built = await buildAppMenu(
      createMenuInterface(shell.transport),
      appMenuLayout(false),
      options({ enabled: (id) => !disabled.has(id) }),
    );
    const count = () => shell.calls.filter((c) => c === 'plugin:menu|set_enabled').length;
    await built.refresh();
    expect(count()).toBe(0);
    disabled.add('tab.close').add('pane.close');
    await built.refresh();
    expect(count()).toBe(2);
    expect(shell.find('tab.close')!.enabled).toBe(false);
    await built.refresh();
    expect(count()).toBe(2);
    disabled.delete('tab.close');
    await built.refresh();
    expect(shell.find('tab.close')!.enabled).toBe(true);
    expect(count()).toBe(3);
  });

  test('close releases every object and channel the build made', async () => {
    const shell = fakeMenuShell();
    const built = await buildAppMenu(
      createMenuInterface(shell.transport),
      appMenuLayout(false),
      options(),
    );
    expect(shell.resources.size).toBeGreaterThan(80);
    await built.close();
    expect(shell.resources.size).toBe(0);
    expect(shell.channels.size).toBe(0);
  });

  test.each([
    [
      'an item',
      (_cmd: string, args: { options?: { id?: string } }) => args.options?.id === 'tab.goto.4',
    ],
    ['setting the menu', (cmd: string) => cmd === 'plugin:menu|set_as_app_menu'],
  ])('a failure at %s leaves nothing behind and is passed on', async (_what, failOn) => {
    const shell = fakeMenuShell({ failOn });
    await expect(
      buildAppMenu(createMenuInterface(shell.transport), appMenuLayout(false), options()),
    ).rejects.toMatch(/refused/);
    expect(shell.resources.size).toBe(0);
    expect(shell.channels.size).toBe(0);
  });
});
