import { createContext, useContext, type ReactNode } from 'react';
import { useStore } from 'zustand';
import type { StoreApi } from 'zustand/vanilla';

/** A React context for one zustand store: its provider, the store itself and a selector hook. */
export function createStoreContext<T>(name: string) {
  const Context = createContext<StoreApi<T> | null>(null);

  function Provider({ store, children }: { store: StoreApi<T>; children: ReactNode }) {
    return <Context.Provider value={store}>{children}</Context.Provider>;
  }

  /** The store itself, for reading and calling outside rendering. */
  function useStoreApi(): StoreApi<T> {
    const store = useContext(Context);
    if (!store) throw new Error(`the ${name} store is used outside its provider`);
    return store;
  }

  /** A selected slice of the state; re-renders when that slice changes. */
  function useSelected<U>(selector: (state: T) => U): U {
    return useStore(useStoreApi(), selector);
  }

  return { Provider, useStoreApi, useSelected };
}
