export { createAppStore } from './store';
export type { AppState, AppStore, AppStoreOptions, ExportStatus, ViewerMode } from './store';
export { AppStoreProvider, useApp, useAppStore } from './AppStoreProvider';
export { prefKeys, readPref, writePref } from './prefs';
export type { ViewerFormat } from './prefs';
