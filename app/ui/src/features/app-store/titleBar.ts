import { createStore, type StoreApi } from 'zustand/vanilla';
import type { UiAuditRequest } from '../../bridge/types';
import { createStoreContext } from '../../lib/storeContext';
import { browserStorage, type KeyValueStorage } from '../../lib/storage';
import { prefKeys, readPref, writePref } from './prefs';

// Whether the title bar shows; remembered in the page's storage.

export interface TitleBarState {
  titleBarOpen: boolean;
  setTitleBarOpen(open: boolean): void;
}

export type TitleBarStore = StoreApi<TitleBarState>;

export function createTitleBarStore(options: {
  record: (request: UiAuditRequest) => unknown;
  storage?: KeyValueStorage | null;
}): TitleBarStore {
  const { record } = options;
  const storage = options.storage === undefined ? browserStorage() : options.storage;
  return createStore<TitleBarState>()((set, get) => ({
    titleBarOpen: readPref(storage, prefKeys.titleBarOpen) !== 'false',
    setTitleBarOpen(open) {
      if (open === get().titleBarOpen) return;
      set({ titleBarOpen: open });
      writePref(storage, prefKeys.titleBarOpen, String(open));
      void record({ action: open ? 'ui.titlebar.show' : 'ui.titlebar.hide' });
    },
  }));
}

export const {
  Provider: TitleBarStoreProvider,
  useStoreApi: useTitleBarStore,
  useSelected: useTitleBar,
} = createStoreContext<TitleBarState>('title bar');
