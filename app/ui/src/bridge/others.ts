// The folds, tiles, lock, updates and memory-tools clients: one method per command, results
// passed through unchanged. Their preview twins come with their features.
import type { Transport } from './transport';
import type { Json, JsonObject, UpdateStatus } from './types';

type Call<A extends unknown[] = []> = (...args: A) => Promise<Json>;

export interface FoldClient {
  list: Call<[all: boolean]>;
  detail: Call<[key: string]>;
  repo: Call<[dir: string]>;
  prepareRepo: Call<[dir: string, includeFiles: Json]>;
  agents: Call;
  memoryProgram: Call;
  launch: Call<[key: string, member: string]>;
  setupAgent: Call<[agent: string]>;
  create: Call<[request: JsonObject]>;
  claudeTrust: Call;
  addTask: Call<[key: string, title: string, body: string, assignee: string | null]>;
  approve: Call<[key: string, task: number | null]>;
  answer: Call<[key: string, task: number, text: string]>;
  requestChanges: Call<[key: string, task: number, noteText: string]>;
  merge: Call<[key: string, task: number]>;
  bringIn: Call<[key: string]>;
  tryIt: Call<[key: string]>;
  tryTile: Call<[key: string]>;
  installTile: Call<[key: string]>;
  dropTask: Call<[key: string, task: number]>;
  completeTask: Call<[key: string, task: number]>;
  addMember: Call<[key: string, member: string]>;
  renameMember: Call<[key: string, member: string, label: string]>;
  messageSent: Call<[key: string, member: string, chars: number]>;
  removeMember: Call<[key: string, member: string]>;
  end: Call<[key: string]>;
  activity: Call<[key: string]>;
  wakeups: Call;
  markWoken: Call<[key: string, member: string, wakeKey: string, reason: string]>;
}

export function createFoldApi(t: Transport): FoldClient {
  return {
    list: (all) => t.invoke('fold_list', { all }),
    detail: (key) => t.invoke('fold_detail', { key }),
    repo: (dir) => t.invoke('fold_repo', { dir }),
    prepareRepo: (dir, includeFiles) => t.invoke('fold_prepare_repo', { dir, includeFiles }),
    agents: () => t.invoke('fold_agents'),
    memoryProgram: () => t.invoke('fold_memory_program'),
    launch: (key, member) => t.invoke('fold_launch', { key, member }),
    setupAgent: (agent) => t.invoke('fold_setup_agent', { agent }),
    create: (request) => t.invoke('fold_create', { request }),
    claudeTrust: () => t.invoke('fold_claude_trust'),
    addTask: (key, title, body, assignee) =>
      t.invoke('fold_add_task', { key, title, body, assignee }),
    approve: (key, task) => t.invoke('fold_approve', { key, task }),
    answer: (key, task, text) => t.invoke('fold_answer', { key, task, text }),
    requestChanges: (key, task, noteText) => t.invoke('fold_changes', { key, task, noteText }),
    merge: (key, task) => t.invoke('fold_merge', { key, task }),
    bringIn: (key) => t.invoke('fold_bring_in', { key }),
    tryIt: (key) => t.invoke('fold_try', { key }),
    tryTile: (key) => t.invoke('fold_try_tile', { key }),
    installTile: (key) => t.invoke('fold_install_tile', { key }),
    dropTask: (key, task) => t.invoke('fold_drop', { key, task }),
    completeTask: (key, task) => t.invoke('fold_complete', { key, task }),
    addMember: (key, member) => t.invoke('fold_add_member', { key, member }),
    renameMember: (key, member, label) => t.invoke('fold_rename_member', { key, member, label }),
    messageSent: (key, member, chars) => t.invoke('fold_message_sent', { key, member, chars }),
    removeMember: (key, member) => t.invoke('fold_remove_member', { key, member }),
    end: (key) => t.invoke('fold_end', { key }),
    activity: (key) => t.invoke('fold_activity', { key }),
    wakeups: () => t.invoke('fold_wakeups'),
    markWoken: (key, member, wakeKey, reason) =>
      t.invoke('fold_mark_woken', { key, member, wakeKey, reason }),
  };
}

export interface TileClient {
  scanLocal: Call;
  openFolder: Call;
  records: Call;
  found: Call<[id: string, version: string, source: string]>;
  setEnabled: Call<[id: string, enabled: boolean]>;
  consent: Call<[id: string, granted: string[], consentHash: string]>;
  remove: Call<[id: string]>;
  restore: Call<[id: string]>;
  storageAll: Call<[tile: string, scope: string]>;
  storageSet: Call<[tile: string, scope: string, key: string, value: Json]>;
  storageDelete: Call<[tile: string, scope: string, key: string]>;
  audit: Call<[id: string, version: string, action: string, details: JsonObject]>;
  setCaptureProtected: Call<[on: boolean]>;
}

export function createTileApi(t: Transport): TileClient {
  return {
    scanLocal: () => t.invoke('tile_local_scan'),
    openFolder: () => t.invoke('tile_open_folder'),
    records: () => t.invoke('tile_records'),
    found: (id, version, source) => t.invoke('tile_found', { id, version, source }),
    setEnabled: (id, enabled) => t.invoke('tile_set_enabled', { id, enabled }),
    consent: (id, granted, consentHash) => t.invoke('tile_consent', { id, granted, consentHash }),
    remove: (id) => t.invoke('tile_remove', { id }),
    restore: (id) => t.invoke('tile_restore', { id }),
    storageAll: (tile, scope) => t.invoke('tile_storage_all', { tile, scope }),
    storageSet: (tile, scope, key, value) =>
      t.invoke('tile_storage_set', { tile, scope, key, value }),
    storageDelete: (tile, scope, key) => t.invoke('tile_storage_delete', { tile, scope, key }),
    audit: (id, version, action, details) =>
      t.invoke('tile_audit', { id, version, action, details }),
    setCaptureProtected: (on) => t.invoke('window_set_capture_protected', { protected: on }),
  };
}

export interface LockClient {
  status: Call;
  setMethods: Call<[methods: string[]]>;
  setPasscode: Call<[passcode: string]>;
  clearPasscode: Call;
  lockNow: Call<[by: string]>;
  unlockWithPasscode: Call<[passcode: string]>;
  unlockWithSystem: Call<[method: string, reason: string]>;
}

export function createLockApi(t: Transport): LockClient {
  return {
    status: () => t.invoke('lock_status'),
    setMethods: (methods) => t.invoke('lock_set_methods', { methods }),
    setPasscode: (passcode) => t.invoke('lock_set_passcode', { passcode }),
    clearPasscode: () => t.invoke('lock_clear_passcode'),
    lockNow: (by) => t.invoke('lock_now', { by }),
    unlockWithPasscode: (passcode) => t.invoke('lock_unlock_passcode', { passcode }),
    unlockWithSystem: (method, reason) => t.invoke('lock_unlock_system', { method, reason }),
  };
}

/** The lock client under the name the lock screen and the tile host know it by. */
export type LockApi = LockClient;

export type LockMethod = 'passcode' | 'touch-id' | 'mac-password';

export interface LockStatus {
  locked: boolean;
  methods: LockMethod[];
  hasPasscode: boolean;
  canLock: boolean;
  retryInMs: number;
  touchIdAvailable: boolean;
  macPasswordAvailable: boolean;
}

export type UnlockResult = { result: 'unlocked' } | { result: 'wrong' | 'wait'; retryInMs: number };

/** The wait after `attempts` wrong passcodes in a row: none below 5, then 30 s doubling to 900 s. */
export function lockWaitMs(attempts: number): number {
  if (attempts < 5) return 0;
  return Math.min(900_000, 30_000 * 2 ** Math.min(attempts - 5, 10));
}

export interface PreviewLockOptions {
  touchIdAvailable?: boolean;
  macPasswordAvailable?: boolean;
  /** What the system dialog answers; cancelled unless told otherwise. */
  confirm?: (method: LockMethod, reason: string) => boolean;
  now?: () => number;
}

/** The lock's browser twin: its record lives in memory for the life of the page. */
export function createPreviewLock(options: PreviewLockOptions = {}): LockApi {
  const now = options.now ?? (() => Date.now());
  const touchId = options.touchIdAvailable ?? false;
  const macPassword = options.macPasswordAvailable ?? false;
  let methods: LockMethod[] = [];
  let passcode: string | null = null;
  let locked = false;
  let failed = 0;
  let retryAfter = 0;
  const refuse = (message: string) => Promise.reject({ code: 'invalid-input', message });
  const canLock = () => methods.some((m) => (m === 'passcode' ? passcode !== null : macPassword));
  const allows = (m: LockMethod) =>
    methods.includes(m) || (m === 'mac-password' && methods.includes('touch-id'));
  const unlock = () => {
    locked = false;
    failed = 0;
    retryAfter = 0;
  };
  return {
    status: async () => {
      const status: LockStatus = {
        locked,
        methods: [...methods],
        hasPasscode: passcode !== null,
        canLock: canLock(),
        retryInMs: Math.max(0, retryAfter - now()),
        touchIdAvailable: touchId,
        macPasswordAvailable: macPassword,
      };
      return status as unknown as Json;
    },
    setMethods: async (list) => {
      if (locked) return refuse('Quorvane is locked');
      methods = [...new Set(list as LockMethod[])];
      return null;
    },
    setPasscode: async (text) => {
      const chars = [...text].length;
      if (chars < 4 || chars > 128) return refuse('a passcode needs 4 to 128 characters');
      if (locked) return refuse('Quorvane is locked');
      passcode = text;
      failed = 0;
      retryAfter = 0;
      return null;
    },
    clearPasscode: async () => {
      if (locked) return refuse('Quorvane is locked');
      passcode = null;
      return null;
    },
    lockNow: async () => {
      if (!canLock()) return refuse('no unlock method is set up');
      locked = true;
      return null;
    },
    unlockWithPasscode: async (text) => {
      if (!methods.includes('passcode') || passcode === null) return refuse('no passcode is set');
      const at = now();
      let answer: UnlockResult;
      if (retryAfter > at) {
        answer = { result: 'wait', retryInMs: retryAfter - at };
      } else if (text === passcode) {
        unlock();
        answer = { result: 'unlocked' };
      } else {
        failed += 1;
        answer = { result: 'wrong', retryInMs: lockWaitMs(failed) };
        retryAfter = at + answer.retryInMs;
      }
      return answer;
    },
    unlockWithSystem: async (method, reason) => {
      const m = method as LockMethod;
      if (m === 'passcode' || !allows(m)) return refuse('not allowed');
      const available = m === 'touch-id' ? touchId : macPassword;
      if (!available) return refuse('not available');
      const confirmed = options.confirm?.(m, reason) ?? false;
      if (confirmed) unlock();
      return confirmed;
    },
  };
}

export interface UpdateClient {
  status(): Promise<UpdateStatus>;
  checkNow(): Promise<Json>;
  markHealthy(): Promise<UpdateStatus>;
}

export function createUpdateApi(t: Transport): UpdateClient {
  return {
    status: () => t.invoke('update_status'),
    checkNow: () => t.invoke('update_check_now'),
    markHealthy: () => t.invoke('update_mark_healthy'),
  };
}

/** The updater's browser twin: always idle, checking does nothing. */
export function createPreviewUpdates(): UpdateClient {
  return {
    status: async () => ({ state: 'idle' }),
    checkNow: async () => null,
    markHealthy: async () => ({ state: 'idle' }),
  };
}

export interface MemoryToolsClient {
  news: Call;
  dismiss: Call;
}

export function createMemoryToolsApi(t: Transport): MemoryToolsClient {
  return {
    news: () => t.invoke('memory_tools_news'),
    dismiss: () => t.invoke('memory_tools_dismiss'),
  };
}
