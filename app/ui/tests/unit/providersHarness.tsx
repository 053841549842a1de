// The provider tree the shell puts around every screen (the page's stores, English, workspace),
// mounted into a fresh element of the document.
import type { ReactNode } from 'react';
import type { TerminalClient } from '../../src/bridge/terminal';
import type { UiAuditRequest } from '../../src/bridge/types';
import {
  AppStoreProvider,
  createRenameStore,
  createSidebarStore,
  createTitleBarStore,
  RenameStoreProvider,
  SidebarStoreProvider,
  TitleBarStoreProvider,
  type AppStore,
  type RenameStore,
  type SidebarStore,
  type TitleBarStore,
} from '../../src/features/app-store';
import { I18nProvider } from '../../src/features/i18n';
import { createPreviewCore } from '../../src/bridge/previewCore';
import {
  ActivityStoreProvider,
  createActivityStore,
  type ActivityStore,
} from '../../src/features/activity';
import {
  createPaletteStore,
  createShortcutPauseStore,
  PaletteStoreProvider,
  ShortcutPauseProvider,
  type PaletteStore,
  type ShortcutPauseStore,
} from '../../src/features/commands';
import { createHeldStore, HeldStoreProvider, type HeldStore } from '../../src/features/dialogs';
import { createHelpStore, HelpStoreProvider, type HelpStore } from '../../src/features/help';
import {
  createViewerStore,
  ViewerStoreProvider,
  type ViewerStore,
} from '../../src/features/viewer';
import { type WorkspaceStore } from '../../src/features/workspace/store';
import { WorkspaceProvider } from '../../src/features/workspace/WorkspaceProvider';
import { memoryStorage } from '../../src/lib/storage';
import { mount } from './dom';

/** The stores beside the app and workspace stores, recording through the app store. */
export interface DomainStores {
  activity: ActivityStore;
  help: HelpStore;
  held: HeldStore;
  viewer: ViewerStore;
  palette: PaletteStore;
  titleBar: TitleBarStore;
  sidebar: SidebarStore;
  renames: RenameStore;
  shortcutPause: ShortcutPauseStore;
}

export function domainStores(app: AppStore, terminals: TerminalClient | null): DomainStores {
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
  stores: DomainStores = domainStores(app, terminals),
): HTMLElement {
  return mount(
    <AppStoreProvider store={app}>
      <DomainProviders stores={stores}>
        <I18nProvider locale="en">
          <WorkspaceProvider store={workspace} terminals={terminals}>
            {children}
          </WorkspaceProvider>
        </I18nProvider>
      </DomainProviders>
    </AppStoreProvider>,
  ).host;
}

/** The providers of `stores`, inside the app store's provider as the shell has them. */
export function DomainProviders({
  stores,
  children,
}: {
  stores: DomainStores;
  children: ReactNode;
}) {
  return (
    <ActivityStoreProvider store={stores.activity}>
      <HelpStoreProvider store={stores.help}>
        <HeldStoreProvider store={stores.held}>
          <ViewerStoreProvider store={stores.viewer}>
            <SidebarStoreProvider store={stores.sidebar}>
              <RenameStoreProvider store={stores.renames}>
                <TitleBarStoreProvider store={stores.titleBar}>
                  <PaletteStoreProvider store={stores.palette}>
                    <ShortcutPauseProvider store={stores.shortcutPause}>
                      {children}
                    </ShortcutPauseProvider>
                  </PaletteStoreProvider>
                </TitleBarStoreProvider>
              </RenameStoreProvider>
            </SidebarStoreProvider>
          </ViewerStoreProvider>
        </HeldStoreProvider>
      </HelpStoreProvider>
    </ActivityStoreProvider>
  );
}
