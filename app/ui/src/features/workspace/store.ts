import { createStore, type StoreApi } from 'zustand/vanilla';
import type { UiAuditRequest } from '../../bridge/types';
import {
  addToStack,
  allPanes,
  evenAll,
  evenSplit,
  isEven,
  leafOf,
  mapIds,
  membersOf,
  neighbour,
  nodeAt,
  placeOf,
  remove,
  resizeBy,
  setDivider,
  shownOf,
  shownPanes,
  splitAt,
  stackMembers,
  stepInStack,
  swapPlaces,
  type Direction,
  type LayoutNode,
  type LeafNode,
  type Path,
  type SplitDir,
} from './tree';
import { buildSnapshot, type WorkspaceSnapshot } from './snapshot';
import type {
  ClosedTab,
  CloseRequest,
  Pane,
  PaneActivity,
  PaneLaunch,
  PaneStatus,
  WorkspaceTab,
} from './model';

export interface WorkspaceState {
  tabs: WorkspaceTab[];
  activeTab: string | null;
  panes: Record<string, Pane>;
  closedTabs: ClosedTab[];
  closeRequest: CloseRequest | null;

  newTab(launch?: PaneLaunch): string;
  closeTab(id: string): void;
  activateTab(id: string): void;
  cycleTab(step: number): void;
  moveTab(from: number, to: number): void;
  moveActiveTab(step: number): void;
  reopenTab(): string | null;
  renameTab(id: string, name: string | null): void;
  split(dir: SplitDir, launch?: PaneLaunch): string | null;
  closePane(id: string): void;
  focusPane(id: string): void;
  focusDirection(dir: Direction): void;
  cyclePane(step: number): void;
  toggleZoom(): void;
  resize(tabId: string, path: Path, index: number, position: number): void;
  resizeActive(dir: Direction, step: number): void;
  evenOut(tabId?: string, path?: Path): void;
  swapActive(dir: Direction): void;
  newInStack(): string | null;
  stepStack(step: number): void;
  unstack(): void;
  renamePane(id: string, name: string | null): void;
  requestClose(kind: 'tab' | 'pane', id: string, confirm: boolean): void;
  resolveCloseRequest(ok: boolean): void;
  setPaneStatus(
    id: string,
    status: PaneStatus,
    exitCode?: number | null,
    sessionId?: string | null,
  ): void;
  setPaneTitle(id: string, title: string | null): void;
  setPaneActivity(id: string, patch: PaneActivity): void;
  notifyBell(id: string, seen: boolean): void;
  clearAttention(id: string): void;
  clearRestored(id: string): void;
  restore(snapshot: WorkspaceSnapshot): void;
  toSnapshot(serialize: (paneId: string) => string, now: Date): WorkspaceSnapshot | null;
}

export type WorkspaceStore = StoreApi<WorkspaceState>;

export interface WorkspaceOptions {
  record?: (request: UiAuditRequest) => void;
  newId?: () => string;
}

export const maxClosedTabs = 10;
export const maxNameLength = 80;

/** Trimmed, cut to 80 code points; empty becomes null. */
export function normaliseName(name: unknown): string | null {
  if (typeof name !== 'string') return null;
  const trimmed = [...name.trim()].slice(0, maxNameLength).join('');
  return trimmed === '' ? null : trimmed;
}

export function newPane(id: string, launch: PaneLaunch): Pane {
  return {
    id,
    launch,
    title: null,
    name: null,
    status: 'starting',
    exitCode: null,
    sessionId: null,
    restored: null,
    lastCwd: null,
    cwd: null,
    branch: null,
    running: null,
    runningSince: null,
    outputActive: false,
    foreground: null,
    attention: false,
  };
}

/** The commands that would be stopped, one text per busy pane ("" when unknown). */
export function busyList(ids: string[], panes: Record<string, Pane>): string[] {
  const out: string[] = [];
  for (const id of ids) {
    const p = panes[id];
    if (!p || p.status === 'exited' || p.status === 'failed') continue;
    if (p.running !== null) out.push(p.running);
    else if (p.foreground === 'program') {
      out.push(p.launch.env?.find(([k]) => k === 'QUORVANE_FOLD_MEMBER')?.[1] ?? '');
    }
  }
  return out;
}

function withoutInput(launch: PaneLaunch): PaneLaunch {
  const copy = { ...launch };
  delete copy.input;
  return copy;
}

/** The current folder of the active tab's active pane, once its shell has told it. */
export function activeFolder(state: Pick<WorkspaceState, 'tabs' | 'activeTab' | 'panes'>) {
  const tab = state.tabs.find((t) => t.id === state.activeTab);
  return (tab && state.panes[tab.activePane]?.cwd) || null;
}

export function createWorkspaceStore(options: WorkspaceOptions = {}): WorkspaceStore {
  const record = options.record ?? (() => {});
  const newId = options.newId ?? (() => crypto.randomUUID());

  return createStore<WorkspaceState>()((set, get) => {
    const tabOfPane = (pane: string) =>
      get().tabs.find((t) => placeOf(t.root, pane) !== null) ?? null;
    const activeTabObj = () => get().tabs.find((t) => t.id === get().activeTab) ?? null;
    const updateTab = (id: string, change: (tab: WorkspaceTab) => WorkspaceTab) =>
      set({ tabs: get().tabs.map((t) => (t.id === id ? change(t) : t)) });
    // A new pane opens where the user is: in the active pane's current folder once its shell has
    // told it, unless its launch names a folder of its own.
    const inActiveFolder = (launch: PaneLaunch): PaneLaunch => {
      const cwd = activeFolder(get());
      return launch.cwd || !cwd ? launch : { ...launch, cwd };
    };

    /** Shows a pane in its place and makes it the tab's active one; the zoom follows. */
    const showPane = (tab: WorkspaceTab, pane: string): WorkspaceTab => {
      const place = placeOf(tab.root, pane);
      if (!place) return tab;
      const leaf = nodeAt(tab.root, place) as LeafNode;
      const root = leaf.pane === pane ? tab.root : replaceShown(tab.root, place, pane);
      const zoomed =
        tab.zoomed !== null && membersOf(leaf).includes(tab.zoomed) ? pane : tab.zoomed;
      return { ...tab, root, activePane: pane, zoomed };
    };

    const closeTabNow = (id: string) => {
      const { tabs, panes, activeTab, closedTabs } = get();
      const index = tabs.findIndex((t) => t.id === id);
      if (index < 0) return;
      const tab = tabs[index];
      const ids = allPanes(tab.root);
      const saved: ClosedTab = {
        root: tab.root,
        activePane: tab.activePane,
        zoomed: tab.zoomed,
        name: tab.name ?? null,
        panes: Object.fromEntries(
          ids.map((p) => {
            const pane = panes[p];
            const launch = { ...(pane?.launch ?? {}) };
            if (pane?.cwd) launch.cwd = pane.cwd;
            return [p, { launch, title: pane?.title ?? null, name: pane?.name ?? null }];
          }),
        ),
      };
      const rest = tabs.filter((t) => t.id !== id);
      const nextPanes = { ...panes };
      for (const p of ids) delete nextPanes[p];
      let nextActive = activeTab;
      if (activeTab === id) nextActive = rest[Math.min(index, rest.length - 1)]?.id ?? null;
      set({
        tabs: rest,
        panes: nextPanes,
        activeTab: nextActive,
        closedTabs: [saved, ...closedTabs].slice(0, maxClosedTabs),
      });
    };

    const closePaneNow = (id: string) => {
      const tab = tabOfPane(id);
      if (!tab) return;
      const before = allPanes(tab.root);
      const members = stackMembers(tab.root, id);
      const root = remove(tab.root, id);
      if (root === null) {
        closeTabNow(tab.id);
        return;
      }
      let active = tab.activePane;
      if (active === id) {
        const sibling = members.find((m) => m !== id);
        const prev = before[before.indexOf(id) - 1];
        if (sibling) active = sibling;
        else if (prev !== undefined && placeOf(root, prev)) active = prev;
        else active = allPanes(root)[0];
      }
      active = shownOf(root, active) ?? active;
      let zoomed = tab.zoomed;
      if (zoomed === id) {
        const sibling = members.find((m) => m !== id);
        zoomed = sibling ? shownOf(root, sibling) : null;
      }
      const panes = { ...get().panes };
      delete panes[id];
      set({ panes });
      updateTab(tab.id, (t) => ({ ...t, root, activePane: active, zoomed }));
    };

    const patchPane = (id: string, patch: Partial<Pane>) => {
      const pane = get().panes[id];
      if (!pane) return;
      const changed = (Object.keys(patch) as (keyof Pane)[]).some((k) => pane[k] !== patch[k]);
      if (!changed) return;
      set({ panes: { ...get().panes, [id]: { ...pane, ...patch } } });
    };

    return {
      tabs: [],
      activeTab: null,
      panes: {},
      closedTabs: [],
      closeRequest: null,

      newTab(launch = {}) {
        const pane = newId();
        const id = newId();
        set({
          panes: { ...get().panes, [pane]: newPane(pane, inActiveFolder(launch)) },
          tabs: [
            ...get().tabs,
            { id, root: { type: 'leaf', pane }, activePane: pane, zoomed: null },
          ],
          activeTab: id,
        });
        record({ action: 'ui.tab.new', targetType: 'tab', targetId: id });
        return id;
      },
      closeTab(id) {
        if (!get().tabs.some((t) => t.id === id)) return;
        record({ action: 'ui.tab.close', targetType: 'tab', targetId: id });
        closeTabNow(id);
      },
      activateTab(id) {
        if (get().tabs.some((t) => t.id === id) && get().activeTab !== id) set({ activeTab: id });
      },
      cycleTab(step) {
        const { tabs, activeTab } = get();
        if (tabs.length === 0) return;
        const at = Math.max(
          0,
          tabs.findIndex((t) => t.id === activeTab),
        );
        const n = tabs.length;
        set({ activeTab: tabs[(((at + step) % n) + n) % n].id });
      },
      moveTab(from, to) {
        const tabs = [...get().tabs];
        if (from < 0 || to < 0 || from >= tabs.length || to >= tabs.length || from === to) return;
        const [tab] = tabs.splice(from, 1);
        tabs.splice(to, 0, tab);
        set({ tabs });
      },
      moveActiveTab(step) {
        const { tabs, activeTab } = get();
        const from = tabs.findIndex((t) => t.id === activeTab);
        if (from < 0) return;
        get().moveTab(from, Math.min(tabs.length - 1, Math.max(0, from + step)));
      },
      reopenTab() {
        const [saved, ...rest] = get().closedTabs;
        if (!saved) return null;
        const ids = new Map(allPanes(saved.root).map((p) => [p, newId()]));
        const map = (p: string) => ids.get(p) ?? p;
        const panes = { ...get().panes };
        for (const [old, fresh] of ids) {
          const s = saved.panes[old];
          panes[fresh] = {
            ...newPane(fresh, s?.launch ?? {}),
            title: s?.title ?? null,
            name: s?.name ?? null,
          };
        }
        const id = newId();
        const tab: WorkspaceTab = {
          id,
          root: mapIds(saved.root, map),
          activePane: map(saved.activePane),
          zoomed: saved.zoomed === null ? null : map(saved.zoomed),
          name: saved.name,
        };
        set({ closedTabs: rest, panes, tabs: [...get().tabs, tab], activeTab: id });
        record({ action: 'ui.tab.reopen', targetType: 'tab', targetId: id });
        return id;
      },
      renameTab(id, name) {
        const tab = get().tabs.find((t) => t.id === id);
        if (!tab) return;
        const next = normaliseName(name);
        if ((tab.name ?? null) === next) return;
        updateTab(id, (t) => ({ ...t, name: next }));
        record({
          action: 'ui.tab.rename',
          targetType: 'tab',
          targetId: id,
          details: { named: next !== null },
        });
      },
      split(dir, launch) {
        const tab = activeTabObj();
        if (!tab) return null;
        const active = get().panes[tab.activePane];
        const pane = newId();
        set({
          panes: {
            ...get().panes,
            [pane]: newPane(
              pane,
              launch
                ? inActiveFolder(launch)
                : {
                    ...withoutInput(active?.launch ?? {}),
                    ...(active?.cwd ? { cwd: active.cwd } : {}),
                  },
            ),
          },
        });
        updateTab(tab.id, (t) => ({
          ...t,
          root: splitAt(t.root, t.activePane, dir, pane),
          activePane: pane,
          zoomed: null,
        }));
        record({ action: 'ui.pane.split', targetType: 'pane', targetId: pane, details: { dir } });
        return pane;
      },
      closePane(id) {
        if (!tabOfPane(id)) return;
        record({ action: 'ui.pane.close', targetType: 'pane', targetId: id });
        closePaneNow(id);
      },
      focusPane(id) {
        const tab = tabOfPane(id);
        if (!tab) return;
        updateTab(tab.id, (t) => showPane(t, id));
        if (get().activeTab !== tab.id) set({ activeTab: tab.id });
      },
      focusDirection(dir) {
        const tab = activeTabObj();
        if (!tab || tab.zoomed) return;
        const next = neighbour(tab.root, tab.activePane, dir);
        if (next) updateTab(tab.id, (t) => ({ ...t, activePane: next }));
      },
      cyclePane(step) {
        const tab = activeTabObj();
        if (!tab || tab.zoomed) return;
        const shown = shownPanes(tab.root);
        if (shown.length < 2) return;
        const n = shown.length;
        const at = Math.max(0, shown.indexOf(tab.activePane));
        updateTab(tab.id, (t) => ({ ...t, activePane: shown[(((at + step) % n) + n) % n] }));
      },
      toggleZoom() {
        const tab = activeTabObj();
        if (!tab || shownPanes(tab.root).length < 2) return;
        const zoomed = tab.zoomed ? null : tab.activePane;
        updateTab(tab.id, (t) => ({ ...t, zoomed }));
        record({
          action: 'ui.pane.zoom',
          targetType: 'pane',
          targetId: tab.activePane,
          details: { zoomed: zoomed !== null },
        });
      },
      resize(tabId, path, index, position) {
        const tab = get().tabs.find((t) => t.id === tabId);
        if (!tab) return;
        const root = setDivider(tab.root, path, index, position);
        if (root !== tab.root) updateTab(tabId, (t) => ({ ...t, root }));
      },
      resizeActive(dir, step) {
        const tab = activeTabObj();
        if (!tab || tab.zoomed) return;
        const root = resizeBy(tab.root, tab.activePane, dir, step);
        if (root !== tab.root) updateTab(tab.id, (t) => ({ ...t, root }));
      },
      evenOut(tabId, path) {
        const tab = tabId === undefined ? activeTabObj() : get().tabs.find((t) => t.id === tabId);
        if (!tab) return;
        const node = path ? nodeAt(tab.root, path) : tab.root;
        if (!node || isEven(node)) return;
        if (path && node.type !== 'split') return;
        updateTab(tab.id, (t) => ({
          ...t,
          root: path ? evenSplit(t.root, path) : evenAll(t.root),
        }));
        record({
          action: 'ui.pane.even',
          targetType: 'tab',
          targetId: tab.id,
          details: { scope: path ? 'split' : 'tab' },
        });
      },
      swapActive(dir) {
        const tab = activeTabObj();
        if (!tab || tab.zoomed) return;
        const other = neighbour(tab.root, tab.activePane, dir);
        if (!other) return;
        updateTab(tab.id, (t) => ({ ...t, root: swapPlaces(t.root, t.activePane, other) }));
        record({
          action: 'ui.pane.swap',
          targetType: 'pane',
          targetId: tab.activePane,
          details: { with: other },
        });
      },
      newInStack() {
        const tab = activeTabObj();
        if (!tab) return null;
        const pane = newId();
        const launch = { ...(get().panes[tab.activePane]?.launch ?? {}) };
        set({ panes: { ...get().panes, [pane]: newPane(pane, launch) } });
        updateTab(tab.id, (t) =>
          showPane({ ...t, root: addToStack(t.root, t.activePane, pane) }, pane),
        );
        const size = stackMembers(activeTabObj()!.root, pane).length;
        record({
          action: 'ui.pane.stack.new',
          targetType: 'pane',
          targetId: pane,
          details: { size },
        });
        return pane;
      },
      stepStack(step) {
        const tab = activeTabObj();
        if (!tab) return;
        const next = stepInStack(tab.root, tab.activePane, step);
        if (next) updateTab(tab.id, (t) => showPane(t, next));
      },
      unstack() {
        const tab = activeTabObj();
        if (!tab) return;
        const pane = tab.activePane;
        const members = stackMembers(tab.root, pane);
        if (members.length < 2) return;
        const rest = remove(tab.root, pane)!;
        const stayer = members.find((m) => m !== pane)!;
        const root = splitAt(rest, shownOf(rest, stayer)!, 'row', pane);
        updateTab(tab.id, (t) => ({ ...t, root, activePane: pane, zoomed: null }));
        record({ action: 'ui.pane.unstack', targetType: 'pane', targetId: pane });
      },
      renamePane(id, name) {
        const pane = get().panes[id];
        if (!pane) return;
        const next = normaliseName(name);
        if (pane.name === next) return;
        patchPane(id, { name: next });
        record({
          action: 'ui.pane.rename',
          targetType: 'pane',
          targetId: id,
          details: { named: next !== null },
        });
      },
      requestClose(kind, id, confirm) {
        const tab = kind === 'tab' ? get().tabs.find((t) => t.id === id) : tabOfPane(id);
        if (!tab) return;
        const running = busyList(kind === 'tab' ? allPanes(tab.root) : [id], get().panes);
        if (confirm && running.length > 0) {
          set({ closeRequest: { kind, id, running } });
          return;
        }
        if (kind === 'tab') get().closeTab(id);
        else get().closePane(id);
      },
      resolveCloseRequest(ok) {
        const request = get().closeRequest;
        if (!request) return;
        set({ closeRequest: null });
        record({
          action: `ui.${request.kind}.close.confirm`,
          targetType: request.kind,
          targetId: request.id,
          outcome: ok ? 'success' : 'denied',
          details: { running: request.running.length },
        });
        if (!ok) return;
        if (request.kind === 'tab') get().closeTab(request.id);
        else get().closePane(request.id);
      },
      setPaneStatus: (id, status, exitCode = null, sessionId = null) =>
        patchPane(id, { status, exitCode, sessionId }),
      setPaneTitle: (id, title) => patchPane(id, { title }),
      setPaneActivity: (id, patch) => patchPane(id, patch),
      notifyBell(id, seen) {
        if (!seen) patchPane(id, { attention: true });
      },
      clearAttention: (id) => patchPane(id, { attention: false }),
      clearRestored: (id) => patchPane(id, { restored: null }),

      restore(snapshot) {
        const panes: Record<string, Pane> = {};
        const tabs: WorkspaceTab[] = snapshot.tabs.map((t) => {
          for (const [id, p] of Object.entries(t.panes)) {
            panes[id] = {
              ...newPane(id, p.launch),
              title: p.title,
              name: normaliseName(p.name),
              restored: {
                scrollback: p.scrollback,
                savedAt: snapshot.savedAt,
                cwd: p.cwd ?? null,
                session: p.session ?? null,
              },
              lastCwd: p.cwd ?? null,
            };
          }
          return {
            id: newId(),
            root: t.root,
            activePane: t.activePane,
            zoomed: t.zoomed,
            name: normaliseName(t.name),
          };
        });
        const active = tabs[snapshot.activeTab] ?? tabs[0];
        set({ tabs, panes, activeTab: active?.id ?? null });
      },
      toSnapshot(serialize, now) {
        return buildSnapshot(get(), serialize, now);
      },
    };
  });
}

function replaceShown(root: LayoutNode, place: Path, pane: string): LayoutNode {
  const leaf = nodeAt(root, place) as LeafNode;
  const fresh = leafOf(membersOf(leaf), pane);
  if (place.length === 0) return fresh;
  const rebuild = (node: LayoutNode, depth: number): LayoutNode => {
    if (depth === place.length) return fresh;
    if (node.type !== 'split') return node;
    const i = place[depth];
    return {
      ...node,
      children: node.children.map((c, j) => (j === i ? rebuild(c, depth + 1) : c)),
    };
  };
  return rebuild(root, 0);
}
