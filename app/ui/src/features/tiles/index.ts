export { ConsentSheet } from './ConsentSheet';
export { inertPanelHost, panelHostOf, TileHostProvider, useTileHost } from './host';
export type { TilesPanelHost } from './host';
export { createPointerTracker, dragIntervalMs, dragThreshold } from './overlayPointer';
export { checkItem, emptyLayout, OverlayManager, overlayLimits } from './overlays';
export type {
  OverlayItem,
  OverlayLayout,
  OverlayPointer,
  OverlayScene,
  OverlayState,
} from './overlays';
export { checkClip, pageAudioContext, SoundPlayer, soundLimits, TileSounds } from './sounds';
export type { SoundClip, SoundContext, SoundOutput } from './sounds';
export { TileOverlayLayer } from './TileOverlayLayer';
export { TileSettingControl, tileSettingId } from './TileSettingControl';
export { TilesPanel } from './TilesPanel';
export { TileSoundBinding } from './TileSoundBinding';
export { TileManager, tileCrashPolicy } from './TileManager';
export type { TileCrashPolicy, TileManagerOptions } from './TileManager';
export {
  createTileBroker,
  curtainLook,
  isPlainJson,
  LockNotSetUpError,
  NotSupportedError,
  PermissionDeniedError,
  RateLimitError,
} from './broker';
export type { ProtectionOwner, TileHostServices } from './broker';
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
export type { TileNotify, TileOverlayService, TileSoundService } from './services';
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
export { TileCurtain } from './TileCurtain';
export type { CurtainHost, LockScreenSlot, LockScreenSlotProps } from './TileCurtain';
export { TileNotices } from './TileNotices';
export type { NoticesHost } from './TileNotices';
export { TileLayers } from './TileLayers';
export type { TileLayersHost } from './TileLayers';
