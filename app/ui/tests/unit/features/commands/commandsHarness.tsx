// What the command and palette tests share: an app store over the preview core, and the
// provider tree the shell gives commands (app store, English, workspace, commands).
import { type ReactNode } from 'react';
import type { CoreClient } from '../../../../src/bridge/core';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { createAppStore, type AppStore } from '../../../../src/features/app-store';
import { CommandProvider, type CommandTiles } from '../../../../src/features/commands';
import { type WorkspaceStore } from '../../../../src/features/workspace/store';
import { memoryStorage } from '../../../../src/lib/storage';
import type { PageStores } from '../../../../src/app/StoreProviders';
import { domainStores, renderInProviders } from '../../providersHarness';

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
  stores: PageStores = domainStores(app, null),
): HTMLElement {
  return renderInProviders(
    app,
    workspace,
    null,
    <CommandProvider tiles={tiles}>{children}</CommandProvider>,
    stores,
  );
}
