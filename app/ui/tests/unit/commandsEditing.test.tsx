import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, expect, test } from 'vitest';
import { createPreviewCore } from '../../src/bridge/previewCore';
import { AppStoreProvider, createAppStore } from '../../src/features/app-store';
import {
  CommandProvider,
  useShortcutEditing,
  type ShortcutEditing,
} from '../../src/features/commands';
import { I18nProvider } from '../../src/features/i18n';
import { createWorkspaceStore } from '../../src/features/workspace/store';
import { WorkspaceProvider } from '../../src/features/workspace/WorkspaceProvider';
import { memoryStorage } from '../../src/lib/storage';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

afterEach(() => {
  document.body.innerHTML = '';
});

test('editing stores through the settings, and a refusal leaves the bindings in effect', async () => {
  const core = createPreviewCore({ storage: memoryStorage() });
  let refuse = false;
  const app = createAppStore({
    core: {
      ...core,
      settingsSet: (key, value) =>
        refuse
          ? Promise.reject({ code: 'invalid-input', message: 'too long' })
          : core.settingsSet(key, value),
    },
    storage: memoryStorage(),
    reload: () => {},
    apply: () => {},
    applyName: () => {},
    watchSystem: () => () => {},
  });
  let editing: ShortcutEditing | null = null;
  function Probe() {
    editing = useShortcutEditing();
    return null;
  }
  const host = document.createElement('div');
  document.body.appendChild(host);
  act(() =>
    createRoot(host).render(
      <AppStoreProvider store={app}>
        <I18nProvider locale="en">
          <WorkspaceProvider store={createWorkspaceStore()} terminals={null}>
            <CommandProvider>
              <Probe />
            </CommandProvider>
          </WorkspaceProvider>
        </I18nProvider>
      </AppStoreProvider>,
    ),
  );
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
