import { createStore, type StoreApi } from 'zustand/vanilla';
import type { UiAuditRequest } from '../../bridge/types';
import { createStoreContext } from '../../lib/storeContext';
import { browserStorage, type KeyValueStorage } from '../../lib/storage';
import { clampWidth, prefKeys, readPref, readWidth, writePref } from './prefs';

// The sidebar: shown or not and its width (both remembered), the groups folded and a focus asked
// for by a command.

export interface SidebarState {
  sidebarOpen: boolean;
  sidebarWidth: number;
  sidebarFocusPending: boolean;
  sidebarCollapsed: string[];
  setSidebarOpen(open: boolean): void;
  setSidebarWidth(width: number): void;
  focusSidebar(): void;
  sidebarFocused(): void;
  setSidebarGroupCollapsed(tabId: string, collapsed: boolean): void;
}

export type SidebarStore = StoreApi<SidebarState>;

/** The sidebar's least, largest and first width. */
export const sidebarRange = [180, 480, 240] as const;

export function createSidebarStore(options: {
  record: (request: UiAuditRequest) => unknown;
  storage?: KeyValueStorage | null;
}): SidebarStore {
  const { record } = options;
  const storage = options.storage === undefined ? browserStorage() : options.storage;
  return createStore<SidebarState>()((set, get) => ({
    sidebarOpen: readPref(storage, prefKeys.sidebarOpen) !== 'false',
    sidebarWidth: readWidth(storage, prefKeys.sidebarWidth, ...sidebarRange),
    sidebarFocusPending: false,
    sidebarCollapsed: [],
    setSidebarOpen(open) {
      if (open === get().sidebarOpen) return;
      set({ sidebarOpen: open });
      writePref(storage, prefKeys.sidebarOpen, String(open));
      void record({ action: open ? 'ui.sidebar.open' : 'ui.sidebar.close' });
    },
    setSidebarWidth(width) {
      const next = clampWidth(width, ...sidebarRange);
      if (next === get().sidebarWidth) return;
      set({ sidebarWidth: next });
      writePref(storage, prefKeys.sidebarWidth, String(next));
    },
    focusSidebar() {
      set({ sidebarFocusPending: true });
      get().setSidebarOpen(true);
    },
    sidebarFocused: () => set({ sidebarFocusPending: false }),
    setSidebarGroupCollapsed(tabId, collapsed) {
      const list = get().sidebarCollapsed;
      if (list.includes(tabId) === collapsed) return;
      set({ sidebarCollapsed: collapsed ? [...list, tabId] : list.filter((id) => id !== tabId) });
      void record({
        action: collapsed ? 'ui.sidebar.group.collapse' : 'ui.sidebar.group.expand',
        targetType: 'tab',
        targetId: tabId,
      });
    },
  }));
}

export const {
  Provider: SidebarStoreProvider,
  useStoreApi: useSidebarStore,
  useSelected: useSidebar,
} = createStoreContext<SidebarState>('sidebar');
