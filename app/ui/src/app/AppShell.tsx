import { useCallback, useLayoutEffect, type ComponentType, type ReactNode } from 'react';
import type { FoldClient, LockApi, MemoryToolsClient } from '../bridge/others';
import type { TerminalClient } from '../bridge/terminal';
import type { Json } from '../bridge/types';
import { ActivityDrawer } from '../features/activity';
import { AppStoreProvider, useApp, useSidebar, type AppStore } from '../features/app-store';
import { CommandProvider } from '../features/commands';
import { afterVisibleStarts, FileDrop } from '../features/terminal';
import { FoldApiProvider, FoldsRoot, type FoldTileHost } from '../features/folds';
import { AppMenu } from '../features/menu';
import { MemoryToolsCard } from '../features/memory-tools';
import { CloseConfirm, HeldBlocksNotice, QuitConfirm } from '../features/dialogs';
import { CommandPalette } from '../features/palette';
import { SettingsFileNotice, SettingsSheet } from '../features/settings';
import {
  panelHostOf,
  TileHostProvider,
  TileOverlayLayer,
  TilesPanel,
  TileSoundBinding,
  type OverlayManager,
  type TileSounds,
} from '../features/tiles';
import { HelpDialog } from '../features/help';
import { LockSettings } from '../features/lock';
import { I18nProvider } from '../features/i18n';
import { Sidebar } from '../features/sidebar';
import { UpdateOnboarding, UpdateStatusItem } from '../features/updates';
import { Viewer } from '../features/viewer';
import {
  activeFolder,
  defaultLaunch,
  scrollbackOf,
  useWorkspaceStore,
  WorkspaceProvider,
  loadSnapshot,
  restoreSnapshot,
  restoreWorkspace,
  startSessionReaper,
  startSnapshotSaver,
} from '../features/workspace';
import type { PaneViewProps, SnapshotSaver, WorkspaceStore } from '../features/workspace';
import { startIdleTracker } from './idle';
import { LocaleWatcher } from './LocaleWatcher';
import { ShellLayout } from './ShellLayout';
import { InertTilePlatform, type TilePlatform } from '../features/commands';
import { StoreProviders, type PageStores } from './StoreProviders';
import { WorkspaceView } from './WorkspaceView';

export interface AppShellProps {
  store: AppStore;
  stores: PageStores;
  workspace: WorkspaceStore;
  terminals?: TerminalClient | null;
  tiles?: TilePlatform;
  /** The tiles' overlay scenes and sounds; a shell without them draws and plays nothing. */
  overlays?: OverlayManager | null;
  sounds?: TileSounds | null;
  /** The tile host's curtain, notices and overlays, mounted after the shell. */
  tileLayers?: ReactNode;
  /** The memory tools' start-up news; only inside the desktop program's window. */
  memoryTools?: MemoryToolsClient | null;
  /** The folds client (native or its twin); without one the fold screens stay out. */
  folds?: FoldClient | null;
  /** The screen lock's client: the core's, or its preview twin; none where there is no lock. */
  lock?: LockApi | null;
  /** What the try sheet uses to try and install a fold's tile. */
  foldTiles?: FoldTileHost;
  openFirstTab?: boolean;
  /** The start-up's calls when they were asked for before the render (`askStartup`). */
  startup?: StartupCalls;
  /** The view inside each pane; the terminal pane once it is mounted into the grid. */
  PaneView?: ComponentType<PaneViewProps>;
}

const settingsPages = { tiles: <TilesPanel /> };

/** The viewer's open dialog starts in the folder of the pane the user works in. */
function ViewerSlot() {
  const workspace = useWorkspaceStore();
  const folder = useCallback(() => activeFolder(workspace.getState()), [workspace]);
  return <Viewer folder={folder} />;
}

function SidebarSlot() {
  const open = useSidebar((s) => s.sidebarOpen);
  return open ? <Sidebar /> : null;
}

function LocaleProvider({ children }: { children: ReactNode }) {
  const locale = useApp((s) => s.locale);
  return <I18nProvider locale={locale}>{children}</I18nProvider>;
}

/** Whether the program starts locked; not knowing counts as not locked, as the tile host does. */
async function startsLocked(lock: LockApi | null): Promise<boolean> {
  if (!lock) return false;
  try {
    const status = await lock.status();
    return (
      typeof status === 'object' &&
      status !== null &&
      (status as { locked?: unknown }).locked === true
    );
  } catch {
    return false;
  }
}

/** A tab's panes that never start (a stuck spawn) hold the tiles back no longer than this. */
const tilesWaitMs = 3000;

/** Resolves once a pane of the workspace has started its session (or failed to), or there is none. */
function firstSessionStarted(workspace: WorkspaceStore): Promise<void> {
  const started = () => {
    const panes = Object.values(workspace.getState().panes);
    return panes.length === 0 || panes.some((p) => p.status !== 'starting');
  };
  if (started()) return Promise.resolve();
  return new Promise((resolve) => {
    const finish = () => {
      off();
      clearTimeout(timer);
      resolve();
    };
    const off = workspace.subscribe(() => {
      if (started()) finish();
    });
    const timer = setTimeout(finish, tilesWaitMs);
  });
}

/** What the start-up asks the core for before it can restore the workspace. */
export interface StartupCalls {
  locked: Promise<boolean>;
  begun: Promise<unknown>;
  /** The stored workspace snapshot, when the shell opens its first tab. */
  saved?: Promise<Json>;
  /**
   * The answers, when all of them (and the settings) were in before the first render: the
   * workspace is then restored in that render's commit, and its panes start in it.
   */
  answered?: { locked: boolean; saved: Json | undefined };
}

/** The restore begun in a first commit, once per start-up (a strict mode's second mount reuses it). */
const restoresInCommit = new WeakMap<StartupCalls, Promise<number>>();

/**
 * Asks for what the start-up needs besides the settings: the page asks before its first render,
 * so that with the answers in the first frame already holds the restored panes.
 */
export function askStartup(
  store: AppStore,
  terminals: TerminalClient | null,
  lock: LockApi | null,
  openFirstTab: boolean,
): StartupCalls {
  return {
    locked: startsLocked(lock),
    begun: openFirstTab && terminals ? terminals.begin().catch(() => {}) : Promise.resolve(),
    saved: openFirstTab ? loadSnapshot(store) : undefined,
  };
}

/**
 * Brings the interface from an empty page to restored tabs: settings and theme, the workspace
 * (restore or one fresh tab), the reaper and the saver, then the tiles and the idle tracker, whose
 * loading (catalogs, dry runs in workers) need not hold up the first prompt: they start once a
 * pane's session has and the panes on the screen show their prompts (a shell that starts quickly
 * would otherwise have its prompt parsed and painted behind the tiles' loading). A program that
 * starts locked loads its tiles first, as they draw the locked curtain, so nothing of the
 * workspace shows before it. Runs once per mount; the cancelled flag keeps a sequence that
 * outlives its shell from touching the stores.
 */
function useStartup(
  store: AppStore,
  workspace: WorkspaceStore,
  terminals: TerminalClient | null,
  tiles: TilePlatform,
  lock: LockApi | null,
  openFirstTab: boolean,
  asked: StartupCalls | undefined,
) {
  // Run in the commit's own turn, before the first frame is drawn: answers that are already in
  // restore the workspace before it is painted.
  useLayoutEffect(() => {
    let cancelled = false;
    let stopIdle: (() => void) | null = null;
    let saver: SnapshotSaver | null = null;
    let unregister: (() => void) | null = null;
    const startTiles = async () => {
      try {
        await tiles.start();
      } catch (error) {
        console.error('[tiles] start failed', error);
      }
      if (cancelled) return;
      stopIdle = startIdleTracker((event, detail) => tiles.emit(event, detail));
      tiles.emit('app.ready');
    };
    const answered = asked?.answered;
    let restoring = asked && restoresInCommit.get(asked);
    if (asked && !restoring && answered && !answered.locked && openFirstTab) {
      restoring = restoreSnapshot(store, workspace, answered.saved ?? null);
      restoresInCommit.set(asked, restoring);
    }
    void (async () => {
      const {
        locked: lockedCall,
        begun,
        saved,
      } = asked ?? askStartup(store, terminals, lock, openFirstTab);
      const [, locked] = await Promise.all([store.getState().init(), lockedCall, begun, saved]);
      if (cancelled) return;
      if (locked || !openFirstTab) await startTiles();
      if (cancelled || !openFirstTab) return;
      const restored = await (restoring ?? restoreWorkspace(store, workspace, saved));
      if (cancelled) return;
      const ws = workspace.getState();
      const sessions = Object.values(ws.panes)
        .map((p) => p.restored?.session)
        .filter((s): s is string => typeof s === 'string');
      startSessionReaper(sessions, async () => terminals?.reap());
      if (restored === 0 && ws.tabs.length === 0) {
        ws.newTab(defaultLaunch(store.getState().settings.values));
      }
      const startSaver = () => {
        saver = startSnapshotSaver(store, workspace, { serialize: scrollbackOf });
      };
      startSaver();
      unregister = store.getState().setPreparation(
        async () => {
          const live = saver;
          if (!live) return;
          saver = null;
          try {
            await live.save();
          } finally {
            live.stop();
          }
        },
        // A quit or restart that did not happen leaves the program running: keep saving.
        () => {
          if (!saver && !cancelled) startSaver();
        },
      );
      if (locked) return;
      await firstSessionStarted(workspace);
      await afterVisibleStarts();
      if (!cancelled) await startTiles();
    })();
    return () => {
      cancelled = true;
      stopIdle?.();
      tiles.dispose();
      unregister?.();
      saver?.stop();
    };
  }, [store, workspace, terminals, tiles, lock, openFirstTab, asked]);
}

export function AppShell({
  store,
  stores,
  workspace,
  terminals = null,
  tiles = InertTilePlatform,
  overlays = null,
  sounds = null,
  tileLayers,
  memoryTools = null,
  folds = null,
  lock = null,
  foldTiles,
  openFirstTab = false,
  startup,
  PaneView,
}: AppShellProps) {
  useStartup(store, workspace, terminals, tiles, lock, openFirstTab, startup);
  const shell = (
    <AppStoreProvider store={store}>
      <StoreProviders stores={stores}>
        <LocaleProvider>
          <WorkspaceProvider store={workspace} terminals={terminals}>
            <CommandProvider tiles={tiles}>
              <TileHostProvider host={panelHostOf(tiles)}>
                <ShellLayout
                  before={<SidebarSlot />}
                  workspace={<WorkspaceView PaneView={PaneView} />}
                  updateItem={<UpdateStatusItem />}
                  after={
                    <>
                      <ViewerSlot />
                      <ActivityDrawer />
                      <HelpDialog />
                      {folds && <FoldsRoot tiles={foldTiles} />}
                    </>
                  }
                  overlays={
                    <>
                      <SettingsSheet
                        pages={{
                          ...settingsPages,
                          lock: <LockSettings lock={lock} />,
                        }}
                      />
                      <CommandPalette />
                      <CloseConfirm />
                      <QuitConfirm />
                      <HeldBlocksNotice />
                      <SettingsFileNotice />
                      <UpdateOnboarding />
                      {overlays && <TileOverlayLayer overlays={overlays} />}
                      {sounds && <TileSoundBinding sounds={sounds} />}
                    </>
                  }
                />
                {tileLayers}
                <LocaleWatcher tiles={tiles} />
                <FileDrop />
                <AppMenu />
                {memoryTools && <MemoryToolsCard client={memoryTools} />}
              </TileHostProvider>
            </CommandProvider>
          </WorkspaceProvider>
        </LocaleProvider>
      </StoreProviders>
    </AppStoreProvider>
  );
  return folds ? <FoldApiProvider value={folds}>{shell}</FoldApiProvider> : shell;
}
