// Opening, finding and closing fold members' panes in the workspace store.
import type { PaneLaunch, WorkspaceState, WorkspaceStore } from '../workspace';
import { allPanes } from '../workspace';
import type { LaunchPlan } from './model';
import { foldIdentityOf, type FoldIdentity } from './panes';

export const foldTabName = (foldName: string) => `fold: ${foldName}`;

export function paneLaunchOf(plan: LaunchPlan): PaneLaunch {
  return { cwd: plan.cwd, env: plan.env.map(([k, v]) => [k, v]), input: plan.command };
}

/** One tab "fold: " + name, a pane per plan side by side, each named after its member. */
export function openMemberPanes(
  store: WorkspaceStore,
  foldName: string,
  plans: readonly LaunchPlan[],
): string | null {
  if (plans.length === 0) return null;
  const s = store.getState();
  const tabId = s.newTab(paneLaunchOf(plans[0]));
  s.renameTab(tabId, foldTabName(foldName));
  const first = store.getState().tabs.find((t) => t.id === tabId)?.activePane;
  if (first) s.renamePane(first, plans[0].member);
  for (const plan of plans.slice(1)) {
    const pane = store.getState().split('row', paneLaunchOf(plan));
    if (pane) store.getState().renamePane(pane, plan.member);
  }
  store.getState().evenOut(tabId);
  return tabId;
}

/** A member's pane, added to its fold's tab while that tab exists, else in a new one. */
export function openMemberPane(store: WorkspaceStore, foldName: string, plan: LaunchPlan): void {
  const tab = store.getState().tabs.find((t) => t.name === foldTabName(foldName));
  if (!tab) {
    openMemberPanes(store, foldName, [plan]);
    return;
  }
  const s = store.getState();
  s.activateTab(tab.id);
  const pane = store.getState().split('row', paneLaunchOf(plan));
  if (pane) store.getState().renamePane(pane, plan.member);
  store.getState().evenOut(tab.id);
}

export const trustTabName = 'trust: Claude Code';

/** A tab in the folder with Claude Code started, where the user answers its trust question. */
export function openTrustTab(store: WorkspaceStore, folder: string): string {
  const s = store.getState();
  const tabId = s.newTab({ cwd: folder, input: 'claude' });
  s.renameTab(tabId, trustTabName);
  return tabId;
}

export function foldPanesOf(state: Pick<WorkspaceState, 'panes'>, foldId: string): string[] {
  return Object.values(state.panes)
    .filter((p) => foldIdentityOf(p.launch.env)?.foldId === foldId)
    .map((p) => p.id);
}

export function closeFoldPanes(store: WorkspaceStore, foldId: string): number {
  const ids = foldPanesOf(store.getState(), foldId);
  for (const id of ids) store.getState().closePane(id);
  return ids.length;
}

/** The fold of the active tab: its first pane, in layout order, launched as a fold member. */
export function activeTabFold(state: WorkspaceState): FoldIdentity | null {
  const tab = state.tabs.find((t) => t.id === state.activeTab);
  if (!tab) return null;
  for (const id of allPanes(tab.root)) {
    const identity = foldIdentityOf(state.panes[id]?.launch.env);
    if (identity) return identity;
  }
  return null;
}

/** On the next frame, the pane's active composer editor, else its terminal input, gets the focus. */
export function focusPaneInput(paneId: string): void {
  requestAnimationFrame(() => {
    const pane = document.querySelector(`.pane[data-pane-id="${CSS.escape(paneId)}"]`);
    const target =
      pane?.querySelector<HTMLElement>('.composer[data-active] [contenteditable="true"]') ??
      pane?.querySelector<HTMLElement>('.xterm-helper-textarea');
    target?.focus();
  });
}
