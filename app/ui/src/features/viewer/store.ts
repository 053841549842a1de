import { createStore, type StoreApi } from 'zustand/vanilla';
import type { DocumentClient } from '../../bridge/terminal';
import type { JsonObject, UiAuditRequest } from '../../bridge/types';
import { createStoreContext } from '../../lib/storeContext';
import { browserStorage, type KeyValueStorage } from '../../lib/storage';
import { clampWidth, prefKeys, readPref, readWidth, writePref } from '../app-store';

// The document viewer beside the workspace: its tabs, the one shown, how it is shown, and its width.

export type ViewerMode = 'preview' | 'raw';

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

export interface ViewerState {
  /** Where documents are read from; none before the terminals' client exists. */
  documents: DocumentClient | null;
  viewerOpen: boolean;
  viewerWidth: number;
  viewerMode: ViewerMode;
  viewerTabs: string[];
  viewerPath: string | null;
  viewerFormat: ViewerFormat;

  record(request: UiAuditRequest): unknown;
  openDocument(path: string, via: string, details?: JsonObject): void;
  showViewerTab(path: string): void;
  closeViewerTab(path: string): void;
  setViewerOpen(open: boolean): void;
  setViewerWidth(width: number): void;
  setViewerMode(mode: ViewerMode): void;
  setViewerFormat(changes: Partial<ViewerFormat>): void;
}

export type ViewerStore = StoreApi<ViewerState>;

export interface ViewerStoreOptions {
  documents: DocumentClient | null;
  record: (request: UiAuditRequest) => unknown;
  storage?: KeyValueStorage | null;
}

/** The viewer's least, largest and first width. */
export const viewerRange = [280, 900, 420] as const;

export function createViewerStore(options: ViewerStoreOptions): ViewerStore {
  const { record } = options;
  const storage = options.storage === undefined ? browserStorage() : options.storage;
  const viewer = readViewerTabs(storage);

  return createStore<ViewerState>()((set, get) => {
    const storeViewerTabs = () => {
      const { viewerTabs, viewerPath } = get();
      writePref(storage, prefKeys.viewerTabs, JSON.stringify(viewerTabs));
      writePref(storage, prefKeys.viewerPath, viewerPath ?? '');
    };

    return {
      documents: options.documents,
      record,
      viewerOpen: readPref(storage, prefKeys.viewerOpen) === 'true',
      viewerWidth: readWidth(storage, prefKeys.viewerWidth, ...viewerRange),
      viewerMode: readPref(storage, prefKeys.viewerMode) === 'raw' ? 'raw' : 'preview',
      viewerTabs: viewer.tabs,
      viewerPath: viewer.path,
      viewerFormat: readViewerFormat(storage),

      openDocument(path, via, details = {}) {
        const { viewerTabs, viewerPath } = get();
        const reused = viewerTabs.includes(path);
        let tabs = viewerTabs;
        if (!reused) {
          const at = viewerPath === null ? -1 : tabs.indexOf(viewerPath);
          tabs = at < 0 ? [...tabs, path] : [...tabs.slice(0, at + 1), path, ...tabs.slice(at + 1)];
          while (tabs.length > maxViewerTabs) {
            const drop = tabs.findIndex((p) => p !== path);
            tabs = tabs.filter((_, i) => i !== drop);
          }
        }
        set({ viewerTabs: tabs, viewerPath: path, viewerOpen: true });
        storeViewerTabs();
        writePref(storage, prefKeys.viewerOpen, 'true');
        void record({
          action: 'ui.viewer.open',
          details: { ...details, via, reused, tabs: tabs.length },
        });
      },
      showViewerTab(path) {
        const { viewerTabs, viewerPath } = get();
        if (!viewerTabs.includes(path) || viewerPath === path) return;
        set({ viewerPath: path });
        storeViewerTabs();
        void record({ action: 'ui.viewer.tab.switch', details: { tabs: viewerTabs.length } });
      },
      closeViewerTab(path) {
        const { viewerTabs, viewerPath } = get();
        const at = viewerTabs.indexOf(path);
        if (at < 0) return;
        const tabs = viewerTabs.filter((p) => p !== path);
        const active = viewerPath === path ? (tabs[at] ?? tabs[at - 1] ?? null) : viewerPath;
        set({ viewerTabs: tabs, viewerPath: active });
        storeViewerTabs();
        void record({ action: 'ui.viewer.tab.close', details: { tabs: tabs.length } });
      },
      setViewerOpen(open) {
        if (open === get().viewerOpen) return;
        set({ viewerOpen: open });
        writePref(storage, prefKeys.viewerOpen, String(open));
        void record({ action: open ? 'ui.viewer.show' : 'ui.viewer.hide' });
      },
      setViewerWidth(width) {
        const next = clampWidth(width, ...viewerRange);
        if (next === get().viewerWidth) return;
        set({ viewerWidth: next });
        writePref(storage, prefKeys.viewerWidth, String(next));
      },
      setViewerMode(mode) {
        if (mode === get().viewerMode) return;
        set({ viewerMode: mode });
        writePref(storage, prefKeys.viewerMode, mode);
      },
      setViewerFormat(changes) {
        const current = get().viewerFormat;
        const next: ViewerFormat = {
          ...current,
          ...changes,
          textSize: clampTextSize(changes.textSize ?? current.textSize),
        };
        const changed = (Object.keys(next) as (keyof ViewerFormat)[]).filter(
          (k) => next[k] !== current[k],
        );
        if (changed.length === 0) return;
        set({ viewerFormat: next });
        writePref(storage, prefKeys.viewerFormat, JSON.stringify(next));
        void record({ action: 'ui.viewer.format', details: { changed } });
      },
    };
  });
}

export const {
  Provider: ViewerStoreProvider,
  useStoreApi: useViewerStore,
  useSelected: useViewer,
} = createStoreContext<ViewerState>('viewer');
