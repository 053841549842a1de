import { createStore, type StoreApi } from 'zustand/vanilla';
import { createStoreContext } from '../../lib/storeContext';

// Which pane (in the sidebar) or tab (in the tab bar) a command asked to rename, if any.

export interface RenameState {
  renameRequest: string | null;
  tabRenameRequest: string | null;
  /** Asks to rename a pane, showing the sidebar where its name is edited; null ends the ask. */
  requestRename(paneId: string | null): void;
  requestTabRename(tabId: string | null): void;
}

export type RenameStore = StoreApi<RenameState>;

export function createRenameStore(options: { showSidebar: () => void }): RenameStore {
  const { showSidebar } = options;
  return createStore<RenameState>()((set) => ({
    renameRequest: null,
    tabRenameRequest: null,
    requestRename(paneId) {
      if (paneId !== null) showSidebar();
      set({ renameRequest: paneId });
    },
    requestTabRename: (tabId) => set({ tabRenameRequest: tabId }),
  }));
}

export const {
  Provider: RenameStoreProvider,
  useStoreApi: useRenameStore,
  useSelected: useRenames,
} = createStoreContext<RenameState>('rename');
