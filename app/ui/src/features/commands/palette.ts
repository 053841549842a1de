import { createStore, type StoreApi } from 'zustand/vanilla';
import type { UiAuditRequest } from '../../bridge/types';
import { createStoreContext } from '../../lib/storeContext';

// Whether the command palette is open; the dispatcher closes it before most commands run.

export interface PaletteState {
  paletteOpen: boolean;
  setPaletteOpen(open: boolean): void;
}

export type PaletteStore = StoreApi<PaletteState>;

export function createPaletteStore(options: {
  record: (request: UiAuditRequest) => unknown;
}): PaletteStore {
  const { record } = options;
  return createStore<PaletteState>()((set, get) => ({
    paletteOpen: false,
    setPaletteOpen(open) {
      if (open === get().paletteOpen) return;
      set({ paletteOpen: open });
      if (open) void record({ action: 'ui.palette.open' });
    },
  }));
}

export const {
  Provider: PaletteStoreProvider,
  useStoreApi: usePaletteStore,
  useSelected: usePalette,
} = createStoreContext<PaletteState>('palette');
