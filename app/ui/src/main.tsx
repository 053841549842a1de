import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { AppShell, askStartup } from './app/AppShell';
import type { PageStores } from './app/StoreProviders';
import { CrashScreen } from './app/CrashScreen';
import { chooseTiles, installedFonts, nativeClients, type LocalTile } from './bridge';
import { createPreviewLock } from './bridge/others';
import type { UiAuditRequest } from './bridge/types';
import { createPreviewCore } from './bridge/previewCore';
import { createPreviewFolds } from './bridge/previewFolds';
import { createPreviewShell } from './bridge/previewShell';
import {
  createAppStore,
  createRenameStore,
  createSidebarStore,
  createTitleBarStore,
} from './features/app-store';
import { applyInstalledFonts } from './features/theme';
import { LockScreen } from './features/lock';
import type { FoldTileHost } from './features/folds';
import { TerminalPane } from './features/terminal';
import {
  bundledTiles,
  OverlayManager,
  pageAudioContext,
  spawnTileWorker,
  TileLayers,
  TileManager,
  type LockScreenSlotProps,
  TileSounds,
  type TileTimeouts,
} from './features/tiles';
import { createActivityStore } from './features/activity';
import { createPaletteStore, createShortcutPauseStore } from './features/commands';
import { createHeldStore } from './features/dialogs';
import { createHelpStore } from './features/help';
import { createViewerStore } from './features/viewer';
import { createWorkspaceStore } from './features/workspace';
import { createTranslator, isKnownLocale, loadCatalog, localeInfo } from './features/i18n';
import { browserStorage } from './lib/storage';
import './styles/index.css';

// Before anything is laid out: a family the system lacks costs a font look-up for every size and
// weight the first layout uses.
applyInstalledFonts(installedFonts());

const native = nativeClients();
const core = native?.core ?? createPreviewCore({ storage: browserStorage() });

// The `locale` setting holds only real languages; "?pseudo=en-XA" or "?pseudo=ar-XB" shows a
// pseudo-locale for checking layouts and untranslated text.
const requested = new URLSearchParams(window.location.search).get('pseudo');
const pseudoLocale = isKnownLocale(requested) && localeInfo(requested)?.pseudo ? requested : null;

const store = createAppStore({
  core,
  languages: navigator.languages ?? [navigator.language],
  pseudoLocale,
});
const workspace = createWorkspaceStore({
  record: (request) => void store.getState().record(request),
});
// In the browser preview, fixture tile folders (and shorter time limits) may be placed on the page
// before it loads, as the browser tests do; the desktop window reads the real tiles folder.
const previewTiles = native
  ? undefined
  : ((window as unknown as Record<string, unknown>).__quorvanePreviewTiles as
      { folders?: LocalTile[]; timeouts?: Partial<TileTimeouts> } | undefined);
const lock = native?.lock ?? createPreviewLock();
const record = (request: UiAuditRequest) => store.getState().record(request);
const overlays = new OverlayManager(record, (tile, event, payload) =>
  tiles.sendTo(tile, event, payload),
);
// Without a working audio context the host has no sound service at all.
const sounds = pageAudioContext() ? new TileSounds(record) : null;
const tiles = new TileManager({
  client: chooseTiles(previewTiles?.folders),
  lock,
  spawn: spawnTileWorker,
  bundled: bundledTiles(),
  locale: () => store.getState().locale,
  audit: record,
  overlays,
  sounds,
  timeouts: previewTiles?.timeouts,
});
// The locked curtain's content: the lock screen, recording through the app store.
function TileLockScreen(props: LockScreenSlotProps) {
  return <LockScreen {...props} record={(request) => void record(request)} />;
}
const foldTiles: FoldTileHost = {
  tryTile: (files) => tiles.tryTile(files),
  endTrial: (id) => tiles.endTrial(id),
  reload: () => tiles.reload(),
  emit: (event, payload) => tiles.emit(event, payload),
  isTrial: (id) => tiles.store.getState().tiles.some((c) => c.id === id && c.source === 'trial'),
};
// The page itself never scrolls; focusing a far element must not shift the whole window.
window.scrollTo(0, 0);
window.addEventListener(
  'scroll',
  () => {
    if (window.scrollX !== 0 || window.scrollY !== 0) window.scrollTo(0, 0);
  },
  { passive: true },
);

/** The first render waits this long at most for the start-up's answers. */
const startupAnswersWaitMs = 250;

// Asked for at once: the first render waits for the settings with the start-up's other answers,
// and the shell's start-up shares this call.
void store.getState().init();

// The first screen is drawn in its language: a locale other than English loads its catalog first.
void loadCatalog(store.getState().locale).then(async () => {
  const startT = createTranslator(store.getState().locale);
  const folds = native?.folds ?? createPreviewFolds();
  const terminals =
    native?.terminals ?? createPreviewShell({ banner: startT('terminal-preview-banner') });
  // With the start-up's answers in before the first render, the first frame holds the restored
  // panes and their shells start before it is painted; a core slow to answer only delays that.
  const startup = askStartup(store, terminals, lock, true);
  startup.answered = await Promise.race([
    Promise.all([store.getState().init(), startup.locked, startup.begun, startup.saved]).then(
      ([, locked, , saved]) => ({ locked, saved }),
      () => undefined,
    ),
    new Promise<undefined>((resolve) => setTimeout(resolve, startupAnswersWaitMs)),
  ]);
  const sidebar = createSidebarStore({ record });
  const stores: PageStores = {
    activity: createActivityStore({
      client: core,
      record,
      watchAudit: (watcher) => store.getState().watchAudit(watcher),
    }),
    help: createHelpStore({ record }),
    held: createHeldStore(),
    viewer: createViewerStore({ documents: terminals, record }),
    sidebar,
    renames: createRenameStore({ showSidebar: () => sidebar.getState().setSidebarOpen(true) }),
    titleBar: createTitleBarStore({ record }),
    palette: createPaletteStore({ record }),
    shortcutPause: createShortcutPauseStore(),
  };

  // In the browser preview the stores are reachable from the console and the browser tests; the
  // desktop window never exposes them.
  if (!native) {
    (window as unknown as Record<string, unknown>).__quorvanePreview = {
      app: store,
      activity: stores.activity,
      viewer: stores.viewer,
      /** The stores besides the workspace's, for tests that read the page's state as one. */
      stores: [store, ...Object.values(stores)],
      workspace,
      folds,
      tiles,
    };
  }

  // Rendered at once, effects and all: the restore in the start-up's layout effect reaches the
  // workspace's subscribers, and its panes mount and start their shells before the first paint.
  const root = createRoot(document.getElementById('root')!);
  flushSync(() =>
    root.render(
      <StrictMode>
        <CrashScreen
          t={startT}
          onError={(message, details) =>
            void store.getState().record({
              action: 'ui.app.crash',
              outcome: 'error',
              details: { message, details },
            })
          }
        >
          <AppShell
            store={store}
            stores={stores}
            workspace={workspace}
            terminals={terminals}
            memoryTools={native?.memoryTools ?? null}
            folds={folds}
            lock={lock}
            tiles={tiles}
            overlays={overlays}
            sounds={sounds}
            tileLayers={<TileLayers host={tiles} lockScreen={TileLockScreen} />}
            foldTiles={foldTiles}
            PaneView={TerminalPane}
            openFirstTab
            startup={startup}
          />
        </CrashScreen>
      </StrictMode>,
    ),
  );
});
