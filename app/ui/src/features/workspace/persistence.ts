import type { StoreApi } from 'zustand/vanilla';
import type { Json } from '../../bridge/types';
import type { AppState } from '../app-store';
import { countPanes, parseSnapshot, snapshotKey } from './snapshot';
import type { WorkspaceState } from './store';

// The workspace kept across starts: restored once at start-up, saved while it changes.

type AppStoreApi = StoreApi<AppState>;
type WorkspaceStoreApi = StoreApi<WorkspaceState>;

const restoreOn = (state: AppState) => state.settings.values['terminal.restoreSessions'] !== false;

/** Reads the stored snapshot; needs no settings, so start-up asks for it beside them. */
export function loadSnapshot(app: AppStoreApi): Promise<Json> {
  return app.getState().loadUiState(snapshotKey);
}

/**
 * The start-up restore: checks the stored snapshot (`saved`, read now unless given) and replaces
 * the workspace with it, when the settings restore sessions. Returns the number of restored
 * panes, 0 when nothing was restored.
 */
export async function restoreWorkspace(
  app: AppStoreApi,
  workspace: WorkspaceStoreApi,
  saved?: Promise<Json>,
): Promise<number> {
  if (!restoreOn(app.getState())) return 0;
  return restoreSnapshot(app, workspace, await (saved ?? loadSnapshot(app)));
}

/**
 * `restoreWorkspace` with the snapshot already read: the workspace is replaced before this
 * returns (the record of the restore follows), so a caller in a render's commit has the restored
 * panes in that same commit.
 */
export async function restoreSnapshot(
  app: AppStoreApi,
  workspace: WorkspaceStoreApi,
  saved: Json,
): Promise<number> {
  if (!restoreOn(app.getState())) return 0;
  const snapshot = parseSnapshot(saved);
  if (!snapshot) return 0;
  workspace.getState().restore(snapshot);
  const panes = countPanes(snapshot);
  await app
    .getState()
    .record({ action: 'ui.session.restore', details: { tabs: snapshot.tabs.length, panes } });
  return panes;
}

export interface SnapshotSaver {
  save(): Promise<void>;
  stop(): void;
}

export interface SaverOptions {
  serialize: (paneId: string) => string;
  debounceMs?: number;
  intervalMs?: number;
  now?: () => Date;
  target?: Window;
}

export function startSnapshotSaver(
  app: AppStoreApi,
  workspace: WorkspaceStoreApi,
  options: SaverOptions,
): SnapshotSaver {
  const debounceMs = options.debounceMs ?? 1500;
  const intervalMs = options.intervalMs ?? 15_000;
  const now = options.now ?? (() => new Date());
  const target = options.target ?? window;
  let lastSaved = '';
  let timer: ReturnType<typeof setTimeout> | null = null;
  let on = restoreOn(app.getState());

  const save = async () => {
    if (!restoreOn(app.getState())) return;
    const snapshot = workspace.getState().toSnapshot(options.serialize, now());
    if (!snapshot) {
      if (lastSaved !== '') {
        lastSaved = '';
        await app.getState().clearUiState(snapshotKey);
      }
      return;
    }
    const text = JSON.stringify({ ...snapshot, savedAt: '' });
    if (text === lastSaved) return;
    if (await app.getState().saveUiState(snapshotKey, snapshot as unknown as Json))
      lastSaved = text;
  };

  const offWorkspace = workspace.subscribe(() => {
    if (timer) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = null;
      void save();
    }, debounceMs);
  });
  const offApp = app.subscribe((state) => {
    const next = restoreOn(state);
    if (next === on) return;
    on = next;
    lastSaved = '';
    if (next) void save();
    else void app.getState().clearUiState(snapshotKey);
  });
  const interval = setInterval(() => void save(), intervalMs);
  const onUnload = () => void save();
  target.addEventListener('beforeunload', onUnload);

  return {
    save,
    stop() {
      if (timer) clearTimeout(timer);
      clearInterval(interval);
      offWorkspace();
      offApp();
      target.removeEventListener('beforeunload', onUnload);
    },
  };
}
