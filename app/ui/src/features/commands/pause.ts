import { createStore, type StoreApi } from 'zustand/vanilla';
import { createStoreContext } from '../../lib/storeContext';

// Whether the global shortcuts are paused: while a shortcut is being recorded, its keys are the
// recording's, and the menu shows no accelerators.

export interface ShortcutPauseState {
  paused: boolean;
  setPaused(paused: boolean): void;
}

export type ShortcutPauseStore = StoreApi<ShortcutPauseState>;

export function createShortcutPauseStore(): ShortcutPauseStore {
  return createStore<ShortcutPauseState>()((set) => ({
    paused: false,
    setPaused: (paused) => set({ paused }),
  }));
}

export const {
  Provider: ShortcutPauseProvider,
  useStoreApi: useShortcutPauseStore,
  useSelected: useShortcutPause,
} = createStoreContext<ShortcutPauseState>('shortcut pause');
