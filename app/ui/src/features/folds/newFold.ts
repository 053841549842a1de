// The new-fold dialog's rules: what the commands it asks answer, which problem holds creation
// back, the request it sends and the folder it starts from.
import type { JsonObject } from '../../bridge/types';
import type { WorkspaceState } from '../workspace';
import { agentOfMember, freeMemberName } from './model';

export interface RepoState {
  repo: string;
  state: 'ready' | 'noCommits' | 'notRepo';
  branch: string;
  branches: string[];
  hasFiles: boolean;
}

export interface AgentStatus {
  id: string;
  present: boolean;
  registered: boolean;
  canWake: boolean;
  wakes: boolean;
}

export type MemoryState = 'ready' | 'missing' | 'outdated';

export interface ClaudeTrust {
  folder: string;
  trusted: boolean;
}

export type AutopilotLevel = 'ask' | 'hands-off' | 'full';
export const autopilotLevels: readonly AutopilotLevel[] = ['ask', 'hands-off', 'full'];

export type FoldProblem =
  | 'fold-form-need-repo'
  | 'fold-form-need-setup'
  | 'fold-form-need-memory'
  | 'fold-form-need-goal'
  | 'fold-form-need-member'
  | 'fold-form-confirm-full';

export interface NewFoldForm {
  repo: RepoState | null;
  memory: MemoryState;
  goal: string;
  name: string;
  base: string;
  members: string[];
  lead: string | null;
  autopilot: AutopilotLevel;
  allowInstalls: boolean;
  fullConfirmed: boolean;
}

/** The first thing that holds creation back, or null when the fold can be made. */
export function foldProblem(f: NewFoldForm): FoldProblem | null {
  if (f.repo === null) return 'fold-form-need-repo';
  if (f.repo.state !== 'ready') return 'fold-form-need-setup';
  if (f.memory !== 'ready') return 'fold-form-need-memory';
  if (f.goal.trim() === '') return 'fold-form-need-goal';
  if (f.members.length === 0 || (f.lead !== null && !f.members.includes(f.lead))) {
    return 'fold-form-need-member';
  }
  if (f.autopilot === 'full' && !f.fullConfirmed) return 'fold-form-confirm-full';
  return null;
}

/** The `request` of `fold_create`; the repository must be known. */
export function createRequest(f: NewFoldForm & { repo: RepoState }): JsonObject {
  const name = f.name.trim();
  return {
    goal: f.goal,
    name: name === '' ? null : name,
    repoDir: f.repo.repo,
    base: f.base === '' ? null : f.base,
    members: [...f.members],
    lead: f.lead,
    autopilot: f.autopilot,
    allowInstalls: f.autopilot === 'hands-off' && f.allowInstalls,
  };
}

/** The base branch a repository state offers first. */
export const defaultBase = (repo: RepoState) => repo.branch || repo.branches[0] || '';

export const memberNames = (members: readonly string[], agent: string) =>
  members.filter((m) => agentOfMember(m) === agent);

export function addMember(members: readonly string[], agent: string): string[] {
  return [...members, freeMemberName(agent, members)];
}

/** The members without the agent's, and the lead kept only when it is not one of them. */
export function removeAgent(
  members: readonly string[],
  lead: string | null,
  agent: string,
): { members: string[]; lead: string | null } {
  const kept = members.filter((m) => agentOfMember(m) !== agent);
  return { members: kept, lead: lead !== null && kept.includes(lead) ? lead : null };
}

/** The agents of the members, once each, that autopilot does not reach. */
export function agentsWithoutAutopilot(members: readonly string[]): string[] {
  const agents = [...new Set(members.map(agentOfMember))];
  return agents.filter((a) => a !== 'claude' && a !== 'codex');
}

/** The active tab's active pane's folder: current, else last known, else where it was launched. */
export function startFolder(state: Pick<WorkspaceState, 'tabs' | 'activeTab' | 'panes'>) {
  const tab = state.tabs.find((t) => t.id === state.activeTab);
  const pane = tab ? state.panes[tab.activePane] : undefined;
  return pane?.cwd || pane?.lastCwd || pane?.launch.cwd || null;
}

const isObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

export function isRepoState(v: unknown): v is RepoState {
  return (
    isObject(v) &&
    typeof v.repo === 'string' &&
    (v.state === 'ready' || v.state === 'noCommits' || v.state === 'notRepo') &&
    Array.isArray(v.branches)
  );
}

export function agentStatuses(v: unknown): AgentStatus[] {
  return Array.isArray(v)
    ? v.filter((a): a is AgentStatus => isObject(a) && typeof a.id === 'string')
    : [];
}

export function memoryState(v: unknown): MemoryState {
  const s = isObject(v) ? v.state : null;
  return s === 'missing' || s === 'outdated' ? s : 'ready';
}
