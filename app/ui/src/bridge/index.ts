import { createCoreApi, type CoreClient } from './core';
import {
  createFoldApi,
  createLockApi,
  createMemoryToolsApi,
  createPreviewUpdates,
  createTileApi,
  createUpdateApi,
  type FoldClient,
  type LockClient,
  type MemoryToolsClient,
  type TileClient,
  type UpdateClient,
} from './others';
import { createPreviewTiles } from './previewTiles';
import { createTerminalApi, type TerminalClient } from './terminal';
import { hasNativeBridge, nativeTransport } from './transport';
import type { LocalTile } from './types';

export interface NativeClients {
  core: CoreClient;
  terminals: TerminalClient;
  folds: FoldClient;
  tiles: TileClient;
  lock: LockClient;
  memoryTools: MemoryToolsClient;
}

/** The native clients when the window shell's bridge is on the page, else null. */
export function nativeClients(): NativeClients | null {
  if (!hasNativeBridge()) return null;
  const t = nativeTransport();
  return {
    core: createCoreApi(t),
    terminals: createTerminalApi(t),
    folds: createFoldApi(t),
    tiles: createTileApi(t),
    lock: createLockApi(t),
    memoryTools: createMemoryToolsApi(t),
  };
}

/** The tile client: native, or the browser twin answering `scanLocal` with the given folders. */
export function chooseTiles(folders: readonly LocalTile[] = []): TileClient {
  return nativeClients()?.tiles ?? createPreviewTiles({ folders });
}

/** The updater's client, chosen when its status item first shows. */
export function chooseUpdates(): UpdateClient {
  return hasNativeBridge() ? createUpdateApi(nativeTransport()) : createPreviewUpdates();
}

export * from './types';
export type { CoreClient, RestartAnswer } from './core';
export type { TerminalClient } from './terminal';
export type { FoldClient, LockClient, MemoryToolsClient, TileClient, UpdateClient } from './others';
export { createCoreApi } from './core';
export { createTerminalApi, toBytes } from './terminal';
export { createPreviewCore } from './previewCore';
export { createPreviewTiles } from './previewTiles';
export type { PreviewTilesOptions } from './previewTiles';
export { createPreviewShell } from './previewShell';
export { hasNativeBridge, installedFonts, listenCoreEvent, nativeTransport } from './transport';
