import { createStore, type StoreApi } from 'zustand/vanilla';
import { createStoreContext } from '../../lib/storeContext';

/** Commands whose blocks wait for the database to take writes again (a full disk). */
export interface HeldState {
  heldCommands: number;
  setHeldCommands(count: number): void;
}

export type HeldStore = StoreApi<HeldState>;

export function createHeldStore(): HeldStore {
  return createStore<HeldState>()((set) => ({
    heldCommands: 0,
    setHeldCommands: (count) => set({ heldCommands: count }),
  }));
}

export const {
  Provider: HeldStoreProvider,
  useStoreApi: useHeldStore,
  useSelected: useHeld,
} = createStoreContext<HeldState>('held commands');
