import type { Pane, PaneLaunch, WorkspaceTab } from './model';
import { allPanes, shownOf, type LayoutNode } from './tree';

export const snapshotKey = 'workspace.snapshot';
export const maxScrollback = 262_144;
export const maxDepth = 16;

export interface SnapshotPane {
  launch: PaneLaunch;
  title: string | null;
  scrollback: string;
  cwd?: string;
  session?: string;
  name?: string;
}

export interface SnapshotTab {
  root: LayoutNode;
  activePane: string;
  zoomed: string | null;
  name?: string;
  panes: Record<string, SnapshotPane>;
}

export interface WorkspaceSnapshot {
  version: 1;
  savedAt: string;
  activeTab: number;
  tabs: SnapshotTab[];
}

/** The last 262,144 characters, starting on a whole line when the cut fell inside one. */
export function cutScrollback(text: string): string {
  if (text.length <= maxScrollback) return text;
  const kept = text.slice(text.length - maxScrollback);
  const nl = kept.indexOf('\n');
  return nl < 0 ? kept : kept.slice(nl + 1);
}

interface BuildState {
  tabs: WorkspaceTab[];
  panes: Record<string, Pane>;
  activeTab: string | null;
}

export function buildSnapshot(
  state: BuildState,
  serialize: (paneId: string) => string,
  now: Date,
): WorkspaceSnapshot | null {
  if (state.tabs.length === 0) return null;
  const safeSerialize = (id: string) => {
    try {
      return serialize(id) ?? '';
    } catch {
      return '';
    }
  };
  const tabs = state.tabs.map((tab): SnapshotTab => {
    const panes: Record<string, SnapshotPane> = {};
    for (const id of allPanes(tab.root)) {
      const p = state.panes[id];
      const entry: SnapshotPane = {
        launch: p?.launch ?? {},
        title: p?.title ?? null,
        scrollback: cutScrollback(p?.restored ? p.restored.scrollback : safeSerialize(id)),
      };
      const cwd = p?.cwd || p?.lastCwd;
      if (cwd) entry.cwd = cwd;
      const session = p?.sessionId ?? p?.restored?.session;
      if (session) entry.session = session;
      if (p?.name) entry.name = p.name;
      panes[id] = entry;
    }
    const out: SnapshotTab = {
      root: tab.root,
      activePane: tab.activePane,
      zoomed: tab.zoomed,
      panes,
    };
    if (tab.name) out.name = tab.name;
    return out;
  });
  return {
    version: 1,
    savedAt: now.toISOString(),
    activeTab: Math.max(
      0,
      state.tabs.findIndex((t) => t.id === state.activeTab),
    ),
    tabs,
  };
}

const isObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);
const isText = (v: unknown): v is string => typeof v === 'string';
const isTextList = (v: unknown): v is string[] => Array.isArray(v) && v.every(isText);

function validNode(node: unknown, depth: number): node is LayoutNode {
  if (!isObject(node) || depth > maxDepth) return false;
  if (node.type === 'leaf') {
    if (!isText(node.pane) || node.pane === '') return false;
    if (node.stack === undefined) return true;
    const stack = node.stack;
    return (
      isTextList(stack) &&
      stack.length >= 2 &&
      stack.every((s) => s !== '') &&
      new Set(stack).size === stack.length &&
      stack.includes(node.pane)
    );
  }
  if (node.type !== 'split' || (node.dir !== 'row' && node.dir !== 'column')) return false;
  const { children, sizes } = node;
  if (!Array.isArray(children) || children.length < 2) return false;
  if (!Array.isArray(sizes) || sizes.length !== children.length) return false;
  if (!sizes.every((s) => typeof s === 'number' && s > 0 && s <= 1)) return false;
  if (Math.abs((sizes as number[]).reduce((a, b) => a + b, 0) - 1) > 0.001) return false;
  return children.every((c) => validNode(c, depth + 1));
}

function validLaunch(v: unknown): v is PaneLaunch {
  if (!isObject(v)) return false;
  for (const key of ['shell', 'cwd', 'input'] as const) {
    if (v[key] !== undefined && !isText(v[key])) return false;
  }
  if (v.args !== undefined && !isTextList(v.args)) return false;
  if (v.env !== undefined) {
    if (!Array.isArray(v.env)) return false;
    if (!v.env.every((e) => isTextList(e) && e.length === 2)) return false;
  }
  return true;
}

/** A usable folder: absolute (POSIX, drive letter or UNC), 1 to 4,096 characters, no controls. */
export function usableFolder(v: unknown): v is string {
  if (!isText(v) || v.length < 1 || v.length > 4096) return false;
  for (let i = 0; i < v.length; i++) {
    const c = v.charCodeAt(i);
    if (c < 0x20 || c === 0x7f) return false;
  }
  return v.startsWith('/') || /^[A-Za-z]:[/\\]/.test(v) || /^\\\\[^\\]/.test(v);
}

export function usableSession(v: unknown): v is string {
  return isText(v) && /^[A-Za-z0-9_.-]{1,64}$/.test(v);
}

/** A clean snapshot from any stored value, or null when anything about it is invalid. */
export function parseSnapshot(value: unknown): WorkspaceSnapshot | null {
  if (!isObject(value) || value.version !== 1 || !Array.isArray(value.tabs)) return null;
  if (!isText(value.savedAt) || typeof value.activeTab !== 'number') return null;
  const seen = new Set<string>();
  const tabs: SnapshotTab[] = [];
  for (const raw of value.tabs) {
    if (!isObject(raw) || !validNode(raw.root, 0) || !isObject(raw.panes)) return null;
    const root = raw.root;
    const ids = allPanes(root);
    if (!isText(raw.activePane) || !ids.includes(raw.activePane)) return null;
    if (
      !('zoomed' in raw) ||
      (raw.zoomed !== null && !(isText(raw.zoomed) && ids.includes(raw.zoomed)))
    ) {
      return null;
    }
    const panes: Record<string, SnapshotPane> = {};
    for (const id of ids) {
      if (seen.has(id)) return null;
      seen.add(id);
      const p = raw.panes[id];
      if (!isObject(p) || !validLaunch(p.launch) || !isText(p.scrollback)) return null;
      if (p.title !== null && !isText(p.title)) return null;
      const entry: SnapshotPane = {
        launch: p.launch,
        title: p.title,
        scrollback: cutScrollback(p.scrollback),
      };
      if (isText(p.name)) entry.name = p.name;
      if (usableFolder(p.cwd)) entry.cwd = p.cwd;
      if (usableSession(p.session)) entry.session = p.session;
      panes[id] = entry;
    }
    const tab: SnapshotTab = {
      root,
      activePane: shownOf(root, raw.activePane)!,
      zoomed: raw.zoomed === null ? null : shownOf(root, raw.zoomed as string),
      panes,
    };
    if (isText(raw.name)) tab.name = raw.name;
    tabs.push(tab);
  }
  if (tabs.length === 0) return null;
  const activeTab = Math.min(tabs.length - 1, Math.max(0, Math.floor(value.activeTab)));
  return { version: 1, savedAt: value.savedAt, activeTab, tabs };
}

export function countPanes(snapshot: WorkspaceSnapshot): number {
  return snapshot.tabs.reduce((n, t) => n + allPanes(t.root).length, 0);
}

export interface SessionReaper {
  settle(sessionId: string): void;
  readonly done: boolean;
}

let currentReaper: SessionReaper | null = null;
let earlySettled = new Set<string>();

/** What terminal panes call once their re-attach attempt has finished, either way. */
export function settle(sessionId: string): void {
  if (currentReaper) currentReaper.settle(sessionId);
  else earlySettled.add(sessionId);
}

/**
 * Ends the previous page's sessions that no pane took back: once every restored pane has
 * settled, or after `limitMs`, whichever comes first, and exactly once.
 */
export function startSessionReaper(
  sessionIds: string[],
  reap: () => Promise<unknown>,
  limitMs = 15_000,
): SessionReaper {
  const waiting = new Set(sessionIds.filter((id) => !earlySettled.has(id)));
  earlySettled = new Set();
  let done = false;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const finish = () => {
    if (done) return;
    done = true;
    if (timer) clearTimeout(timer);
    reap().catch(() => {});
  };
  const reaper: SessionReaper = {
    settle(id) {
      if (done || !waiting.delete(id)) return;
      if (waiting.size === 0) finish();
    },
    get done() {
      return done;
    },
  };
  currentReaper = reaper;
  if (waiting.size === 0) finish();
  else timer = setTimeout(finish, limitMs);
  return reaper;
}

/** Clears the page-wide reaper state; for tests. */
export function resetReaperForTests(): void {
  currentReaper = null;
  earlySettled = new Set();
}
