export { TileManager, tileCrashPolicy } from './TileManager';
export type { TileBrokerFactory, TileCrashPolicy, TileManagerOptions } from './TileManager';
export { bundledTiles } from './bundled';
export { localiseField, pickTileLocale } from './catalog';
export type { PickedCatalog, TileCatalog } from './catalog';
export {
  availablePermissions,
  consentFingerprint,
  isTileId,
  nameFromId,
  parseTileManifest,
  permissionClass,
  permissionLabel,
} from './manifest';
export type { ManifestCheck, PermissionClass, PermissionRequest, TileManifest } from './manifest';
export {
  checkRegistration,
  collectRegistrations,
  commandSlug,
  isSettingValue,
  sameRegistrations,
  tileEvents,
} from './registrations';
export type {
  CommandRegistration,
  HookRegistration,
  SettingRegistration,
  SettingValue,
  TileEvent,
  TileRegistration,
  TileRegistrations,
} from './registrations';
export { maxTileCode, packageTileScript, tileRuntimeSource } from './script';
export { closedCurtain, createTilesStore } from './store';
export type {
  TileCard,
  TileCommandEntry,
  TileCurtainState,
  TileLogEntry,
  TileOrigin,
  TileStatus,
  TilesState,
  TilesStore,
  TileToast,
} from './store';
export { dryRunTile, spawnTileWorker, TileWorkerHost, tileTimeouts } from './workerHost';
export type {
  DryRunResult,
  InvokeOutcome,
  SpawnTileWorker,
  TileInit,
  TileTimeouts,
  TileWorkerHandle,
  TileWorkerHostOptions,
} from './workerHost';
