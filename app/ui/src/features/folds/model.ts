// The fold screens' pure rules: notices, the board, task actions, placement, avatars and the
// activity sentences. Everything here works on the JSON the fold commands answer.

import type { FoldTask } from '../../bridge/foldTask';

export type { FoldNote, FoldTask, TaskStatus } from '../../bridge/foldTask';
export type FoldStatus = 'draft' | 'active' | 'done' | 'archived';

export interface Fold {
  id: string;
  slug: string;
  name: string;
  goal: string;
  repo: string;
  baseBranch: string;
  integrationBranch: string;
  folder: string;
  status: FoldStatus;
  plan: string;
  planUpdatedBy: string | null;
  approvedAt: string | null;
  createdBy: string;
  createdAt: string;
  updatedAt: string;
  archivedAt?: string | null;
  broughtInAt: string | null;
  broughtInHead: string | null;
  autopilot: 'ask' | 'hands-off' | 'full';
  allowInstalls: boolean;
}

export interface FoldMember {
  member: string;
  agent: string;
  role: 'lead' | 'member';
  worktree: string;
  branch: string;
  status: string;
  lastPane: string | null;
  lastSeenAt: string | null;
  state: 'unknown' | 'idle' | 'busy';
  stateAt: string | null;
  label: string | null;
}

export interface FoldDetail {
  fold: Fold;
  members: FoldMember[];
  tasks: FoldTask[];
  wakeLine: string;
}

export interface LaunchPlan {
  member: string;
  cwd: string;
  env: [string, string][];
  command: string;
}

export type MergeOutcome = { kind: 'merged'; head: string } | { kind: 'conflict'; files: string[] };

export interface TryPlan {
  dir: string;
  command: string | null;
  inYourFolder: boolean;
  tile: string | null;
  kind: 'tile' | 'node' | 'rust' | 'static' | 'unknown';
}

export interface FoldActivityItem {
  ts: string;
  actor: string;
  action: string;
  details: Record<string, unknown> | null;
}

export type NoticeKind = 'plan' | 'question' | 'review' | 'finish';

export interface FoldNotice {
  foldId: string;
  foldName: string;
  key: string;
  kind: NoticeKind;
  seq: number | null;
  member: string | null;
}

export function planWaiting(detail: FoldDetail): boolean {
  return detail.fold.status === 'draft' && detail.tasks.some((t) => t.status === 'draft');
}

export function progressOf(detail: FoldDetail): { merged: number; total: number } {
  const live = detail.tasks.filter((t) => t.status !== 'dropped');
  return { merged: live.filter((t) => t.status === 'merged').length, total: live.length };
}

export function foldNotices(detail: FoldDetail): FoldNotice[] {
  const { fold } = detail;
  const notice = (
    key: string,
    kind: NoticeKind,
    seq: number | null = null,
    member = null as string | null,
  ) => ({
    foldId: fold.id,
    foldName: fold.name,
    key,
    kind,
    seq,
    member,
  });
  if (fold.status === 'done' && !fold.broughtInAt) return [notice(`${fold.id}:finish`, 'finish')];
  if (fold.status !== 'draft' && fold.status !== 'active') return [];
  const out: FoldNotice[] = [];
  if (planWaiting(detail)) {
    const by = fold.planUpdatedBy ? `${fold.planUpdatedBy}:${fold.plan.length}` : '';
    out.push(notice(`${fold.id}:plan:${by}`, 'plan'));
  }
  for (const task of detail.tasks) {
    const kind =
      task.status === 'blocked' ? 'question' : task.status === 'review' ? 'review' : null;
    if (kind) {
      out.push(
        notice(`${fold.id}:${kind}:${task.seq}:${task.updatedAt}`, kind, task.seq, task.owner),
      );
    }
  }
  return out;
}

export function freshNoticeKeys(
  notices: FoldNotice[],
  seen: ReadonlySet<string>,
): { fresh: string[]; seen: Set<string> } {
  const fresh = notices.map((n) => n.key).filter((k) => !seen.has(k));
  return { fresh, seen: new Set([...seen, ...fresh]) };
}

export const boardColumns = ['waiting', 'todo', 'progress', 'done'] as const;
export type BoardColumn = (typeof boardColumns)[number];

export function boardColumn(task: Pick<FoldTask, 'status'>, foldStatus: FoldStatus): BoardColumn {
  switch (task.status) {
    case 'blocked':
    case 'review':
      return 'waiting';
    case 'working':
      return 'progress';
    case 'merged':
    case 'dropped':
      return 'done';
    case 'draft':
      return foldStatus === 'draft' ? 'todo' : 'waiting';
    default:
      return 'todo';
  }
}

/** The tasks of each column, in seq order; merged before dropped among the done. */
export function boardOf(detail: FoldDetail): Record<BoardColumn, FoldTask[]> {
  const out: Record<BoardColumn, FoldTask[]> = { waiting: [], todo: [], progress: [], done: [] };
  const tasks = [...detail.tasks].sort((a, b) => a.seq - b.seq);
  for (const task of tasks) out[boardColumn(task, detail.fold.status)].push(task);
  out.done.sort((a, b) => Number(a.status === 'dropped') - Number(b.status === 'dropped'));
  return out;
}

export type TaskAction = 'approve' | 'answer' | 'merge' | 'changes' | 'complete' | 'drop';

export function taskActions(task: Pick<FoldTask, 'status'>, foldStatus: FoldStatus): TaskAction[] {
  if (foldStatus === 'archived') return [];
  const s = task.status;
  const out: TaskAction[] = [];
  if (s === 'draft' && foldStatus !== 'draft') out.push('approve');
  if (s === 'blocked') out.push('answer');
  if (s === 'review') out.push('merge', 'changes');
  if (foldStatus === 'active' && (s === 'open' || s === 'working' || s === 'blocked')) {
    out.push('complete');
  }
  if (s !== 'merged' && s !== 'dropped') out.push('drop');
  return out;
}

export function headerAction(detail: FoldDetail): 'approve-plan' | 'bring-in' | null {
  if (planWaiting(detail)) return 'approve-plan';
  if (detail.fold.status === 'done' && !detail.fold.broughtInAt) return 'bring-in';
  return null;
}

// English on purpose: it is read by the agent that owns the task, not by the user.
export function conflictNote(branch: string, files: string[]): string {
  let list = files.length === 0 ? 'some files' : files.slice(0, 10).join(', ');
  if (files.length > 10) list += ` and ${files.length - 10} more`;
  return [
    `Merging this task into the fold hit a conflict in ${list}.`,
    `Run \`git merge ${branch}\` in your worktree, resolve the conflicts so both`,
    'your change and the work already merged keep doing what they should, run the',
    "project's checks, commit the merge, and hand the task in again.",
  ].join(' ');
}

export const minFoldViewWidth = 320;
export const maxFoldViewWidth = 900;
export const defaultFoldViewWidth = 440;

export function clampFoldViewWidth(width: unknown, windowWidth: number): number {
  const max = Math.max(minFoldViewWidth, Math.floor(Math.min(maxFoldViewWidth, windowWidth * 0.6)));
  if (typeof width === 'number' && Number.isFinite(width)) {
    return Math.round(Math.min(max, Math.max(minFoldViewWidth, width)));
  }
  return Math.min(defaultFoldViewWidth, max);
}

export interface FoldViewPlacement {
  mode: 'dock' | 'page';
  width: number;
}

export function parsePlacement(text: string | null): FoldViewPlacement {
  let value: unknown;
  try {
    value = text === null ? null : JSON.parse(text);
  } catch {
    value = null;
  }
  const v = typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
  return {
    mode: v.mode === 'page' ? 'page' : 'dock',
    width: typeof v.width === 'number' && Number.isFinite(v.width) ? v.width : defaultFoldViewWidth,
  };
}

export const avatarHues = [262, 190, 145, 32, 330, 95, 0, 220] as const;

export function fnv1a(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash >>> 0;
}

export function avatarHue(name: string, order: readonly string[]): number {
  const at = order.indexOf(name);
  return avatarHues[(at >= 0 ? at : fnv1a(name)) % avatarHues.length];
}

export function initialsOf(name: string): string {
  const parts = name
    .trim()
    .split(/[\s_-]+/)
    .filter(Boolean);
  if (parts.length === 0) return '?';
  if (parts.length > 1) {
    const last = parts[parts.length - 1];
    if (/^\d+$/.test(last)) return (parts[0][0].toUpperCase() + last).slice(0, 3);
    return (parts[0][0] + parts[1][0]).toUpperCase();
  }
  return parts[0].slice(0, 2).toUpperCase();
}

export type AvatarState = 'off' | 'busy' | 'idle' | 'unknown';

export function avatarState(paneState: string, memberState: string): AvatarState {
  if (paneState === 'closed' || paneState === 'stopped') return 'off';
  return memberState === 'busy' || memberState === 'idle' ? memberState : 'unknown';
}

export function displayName(detail: Pick<FoldDetail, 'members'>, name: string): string {
  return detail.members.find((m) => m.member === name)?.label || name;
}

/** The agent's own name when free, else the first free "-2", "-3" … */
export function freeMemberName(agent: string, members: readonly string[]): string {
  if (!members.includes(agent)) return agent;
  for (let n = 2; ; n++) if (!members.includes(`${agent}-${n}`)) return `${agent}-${n}`;
}

/** A member's agent: its name without a trailing "-" and digits. */
export const agentOfMember = (member: string) => member.replace(/-\d+$/, '');

const sentenceActions = new Set([
  'fold.create',
  'fold.plan.write',
  'fold.plan.approve',
  'fold.task.create',
  'fold.task.approve',
  'fold.task.assign',
  'fold.task.claim',
  'fold.task.progress',
  'fold.task.block',
  'fold.task.answer',
  'fold.task.done',
  'fold.task.release',
  'fold.task.drop',
  'fold.task.complete',
  'fold.merge',
  'fold.merge.changes',
  'fold.merge.conflict',
  'fold.member.add',
  'fold.member.rename',
  'fold.member.message',
  'fold.member.remove',
  'fold.bring-in',
  'fold.bring-in.conflict',
  'fold.archive',
]);

export function eventMessageId(action: string): string {
  if (!sentenceActions.has(action)) return 'fold-event-other';
  return `fold-event-${action.slice('fold.'.length).replaceAll('.', '-')}`;
}

export const isUser = (actor: string) => actor === 'local' || actor === 'user';

export function eventArgs(
  item: FoldActivityItem,
  name: (member: string) => string,
): { who: string; you: 'yes' | 'no'; seq: number; member: string } {
  const d = item.details ?? {};
  const member = typeof d.member === 'string' ? d.member : typeof d.to === 'string' ? d.to : '';
  return {
    who: isUser(item.actor) ? '' : name(item.actor),
    you: isUser(item.actor) ? 'yes' : 'no',
    seq: typeof d.task === 'number' ? d.task : 0,
    member: member === '' ? '' : name(member),
  };
}

export type EventTone = 'danger' | 'success' | 'warning' | 'accent' | 'neutral';

export function eventTone(action: string): EventTone {
  if (action.includes('conflict')) return 'danger';
  if (['fold.merge', 'fold.bring-in', 'fold.task.complete', 'fold.task.done'].includes(action)) {
    return 'success';
  }
  if (
    ['fold.task.block', 'fold.merge.changes', 'fold.task.drop', 'fold.member.remove'].includes(
      action,
    )
  ) {
    return 'warning';
  }
  if (
    ['fold.task.claim', 'fold.task.progress', 'fold.task.answer', 'fold.member.message'].includes(
      action,
    )
  ) {
    return 'accent';
  }
  return 'neutral';
}

const iconsByAction: Record<string, string> = {
  'fold.merge': 'check',
  'fold.task.done': 'check',
  'fold.task.complete': 'check',
  'fold.plan.approve': 'check',
  'fold.task.approve': 'check',
  'fold.bring-in': 'download',
  'fold.task.block': 'help',
  'fold.plan.write': 'edit',
  'fold.task.answer': 'edit',
  'fold.member.rename': 'edit',
  'fold.task.create': 'plus',
  'fold.member.add': 'plus',
  'fold.merge.changes': 'rerun',
  'fold.task.claim': 'command',
  'fold.archive': 'bookmark',
  'fold.create': 'sparkle',
  'fold.member.message': 'send',
};

export function eventIcon(action: string): string {
  if (['conflict', 'drop', 'remove'].some((w) => action.includes(w))) return 'close';
  return iconsByAction[action] ?? 'activity';
}

/** Newest first by time (an unreadable time counts as 0), the received order kept among equals. */
export function sortActivity(items: readonly FoldActivityItem[]): FoldActivityItem[] {
  const time = (ts: string) => {
    const t = Date.parse(ts);
    return Number.isNaN(t) ? 0 : t;
  };
  return items
    .map((item, i) => ({ item, i, t: time(item.ts) }))
    .sort((a, b) => b.t - a.t || a.i - b.i)
    .map((x) => x.item);
}

/** The local calendar day of a time, as a grouping key; "" for an unreadable time. */
export function localDay(ts: string): string {
  const d = new Date(ts);
  if (Number.isNaN(d.getTime())) return '';
  return `${d.getFullYear()}-${d.getMonth() + 1}-${d.getDate()}`;
}

export function localTime(ts: string): string {
  const d = new Date(ts);
  if (Number.isNaN(d.getTime())) return '';
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(d.getHours())}:${two(d.getMinutes())}`;
}

/** The number of Unicode code points, as the core counts a message's length. */
export const codePoints = (text: string) => [...text].length;

/** The last note's body for a collapsed card: 119 characters and "…" past 120. */
export function noteExcerpt(body: string): string {
  return body.length > 120 ? `${body.slice(0, 119)}…` : body;
}

export function isDetail(value: unknown): value is FoldDetail {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  return typeof v.fold === 'object' && Array.isArray(v.members) && Array.isArray(v.tasks);
}
