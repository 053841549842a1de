// The tile host's state: the cards the panel shows, the commands of tiles with a worker host,
// current tile settings, the one window curtain, notices and per-tile logs.
import { createStore, type StoreApi } from 'zustand/vanilla';
import type { PermissionRequest } from './manifest';
import type { SettingValue, TileRegistrations } from './registrations';
import type { TileLogLevel } from './workerHost';

export type TileOrigin = 'bundled' | 'local' | 'trial';
export type TileStatus = 'ready' | 'running' | 'off' | 'consent' | 'removed' | 'error';

export interface TileCard {
  id: string;
  name: string;
  version: string;
  description: string | null;
  source: TileOrigin;
  folder: string;
  status: TileStatus;
  error: string | null;
  permissions: PermissionRequest[];
  granted: string[];
  lock: TileRegistrations | null;
}

export interface TileCommandEntry {
  id: string;
  tileId: string;
  title: string;
  mac: string;
  other: string;
}

export interface TileCurtainState {
  open: boolean;
  tileId: string | null;
  message: string | null;
  plain: boolean;
  dim: number;
  locked: boolean;
}

export interface TileToast {
  id: number;
  tileId: string;
  text: string;
}

export interface TileLogEntry {
  level: TileLogLevel;
  text: string;
  at: number;
}

export interface TilesState {
  loaded: boolean;
  tiles: TileCard[];
  commands: TileCommandEntry[];
  settings: Record<string, Record<string, SettingValue>>;
  curtain: TileCurtainState;
  toasts: TileToast[];
  logs: Record<string, TileLogEntry[]>;
}

export type TilesStore = StoreApi<TilesState>;

export const closedCurtain: TileCurtainState = Object.freeze({
  open: false,
  tileId: null,
  message: null,
  plain: false,
  dim: 35,
  locked: false,
});

export const maxToasts = 3;
export const maxLogEntries = 200;

export function createTilesStore(): TilesStore {
  return createStore<TilesState>()(() => ({
    loaded: false,
    tiles: [],
    commands: [],
    settings: {},
    curtain: closedCurtain,
    toasts: [],
    logs: {},
  }));
}

const collator = new Intl.Collator(undefined, { sensitivity: 'base' });

/** Cards by name (locale-aware), then id. */
export function sortCards(cards: TileCard[]): TileCard[] {
  return [...cards].sort(
    (a, b) => collator.compare(a.name, b.name) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0),
  );
}

/** The card list with `card` in place of the one with its id and source. */
export function putCard(cards: readonly TileCard[], card: TileCard): TileCard[] {
  return sortCards([...cards.filter((c) => c.id !== card.id || c.source !== card.source), card]);
}
