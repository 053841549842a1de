export { createAppStore, sidebarRange } from './store';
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
