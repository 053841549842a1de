import { createStore, type StoreApi } from 'zustand/vanilla';
import type { CoreClient } from '../../bridge/core';
import type {
  AppInfo,
  ClientMode,
  Json,
  SettingsSnapshot,
  UiAuditRequest,
} from '../../bridge/types';
import { errorText } from '../../lib/errors';
import { browserStorage, type KeyValueStorage } from '../../lib/storage';
import { resolveLocale } from '../i18n';
import { SettingsRegistryCopy, type SettingsRegistry } from '../../bridge/settingsRegistry';
import {
  createThemeController,
  type ThemeControllerOptions,
  isPaletteName,
  isThemeMode,
  type PaletteName,
  type ThemeMode,
} from '../theme';
import { prefKeys, readPref, writePref } from './prefs';

export interface AppState {
  coreMode: ClientMode;
  appInfo: AppInfo | null;
  settings: SettingsSnapshot;
  themeMode: ThemeMode;
  themeName: PaletteName;
  locale: string;
  settingsOpen: boolean;
  settingsCategory: string | null;
  quitAsking: boolean;
  /** The core's settings have arrived once. */
  settingsLoaded: boolean;

  /** Paints the theme, loads the program's info and the settings; once per store, later calls share it. */
  init(): Promise<void>;
  /** Records a `ui.` audit event, then runs the audit watchers; a failure is logged. */
  record(request: UiAuditRequest): Promise<void>;
  /** Runs `watcher` after every change to the audit log made through this store. */
  watchAudit(watcher: () => Promise<void>): () => void;
  setSetting(key: string, value: Json): Promise<string | null>;
  resetSetting(key: string): Promise<string | null>;
  setThemeMode(mode: ThemeMode): Promise<void>;
  setThemeName(name: PaletteName): Promise<void>;
  setLocale(code: string): Promise<void>;

  setSettingsOpen(open: boolean, category?: string): void;
  setQuitAsking(asking: boolean): void;

  requestQuit(): Promise<void>;
  confirmQuit(asked: boolean): Promise<void>;
  cancelQuit(): Promise<void>;
  confirmRestart(asked: boolean): Promise<void>;
  cancelRestart(): Promise<void>;
  reloadWindow(): Promise<void>;
  /**
   * Fills the page's one preparation step, run before a reload, restart or quit, with `undo` to
   * run when a restart or quit that was prepared for did not happen; the returned function empties
   * the slot only while it still holds this step.
   */
  setPreparation(step: () => Promise<void>, undo?: () => void): () => void;
  /** Runs the preparation step; a failure is logged with `tag` and swallowed. */
  prepare(tag: string): Promise<void>;

  loadUiState(key: string): Promise<Json>;
  saveUiState(key: string, value: Json): Promise<boolean>;
  clearUiState(key: string): Promise<void>;
}

export type AppStore = StoreApi<AppState>;

export interface AppStoreOptions extends ThemeControllerOptions {
  core: CoreClient;
  languages?: readonly string[];
  storage?: KeyValueStorage | null;
  registry?: SettingsRegistry;
  /** Reloads the page; replaceable for tests. */
  reload?: () => void;
  /**
   * A pseudo-locale to show instead of the negotiated one; the `locale` setting cannot hold
   * one, so this is how en-XA and ar-XB are switched on (see main.tsx).
   */
  pseudoLocale?: string | null;
}

function localeChoice(value: unknown): string | null {
  return typeof value === 'string' && value !== 'system' ? value : null;
}

export function createAppStore(options: AppStoreOptions): AppStore {
  const { core } = options;
  const languages = options.languages ?? [];
  const storage = options.storage === undefined ? browserStorage() : options.storage;
  const registry = options.registry ?? SettingsRegistryCopy;
  const reload = options.reload ?? (() => window.location.reload());
  const pseudo = options.pseudoLocale ?? null;
  const theme = createThemeController(options);
  let prepareStep: (() => Promise<void>) | null = null;
  let prepareUndo: (() => void) | null = null;
  let initialised: Promise<void> | null = null;
  const auditWatchers = new Set<() => Promise<void>>();
  const auditChanged = () => Promise.all([...auditWatchers].map((w) => w())).then(() => {});

  const pick = (explicit: string | null) =>
    pseudo ? resolveLocale(pseudo, languages) : resolveLocale(explicit, languages);

  const storedMode = readPref(storage, prefKeys.themeMode);
  const storedName = readPref(storage, prefKeys.themeName);
  const themeMode: ThemeMode = isThemeMode(storedMode) ? storedMode : 'system';
  const themeName: PaletteName = isPaletteName(storedName) ? storedName : 'mosaic';
  const values = registry.defaults();
  values['appearance.themeMode'] = themeMode;
  values['appearance.theme'] = themeName;

  return createStore<AppState>()((set, get) => {
    const applySnapshot = (snapshot: SettingsSnapshot) => {
      const v = snapshot.values ?? {};
      const mode: ThemeMode = isThemeMode(v['appearance.themeMode'])
        ? v['appearance.themeMode']
        : 'system';
      const name: PaletteName = isPaletteName(v['appearance.theme'])
        ? v['appearance.theme']
        : 'mosaic';
      const choice = localeChoice(v.locale);
      const before = get();
      if (mode !== before.themeMode) theme.applyMode(mode);
      set({
        settings: snapshot,
        settingsLoaded: true,
        themeMode: mode,
        themeName: name,
        locale: pick(choice),
      });
      if (mode !== before.themeMode || name !== before.themeName) theme.paint(mode, name);
      writePref(storage, prefKeys.themeMode, mode);
      writePref(storage, prefKeys.themeName, name);
      writePref(storage, prefKeys.locale, choice ?? '');
    };

    // The start-up's first step; `init` runs it once per store.
    const initialise = async () => {
      const s = get();
      theme.applyMode(s.themeMode);
      theme.paint(s.themeMode, s.themeName);
      theme.follow(() => theme.paint(get().themeMode, get().themeName));
      // Both are asked at once: the first prompt waits for the settings.
      const [info, settings] = await Promise.allSettled([
        core.appInfo().then((appInfo) => set({ appInfo })),
        core.settingsGet().then(applySnapshot),
      ]);
      if (info.status === 'rejected') console.error('[core] app_info failed', info.reason);
      if (settings.status === 'rejected') console.error('[settings] load failed', settings.reason);
      const now = get();
      await get().record({
        action: 'ui.shell.ready',
        details: {
          locale: now.locale,
          themeMode: now.themeMode,
          theme: now.themeName,
          core: now.coreMode,
        },
      });
    };

    const changeSetting = async (call: () => Promise<SettingsSnapshot>): Promise<string | null> => {
      try {
        const snapshot = await call();
        applySnapshot(snapshot);
        await auditChanged();
        return null;
      } catch (error) {
        console.error('[settings] change failed', error);
        return errorText(error);
      }
    };

    return {
      coreMode: core.mode,
      appInfo: null,
      settings: { values, modified: [], issues: [] },
      themeMode,
      themeName,
      locale: pick(readPref(storage, prefKeys.locale) || null),
      settingsOpen: false,
      settingsCategory: null,
      quitAsking: false,
      settingsLoaded: false,

      init() {
        initialised ??= initialise();
        return initialised;
      },

      async record(request) {
        try {
          await core.recordUi(request);
          await auditChanged();
        } catch (error) {
          console.error('[audit] could not record', request.action, error);
        }
      },

      watchAudit(watcher) {
        auditWatchers.add(watcher);
        return () => auditWatchers.delete(watcher);
      },

      setSetting: (key, value) => changeSetting(() => core.settingsSet(key, value)),
      resetSetting: (key) => changeSetting(() => core.settingsReset(key)),

      async setThemeMode(mode) {
        if (mode !== get().themeMode) await get().setSetting('appearance.themeMode', mode);
      },
      async setThemeName(name) {
        if (name !== get().themeName) await get().setSetting('appearance.theme', name);
      },
      async setLocale(code) {
        if (code !== get().settings.values.locale) await get().setSetting('locale', code);
      },

      setSettingsOpen(open, category) {
        if (category !== undefined) set({ settingsCategory: category });
        else if (!open) set({ settingsCategory: null });
        if (open !== get().settingsOpen) {
          set({ settingsOpen: open });
          void get().record({ action: open ? 'ui.settings.open' : 'ui.settings.close' });
        }
      },
      setQuitAsking: (asking) => set({ quitAsking: asking }),

      async requestQuit() {
        try {
          await core.quitRequest();
        } catch (error) {
          console.error('[quit] request failed', error);
        }
      },
      async confirmQuit(asked) {
        set({ quitAsking: false });
        // A confirmed quit must not lose the layout: save the workspace before the core exits.
        await get().prepare('[quit] could not prepare');
        try {
          await core.quitConfirm(asked);
        } catch (error) {
          console.error('[quit] could not quit', error);
          // The program goes on: what the preparation stopped (the workspace saver) must run again.
          prepareUndo?.();
        }
      },
      async cancelQuit() {
        set({ quitAsking: false });
        try {
          await core.quitCancel();
        } catch (error) {
          console.error('[quit] cancel failed', error);
        }
      },
      async confirmRestart(asked) {
        set({ quitAsking: false });
        await get().prepare('[restart] could not prepare');
        try {
          const answer = await core.restartConfirm(asked);
          if (answer === 'reload') reload();
        } catch (error) {
          console.error('[restart] could not restart', error);
          prepareUndo?.();
        }
      },
      async cancelRestart() {
        set({ quitAsking: false });
        await get().record({ action: 'ui.restart.cancel' });
      },
      async reloadWindow() {
        await get().record({ action: 'ui.app.reload' });
        await get().prepare('[reload] could not prepare');
        reload();
      },
      setPreparation(step, undo) {
        prepareStep = step;
        prepareUndo = undo ?? null;
        return () => {
          if (prepareStep !== step) return;
          prepareStep = null;
          prepareUndo = null;
        };
      },
      async prepare(tag) {
        if (!prepareStep) return;
        try {
          await prepareStep();
        } catch (error) {
          console.error(tag, error);
        }
      },

      async loadUiState(key) {
        try {
          return await core.uiStateGet(key);
        } catch (error) {
          console.error('[ui-state] load failed', error);
          return null;
        }
      },
      async saveUiState(key, value) {
        try {
          await core.uiStateSet(key, value);
          return true;
        } catch (error) {
          console.error('[ui-state] save failed', error);
          return false;
        }
      },
      async clearUiState(key) {
        try {
          await core.uiStateClear(key);
        } catch (error) {
          console.error('[ui-state] clear failed', error);
        }
      },
    };
  });
}
