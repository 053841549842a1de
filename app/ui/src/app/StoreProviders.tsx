import type { ReactNode } from 'react';
import { ActivityStoreProvider, type ActivityStore } from '../features/activity';
import {
  RenameStoreProvider,
  SidebarStoreProvider,
  TitleBarStoreProvider,
  type RenameStore,
  type SidebarStore,
  type TitleBarStore,
} from '../features/app-store';
import {
  PaletteStoreProvider,
  ShortcutPauseProvider,
  type PaletteStore,
  type ShortcutPauseStore,
} from '../features/commands';
import { HeldStoreProvider, type HeldStore } from '../features/dialogs';
import { HelpStoreProvider, type HelpStore } from '../features/help';
import { ViewerStoreProvider, type ViewerStore } from '../features/viewer';

/** The page's stores besides the app and workspace stores, each recording through the app store. */
export interface PageStores {
  activity: ActivityStore;
  help: HelpStore;
  held: HeldStore;
  viewer: ViewerStore;
  sidebar: SidebarStore;
  renames: RenameStore;
  titleBar: TitleBarStore;
  palette: PaletteStore;
  shortcutPause: ShortcutPauseStore;
}

/** The providers of `stores`, inside the app store's provider. */
export function StoreProviders({ stores, children }: { stores: PageStores; children: ReactNode }) {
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
