import { readKey, writeKey, type KeyValueStorage } from '../../lib/storage';

export const prefKeys = {
  themeMode: 'quorvane.prefs.themeMode',
  themeName: 'quorvane.prefs.themeName',
  locale: 'quorvane.prefs.locale',
  sidebarOpen: 'quorvane.prefs.sidebarOpen',
  sidebarWidth: 'quorvane.prefs.sidebarWidth',
  titleBarOpen: 'quorvane.prefs.titleBarOpen',
  viewerOpen: 'quorvane.prefs.viewerOpen',
  viewerWidth: 'quorvane.prefs.viewerWidth',
  viewerMode: 'quorvane.prefs.viewerMode',
  viewerTabs: 'quorvane.prefs.viewerTabs',
  viewerPath: 'quorvane.prefs.viewerPath',
  viewerFormat: 'quorvane.prefs.viewerFormat',
} as const;

export const readPref = readKey;
export const writePref = writeKey;

/** A whole number clamped to [min, max]; `fallback` for anything not finite or zero-like. */
export function clampWidth(value: unknown, min: number, max: number, fallback: number): number {
  const n = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(n) || n === 0) return fallback;
  return Math.min(max, Math.max(min, Math.round(n)));
}

export function readWidth(
  storage: KeyValueStorage | null,
  key: string,
  min: number,
  max: number,
  fallback: number,
): number {
  const text = readPref(storage, key);
  if (text === null || text.trim() === '') return fallback;
  return clampWidth(Number(text), min, max, fallback);
}
