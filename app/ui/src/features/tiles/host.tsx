// The tile host as the tiles panel sees it, handed down from the shell.
import { createContext, useContext, type ReactNode } from 'react';
import type { SettingValue } from './registrations';
import { createTilesStore, type TilesStore } from './store';

/** What the tiles panel reads and calls of the tile manager. */
export interface TilesPanelHost {
  store: TilesStore;
  openFolder(): Promise<unknown>;
  reload(): Promise<void>;
  emit(event: string, payload?: unknown): void;
  setEnabled(id: string, on: boolean): Promise<void>;
  approve(id: string): Promise<void>;
  remove(id: string): Promise<void>;
  restore(id: string): Promise<void>;
  endTrial(id: string): Promise<void>;
  setSetting(id: string, key: string, value: SettingValue): unknown;
}

const panelMethods = [
  'openFolder',
  'reload',
  'emit',
  'setEnabled',
  'approve',
  'remove',
  'restore',
  'endTrial',
  'setSetting',
] as const;

/** The platform as a panel host when it is one (the tile manager), else null. */
export function panelHostOf(platform: object): TilesPanelHost | null {
  const p = platform as Record<string, unknown>;
  if (typeof p.store !== 'object' || p.store === null) return null;
  return panelMethods.every((m) => typeof p[m] === 'function')
    ? (platform as TilesPanelHost)
    : null;
}

const nothing = async () => {};
const loadedEmpty = createTilesStore();
loadedEmpty.setState({ loaded: true });

/** A host without tiles: loaded at once, every action without effect. */
export const inertPanelHost: TilesPanelHost = {
  store: loadedEmpty,
  openFolder: nothing,
  reload: nothing,
  emit: () => {},
  setEnabled: nothing,
  approve: nothing,
  remove: nothing,
  restore: nothing,
  endTrial: nothing,
  setSetting: () => {},
};

const TileHostContext = createContext<TilesPanelHost>(inertPanelHost);

export function TileHostProvider({
  host,
  children,
}: {
  host: TilesPanelHost | null;
  children: ReactNode;
}) {
  return (
    <TileHostContext.Provider value={host ?? inertPanelHost}>{children}</TileHostContext.Provider>
  );
}

export const useTileHost = () => useContext(TileHostContext);
