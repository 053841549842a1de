// The provider tree the shell puts around every screen (the page's stores, English, workspace),
// mounted into a fresh element of the document.
import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { StoreProviders, type PageStores } from '../../src/app/StoreProviders';
import type { TerminalClient } from '../../src/bridge/terminal';
import type { UiAuditRequest } from '../../src/bridge/types';
import {
  AppStoreProvider,
  createRenameStore,
  createSidebarStore,
  createTitleBarStore,
  type AppStore,
} from '../../src/features/app-store';
import { I18nProvider } from '../../src/features/i18n';
import { createPreviewCore } from '../../src/bridge/previewCore';
import { createActivityStore } from '../../src/features/activity';
import { createPaletteStore, createShortcutPauseStore } from '../../src/features/commands';
import { createHeldStore } from '../../src/features/dialogs';
import { createHelpStore } from '../../src/features/help';
import { createViewerStore } from '../../src/features/viewer';
import { type WorkspaceStore } from '../../src/features/workspace/store';
import { WorkspaceProvider } from '../../src/features/workspace/WorkspaceProvider';
import { memoryStorage } from '../../src/lib/storage';

/** The page's stores beside the app and workspace stores, recording through the app store. */
export function domainStores(app: AppStore, terminals: TerminalClient | null): PageStores {
  const record = (request: UiAuditRequest) => app.getState().record(request);
  const sidebar = createSidebarStore({ record, storage: memoryStorage() });
  return {
    activity: createActivityStore({
      client: createPreviewCore({ storage: memoryStorage(), download: () => {} }),
      record,
      watchAudit: (watcher) => app.getState().watchAudit(watcher),
    }),
    help: createHelpStore({ record }),
    held: createHeldStore(),
    viewer: createViewerStore({ documents: terminals, record, storage: memoryStorage() }),
    palette: createPaletteStore({ record }),
    titleBar: createTitleBarStore({ record, storage: memoryStorage() }),
    sidebar,
    renames: createRenameStore({ showSidebar: () => sidebar.getState().setSidebarOpen(true) }),
    shortcutPause: createShortcutPauseStore(),
  };
}

export function renderInProviders(
  app: AppStore,
  workspace: WorkspaceStore,
  terminals: TerminalClient | null,
  children: ReactNode,
  stores: PageStores = domainStores(app, terminals),
): HTMLElement {
  return render(
    <AppStoreProvider store={app}>
      <StoreProviders stores={stores}>
        <I18nProvider locale="en">
          <WorkspaceProvider store={workspace} terminals={terminals}>
            {children}
          </WorkspaceProvider>
        </I18nProvider>
      </StoreProviders>
    </AppStoreProvider>,
  ).container;
}
