export { createAppStore } from './store';
export type { AppState, AppStore, AppStoreOptions } from './store';
export { AppStoreProvider, useApp, useAppStore } from './AppStoreProvider';
export { clampWidth, prefKeys, readPref, readWidth, writePref } from './prefs';
export {
  createTitleBarStore,
  TitleBarStoreProvider,
  useTitleBar,
  useTitleBarStore,
} from './titleBar';
export type { TitleBarState, TitleBarStore } from './titleBar';
export {
  createSidebarStore,
  sidebarRange,
  SidebarStoreProvider,
  useSidebar,
  useSidebarStore,
} from './sidebar';
export type { SidebarState, SidebarStore } from './sidebar';
export { createRenameStore, RenameStoreProvider, useRenames, useRenameStore } from './renames';
export type { RenameState, RenameStore } from './renames';
