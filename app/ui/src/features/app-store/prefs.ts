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

export interface ViewerFormat {
  wrap: boolean;
  lineNumbers: boolean;
  readable: boolean;
  textSize: number;
}

export const defaultViewerFormat: ViewerFormat = {
  wrap: false,
  lineNumbers: true,
  readable: true,
  textSize: 13,
};

export function clampTextSize(value: number): number {
  if (!Number.isFinite(value)) return 13;
  return Math.min(22, Math.max(10, Math.round(value)));
}

export function readViewerFormat(storage: KeyValueStorage | null): ViewerFormat {
  const text = readPref(storage, prefKeys.viewerFormat);
  let parsed: unknown = {};
  if (text !== null) {
    try {
      parsed = JSON.parse(text);
    } catch {
      return { ...defaultViewerFormat };
    }
  }
  const o = (typeof parsed === 'object' && parsed !== null ? parsed : {}) as Record<
    string,
    unknown
  >;
  const bool = (v: unknown, d: boolean) => (typeof v === 'boolean' ? v : d);
  return {
    wrap: bool(o.wrap, defaultViewerFormat.wrap),
    lineNumbers: bool(o.lineNumbers, defaultViewerFormat.lineNumbers),
    readable: bool(o.readable, defaultViewerFormat.readable),
    textSize: typeof o.textSize === 'number' ? clampTextSize(o.textSize) : 13,
  };
}

export const maxViewerTabs = 20;

export function readViewerTabs(storage: KeyValueStorage | null): {
  tabs: string[];
  path: string | null;
} {
  let tabs: string[] = [];
  const text = readPref(storage, prefKeys.viewerTabs);
  if (text !== null) {
    try {
      const parsed: unknown = JSON.parse(text);
      if (Array.isArray(parsed)) {
        tabs = parsed.filter((p): p is string => typeof p === 'string' && p !== '');
      }
    } catch {
      tabs = [];
    }
  }
  const stored = readPref(storage, prefKeys.viewerPath);
  if (tabs.length === 0 && stored) tabs = [stored];
  tabs = [...new Set(tabs)].slice(-maxViewerTabs);
  const path = stored && tabs.includes(stored) ? stored : (tabs[tabs.length - 1] ?? null);
  return { tabs, path };
}
