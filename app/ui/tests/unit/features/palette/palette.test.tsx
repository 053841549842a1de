import { act, fireEvent, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, test } from 'vitest';
import type { TilePlatform } from '../../../../src/features/commands/tilePlatform';
import type { UiAuditRequest } from '../../../../src/bridge/types';
import {
  ShortcutListener,
  type CommandTiles,
  type TileCommand,
} from '../../../../src/features/commands';
import { CommandPalette, recentKey } from '../../../../src/features/palette';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { renderWithCommands, testAppStore } from '../commands/commandsHarness';
import { domainStores } from '../../providersHarness';

afterEach(() => {
  document.body.innerHTML = '';
  localStorage.clear();
});

function tilesWith(commands: TileCommand[]): CommandTiles {
  const base: TilePlatform = {
    start: async () => {},
    reload: async () => {},
    emit: () => {},
    dispose: () => {},
    hasCommand: (id) => commands.some((c) => c.id === id),
    runCommand: async () => true,
    isCovered: () => false,
  };
  return { ...base, commands: () => commands, subscribeCommands: () => () => {} };
}

function mount(tiles?: CommandTiles) {
  const records: UiAuditRequest[] = [];
  const app = testAppStore((core) => ({
    recordUi: async (r) => {
      records.push(r);
      return core.recordUi(r);
    },
  }));
  const workspace = createWorkspaceStore();
  workspace.getState().newTab();
  const before = document.createElement('button');
  document.body.appendChild(before);
  const stores = domainStores(app, null);
  const { palette } = stores;
  const host = renderWithCommands(
    app,
    workspace,
    <>
      <ShortcutListener />
      <CommandPalette />
    </>,
    tiles,
    stores,
  );
  const open = () => {
    before.focus();
    act(() => palette.getState().setPaletteOpen(true));
  };
  const input = () => host.querySelector<HTMLInputElement>('.palette__input');
  const titles = () => [...host.querySelectorAll('.palette__title')].map((e) => e.textContent);
  const selected = () => host.querySelector('[aria-selected="true"] .palette__title')?.textContent;
  const type = (text: string) => fireEvent.input(input()!, { target: { value: text } });
  const press = (key: string, init: KeyboardEventInit = {}) =>
    fireEvent.keyDown(document.activeElement ?? document.body, { key, ...init });
  return {
    app,
    palette,
    workspace,
    host,
    before,
    records,
    open,
    input,
    titles,
    selected,
    type,
    press,
  };
}

describe('command palette', () => {
  test('lists enabled commands without go-to-tab, itself or split-only ones', () => {
    const p = mount();
    p.open();
    expect(document.activeElement).toBe(p.input());
    const titles = p.titles();
    expect(titles.slice(0, 2)).toEqual(['New tab', 'Close tab']);
    for (const hidden of ['Go to tab 1', 'Command palette', 'Next pane', 'Reopen closed tab']) {
      expect(titles).not.toContain(hidden);
    }
    expect(p.host.querySelector('.palette__item kbd')?.textContent).toBe('Ctrl+Shift+T');
  });

  test('arrow keys wrap, Enter runs the selection, focus returns, recent and audit follow', async () => {
    const p = mount();
    p.open();
    p.press('ArrowUp');
    expect(p.selected()).toBe(p.titles().at(-1));
    p.press('ArrowDown');
    expect(p.selected()).toBe('New tab');
    p.type('split pane d');
    expect(p.selected()).toBe('Split pane down');
    p.press('Enter');
    expect(p.palette.getState().paletteOpen).toBe(false);
    expect(document.activeElement).toBe(p.before);
    expect(p.workspace.getState().panes).toSatisfy((panes) => Object.keys(panes).length === 2);
    expect(JSON.parse(localStorage.getItem(recentKey)!)).toEqual(['pane.splitDown']);
    await waitFor(() => expect(p.records.map((r) => r.action)).toContain('ui.palette.execute'));
    expect(p.records.find((r) => r.action === 'ui.palette.execute')).toMatchObject({
      targetType: 'command',
      targetId: 'pane.splitDown',
    });
    // Reopened: the recent command leads the empty query.
    p.open();
    expect(p.titles()[0]).toBe('Split pane down');
  });

  test('no matches: Enter does nothing; Escape closes and gives focus back', () => {
    const p = mount();
    p.open();
    p.type('zzzz');
    expect(p.host.querySelector('.palette__empty')?.textContent).toBe('No matching commands');
    expect(p.input()!.hasAttribute('aria-activedescendant')).toBe(false);
    p.press('Enter');
    expect(p.palette.getState().paletteOpen).toBe(true);
    p.press('Escape');
    expect(p.palette.getState().paletteOpen).toBe(false);
    expect(document.activeElement).toBe(p.before);
  });

  test('Edit shortcuts runs keyboard.open and remembers it', () => {
    const p = mount();
    p.open();
    fireEvent.click(p.host.querySelector('.palette__foot button')!);
    expect(p.app.getState()).toMatchObject({ settingsOpen: true, settingsCategory: 'keyboard' });
    expect(JSON.parse(localStorage.getItem(recentKey)!)).toEqual(['keyboard.open']);
  });

  test('bound shortcuts: the palette shortcut closes it, others are swallowed', () => {
    const p = mount();
    p.open();
    p.press('T', { code: 'KeyT', ctrlKey: true, shiftKey: true });
    expect(p.workspace.getState().tabs).toHaveLength(1);
    expect(p.palette.getState().paletteOpen).toBe(true);
    p.press('K', { code: 'KeyK', ctrlKey: true, shiftKey: true });
    expect(p.palette.getState().paletteOpen).toBe(false);
    // Closed from outside: the focus stays where it is.
    expect(document.activeElement).not.toBe(p.before);
  });

  test('a tile command is listed under Tiles with its title and shortcut', () => {
    const p = mount(
      tilesWith([
        { id: 'demo.hello', tileId: 'demo', title: 'Say hello', mac: '', other: 'Ctrl+Alt+Y' },
      ]),
    );
    p.open();
    p.type('hello');
    const item = p.host.querySelector('.palette__item')!;
    expect(item.querySelector('.palette__category')?.textContent).toBe('Tiles');
    expect(item.querySelector('.palette__title')?.textContent).toBe('Say hello');
    expect(item.querySelector('kbd')?.textContent).toBe('Ctrl+Alt+Y');
  });
});
