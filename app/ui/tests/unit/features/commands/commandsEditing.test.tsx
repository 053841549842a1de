import { act } from 'react';
import { afterEach, expect, test } from 'vitest';
import { useShortcutEditing, type ShortcutEditing } from '../../../../src/features/commands';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { renderWithCommands, testAppStore } from './commandsHarness';

afterEach(() => {
  document.body.innerHTML = '';
});

test('editing stores through the settings, and a refusal leaves the bindings in effect', async () => {
  let refuse = false;
  const app = testAppStore((core) => ({
    settingsSet: (key, value) =>
      refuse
        ? Promise.reject({ code: 'invalid-input', message: 'too long' })
        : core.settingsSet(key, value),
  }));
  let editing: ShortcutEditing | null = null;
  function Probe() {
    editing = useShortcutEditing();
    return null;
  }
  renderWithCommands(app, createWorkspaceStore(), <Probe />);
  const e = () => editing!;
  expect(await act(() => e().assign('tab.close', ['Ctrl+Alt+Shift+W', 'Ctrl+Shift+W']))).toBeNull();
  expect(e().bindings).toEqual({
    'tab.close': ['Ctrl+Alt+Shift+W', 'Ctrl+Shift+W'],
    'pane.close': [],
  });
  expect(e().resolved.byChord['Ctrl+Shift+W']).toBe('tab.close');

  refuse = true;
  expect(await act(() => e().reset('pane.close'))).toBe('too long');
  expect(e().bindings['pane.close']).toEqual([]);

  refuse = false;
  expect(await act(() => e().reset('pane.close'))).toBeNull();
  expect(e().resolved.conflicts['Ctrl+Shift+W']).toEqual(['tab.close', 'pane.close']);
  expect(await act(() => e().resetAll())).toBeNull();
  expect(e().bindings).toEqual({});
});
