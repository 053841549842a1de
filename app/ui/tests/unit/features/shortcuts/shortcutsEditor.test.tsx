import { act } from 'react';
import { describe, expect, test, vi } from 'vitest';
import type { Json } from '../../../../src/bridge/types';
import {
  button,
  click,
  mountSheet,
  plain,
  press,
  typeInto,
} from '../settings/settingsSheet.harness';

// jsdom names no Mac, so the "other" defaults apply: tab.new has Ctrl+Shift+T.
async function mount(bindings: Json = {}) {
  const { app, host, stores } = mountSheet();
  await act(async () => {
    if (Object.keys(bindings as object).length > 0) {
      await app.getState().setSetting('keyboard.bindings', bindings);
    }
    app.getState().setSettingsOpen(true, 'keyboard');
  });
  const row = (id: string) => host.querySelector<HTMLElement>(`[data-command="${id}"]`)!;
  const chords = (id: string) =>
    [...row(id).querySelectorAll<HTMLElement>('.keys-editor__chord')].map((c) => c.dataset.chord);
  const stored = () => app.getState().settings.values['keyboard.bindings'];
  const record = (id: string) => click(row(id).querySelector('.keys-editor__add'));
  const confirmText = () => plain(host.querySelector('[role=alertdialog] p')?.textContent) || null;
  const paused = () => stores.shortcutPause.getState().paused;
  return { app, host, row, chords, stored, record, confirmText, paused };
}

const ctrlC = { code: 'KeyC', key: 'c', ctrlKey: true };
const ctrlShiftT = { code: 'KeyT', key: 'T', ctrlKey: true, shiftKey: true };

describe('recording a shortcut', () => {
  test('Ctrl+C asks with the shell warning first; confirming stores it', async () => {
    const { paused, record, confirmText, host, stored, chords } = await mount();
    await record('tab.rename');
    expect(paused()).toBe(true);
    expect(plain(host.querySelector('[aria-pressed=true]')?.textContent)).toBe(
      'Press keys… (Esc cancels)',
    );
    await press(ctrlC);
    expect(paused()).toBe(false);
    expect(confirmText()).toBe(
      'Ctrl+C normally goes to the shell or the running program. Assigning it here takes it away from them.',
    );
    expect(stored()).toEqual({});
    await click(button(host, 'Assign anyway'));
    expect(stored()).toEqual({ 'tab.rename': ['Ctrl+C'] });
    expect(chords('tab.rename')).toEqual(['Ctrl+C']);
    expect(host.querySelector('[role=alertdialog]')).toBeNull();
  });

  test("another command's shortcut names its owner; confirming moves it there", async () => {
    const { record, confirmText, host, stored, chords, row } = await mount();
    await record('pane.rename');
    await press(ctrlShiftT);
    expect(confirmText()).toBe(
      'Ctrl+Shift+T is used by “New tab”. Assigning it here removes it there.',
    );
    await click(button(host, 'Cancel'));
    expect(stored()).toEqual({});
    await record('pane.rename');
    await press(ctrlShiftT);
    await click(button(host, 'Assign anyway'));
    expect(stored()).toEqual({ 'pane.rename': ['Ctrl+Shift+T'], 'tab.new': [] });
    expect(plain(row('tab.new').textContent)).toContain('No shortcut');
    expect(row('tab.new').hasAttribute('data-modified')).toBe(true);
    expect(chords('pane.rename')).toEqual(['Ctrl+Shift+T']);
  });

  test('a shortcut the command already has ends recording without a store', async () => {
    const { paused, app, record, confirmText, stored } = await mount();
    const set = vi.spyOn(app.getState(), 'setSetting');
    await record('tab.new');
    await press(ctrlShiftT);
    expect(confirmText()).toBeNull();
    expect(set).not.toHaveBeenCalled();
    expect(stored()).toEqual({});
    expect(paused()).toBe(false);
  });

  test.each<[string, boolean, KeyboardEventInit]>([
    ['Escape', false, { code: 'Escape', key: 'Escape' }],
    ['Shift+Escape', false, { code: 'Escape', key: 'Escape', shiftKey: true }],
    ['a plain letter', true, { code: 'KeyA', key: 'a' }],
    ['Shift alone', true, { code: 'ShiftLeft', key: 'Shift', shiftKey: true }],
  ])('%s: still recording %s, nothing stored', async (_name, still, init) => {
    const { paused, app, record, stored, host } = await mount();
    await record('tab.rename');
    await press(init);
    expect(paused()).toBe(still);
    expect(host.querySelector('.keys-editor__add[aria-pressed=true]') !== null).toBe(still);
    // The sheet stays open: recording took the Escape.
    expect(app.getState().settingsOpen).toBe(true);
    expect(stored()).toEqual({});
  });

  test('Meta+Escape is a shortcut and, owned by nobody, is assigned at once', async () => {
    const { record, stored, chords } = await mount();
    await record('tab.rename');
    await press({ code: 'Escape', key: 'Escape', metaKey: true });
    expect(stored()).toEqual({ 'tab.rename': ['Meta+Escape'] });
    expect(chords('tab.rename')).toEqual(['Meta+Escape']);
  });

  test('recording back to the defaults removes the override', async () => {
    const { record, stored, row } = await mount({ 'tab.new': [] });
    expect(row('tab.new').hasAttribute('data-modified')).toBe(true);
    await record('tab.new');
    await press(ctrlShiftT);
    expect(stored()).toEqual({});
    expect(row('tab.new').hasAttribute('data-modified')).toBe(false);
  });

  test('leaving the editor while recording resumes the shortcuts', async () => {
    const { paused, app, record } = await mount();
    await record('tab.rename');
    expect(paused()).toBe(true);
    await act(async () => app.getState().setSettingsOpen(false));
    expect(paused()).toBe(false);
  });
});

describe('editing', () => {
  test('remove, reset, conflict marks and reset all', async () => {
    const { host, row, chords, stored } = await mount({ 'tab.rename': ['Ctrl+Shift+T'] });
    expect(host.querySelectorAll('[data-chord="Ctrl+Shift+T"][data-conflict]')).toHaveLength(2);
    const reset = row('tab.rename').querySelector<HTMLElement>('.keys-editor__reset')!;
    expect(reset.title).toBe('No shortcut');
    expect(row('tab.new').querySelector<HTMLElement>('.keys-editor__reset')).toBeNull();

    await click(row('tab.next').querySelector('[aria-label^="Remove"]'));
    expect(chords('tab.next')).toEqual(['Ctrl+PageDown']);
    expect(row('tab.next').querySelector<HTMLElement>('.keys-editor__reset')!.title).toBe(
      'Ctrl+Tab, Ctrl+PageDown',
    );
    await click(row('tab.next').querySelector('.keys-editor__reset'));
    expect(chords('tab.next')).toEqual(['Ctrl+Tab', 'Ctrl+PageDown']);
    expect(stored()).toEqual({ 'tab.rename': ['Ctrl+Shift+T'] });

    await click(button(host, 'Reset all'));
    expect(stored()).toEqual({});
    expect(host.querySelectorAll('.keys-editor__row[data-modified]')).toHaveLength(0);
    expect(button(host, 'Reset all')!.disabled).toBe(true);
  });

  test('a refused store shows the answer and keeps the bindings', async () => {
    const { app, host, record, stored } = await mount();
    act(() => app.setState({ setSetting: async () => "'tab.rename': at most 4 shortcuts" }));
    await record('tab.rename');
    await press({ code: 'F5', key: 'F5' });
    expect(host.querySelector('.keys-editor__error')?.textContent).toBe(
      "'tab.rename': at most 4 shortcuts",
    );
    expect(stored()).toEqual({});
  });

  test.each<[string, string[]]>([
    ['  NEW TAB ', ['tab.new', 'pane.stackNew']],
    ['pane.zoom', ['pane.zoom']],
    ['ctrl+shift+enter', ['pane.zoom']],
    ['go to tab 3', ['tab.goto.3']],
  ])('searching %j keeps %j', async (query, ids) => {
    const { host } = await mount();
    await typeInto(host.querySelector<HTMLInputElement>('.keys-editor__search')!, query);
    const rows = [...host.querySelectorAll<HTMLElement>('.keys-editor__row')];
    expect(rows.map((r) => r.dataset.command)).toEqual(ids);
  });
});
