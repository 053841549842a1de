// Trying what a fold made: the try tab, and building, trying or installing the fold's tile. A
// tile is built only from here, after the user confirmed the try sheet: a build runs the fold's
// own package scripts.
import { createContext, useContext } from 'react';
import type { FoldClient } from '../../bridge/others';
import type { LocalTile } from '../../bridge/types';
import type { WorkspaceStore } from '../workspace';
import type { TryPlan } from './model';

/** What trying a fold's tile needs of the tile host. */
export interface FoldTileHost {
  /** The tile's id, or null when its manifest gives none. */
  tryTile(files: LocalTile): Promise<string | null>;
  endTrial(id: string): Promise<void>;
  reload(): Promise<void>;
  emit(event: string, payload?: unknown): void;
  /** Whether the host runs this id from a fold's trial. */
  isTrial(id: string): boolean;
}

/** No tile host: nothing is ever tried or reloaded. */
export const inertFoldTileHost: FoldTileHost = {
  tryTile: async () => null,
  endTrial: async () => {},
  reload: async () => {},
  emit: () => {},
  isTrial: () => false,
};

export const FoldTileHostContext = createContext<FoldTileHost>(inertFoldTileHost);
export const useFoldTileHost = () => useContext(FoldTileHostContext);

export type TryStepKind = TryPlan['kind'] | 'tilein';

/** "tilein" for a tile already in the user's folder, else the plan's kind. */
export const tryStepKind = (plan: TryPlan): TryStepKind =>
  plan.tile !== null && plan.inYourFolder ? 'tilein' : plan.kind;

export function tryConfirmLabel(plan: TryPlan): string {
  const k = tryStepKind(plan);
  if (k === 'tile') return 'fold-try-show';
  if (k === 'tilein') return 'fold-try-install';
  return plan.command !== null ? 'fold-try-start' : 'fold-try-open';
}

export const tryTabName = (foldName: string) => `try: ${foldName}`;

/** A tab in the folder typing the planned command, or "ls" when there is none. */
export function openTryTab(
  store: WorkspaceStore,
  foldName: string,
  dir: string,
  command: string | null,
): string {
  const s = store.getState();
  const tabId = s.newTab({ cwd: dir, input: command ?? 'ls' });
  s.renameTab(tabId, tryTabName(foldName));
  return tabId;
}

interface BuildResult {
  ok: boolean;
  command: string | null;
  log: string;
}

export interface TileDeps {
  api: Pick<FoldClient, 'tryTile' | 'installTile'>;
  host: FoldTileHost;
  store: WorkspaceStore;
  t: (id: string, args?: Record<string, string | number>) => string;
  foldId: string;
  foldName: string;
  base: string;
  tile: string;
  openTiles: () => void;
  setBuilding: (tile: string | null) => void;
}

const builtOf = (answer: unknown): { dir: string; built: BuildResult } & Record<string, unknown> =>
  answer as { dir: string; built: BuildResult };

/** Builds the fold's tile where the fold's work is and runs it as a trial for this session. */
export async function tryFoldTile(d: TileDeps): Promise<string> {
  d.setBuilding(d.tile);
  try {
    const answer = builtOf(await d.api.tryTile(d.foldId));
    const files = answer.files as LocalTile | null | undefined;
    if (!answer.built.ok || !files) {
      openTryTab(d.store, d.foldName, answer.dir, answer.built.command);
      return d.t('fold-done-build-failed', { tile: d.tile });
    }
    const id = await d.host.tryTile(files);
    if (id === null) return d.t('fold-done-build-failed', { tile: d.tile });
    d.openTiles();
    return d.t('fold-done-trial', { tile: id, base: d.base });
  } finally {
    d.setBuilding(null);
  }
}

/** Builds the tile in the user's folder, installs it into the tiles folder and loads it. */
export async function installFoldTile(d: TileDeps): Promise<string> {
  d.setBuilding(d.tile);
  try {
    const answer = builtOf(await d.api.installTile(d.foldId));
    const id = typeof answer.id === 'string' ? answer.id : null;
    if (!answer.built.ok || id === null) {
      openTryTab(d.store, d.foldName, answer.dir, answer.built.command);
      return d.t('fold-done-build-failed', { tile: d.tile });
    }
    if (d.host.isTrial(id)) await d.host.endTrial(id);
    else await d.host.reload();
    d.host.emit('app.ready');
    d.openTiles();
    return d.t('fold-done-installed', { tile: id });
  } finally {
    d.setBuilding(null);
  }
}
