// What the command and palette tests share: an app store over the preview core, and the
// provider tree the shell gives commands (app store, English, workspace, commands).
import { act, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import type { CoreClient } from '../../src/bridge/core';
import { createPreviewCore } from '../../src/bridge/previewCore';
import { AppStoreProvider, createAppStore, type AppStore } from '../../src/features/app-store';
import { CommandProvider, type CommandTiles } from '../../src/features/commands';
import { I18nProvider } from '../../src/features/i18n';
import { type WorkspaceStore } from '../../src/features/workspace/store';
import { WorkspaceProvider } from '../../src/features/workspace/WorkspaceProvider';
import { memoryStorage } from '../../src/lib/storage';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export function testAppStore(overrides: (core: CoreClient) => Partial<CoreClient> = () => ({})) {
  const core = createPreviewCore({ storage: memoryStorage(), download: () => {} });
  return createAppStore({
    core: { ...core, ...overrides(core) },
    storage: memoryStorage(),
    reload: () => {},
    apply: () => {},
    applyName: () => {},
    prefersDark: () => false,
    watchSystem: () => () => {},
  });
}

/** Renders `children` inside the providers into a fresh element of the document. */
export function renderWithCommands(
  app: AppStore,
  workspace: WorkspaceStore,
  children: ReactNode,
  tiles?: CommandTiles,
): HTMLElement {
  const host = document.createElement('div');
  document.body.appendChild(host);
  act(() =>
    createRoot(host).render(
      <AppStoreProvider store={app}>
        <I18nProvider locale="en">
          <WorkspaceProvider store={workspace} terminals={null}>
            <CommandProvider tiles={tiles}>{children}</CommandProvider>
          </WorkspaceProvider>
        </I18nProvider>
      </AppStoreProvider>,
    ),
  );
  return host;
}
