export * from './shortcuts';
export * from './table';
export * from './bindings';
export { executeCommand, isCommandEnabled } from './run';
export type { CommandContext, CommandStores } from './run';
export { createDispatcher, duplicateWindowMs } from './dispatcher';
export type { Clock, CommandSource, Dispatch } from './dispatcher';
export {
  CommandProvider,
  ShortcutListener,
  useCommandContext,
  useCommandList,
  useCommandStores,
  useDispatch,
  useResolvedBindings,
  useShortcutEditing,
  useShortcutListener,
  useShortcutText,
} from './CommandProvider';
export type { CommandTiles, ShortcutEditing, TileCommandSource } from './CommandProvider';
export type { TilePlatform } from './tilePlatform';
export { InertTilePlatform } from './tilePlatform';
export {
  createShortcutPauseStore,
  ShortcutPauseProvider,
  useShortcutPause,
  useShortcutPauseStore,
} from './pause';
export type { ShortcutPauseState, ShortcutPauseStore } from './pause';
export { createPaletteStore, PaletteStoreProvider, usePalette, usePaletteStore } from './palette';
export type { PaletteState, PaletteStore } from './palette';
