// Typing into fold members' panes: the wake-up line, the user's messages, and stopping or
// restarting an agent. A member's pane is known only by the fold variables it was launched with.
import type { FoldClient } from '../../bridge/others';
import type { Pane, PaneLaunch, WorkspaceState } from '../workspace';

/** `TerminalApi.write`: the bytes typed into a session. */
export type WriteFn = (sessionId: string, text: string) => Promise<unknown>;
/** `TerminalApi.atPrompt`: whether the session's shell waits at its prompt. */
export type AtPromptFn = (sessionId: string) => Promise<boolean | null>;

export type WakeOutcome = 'no-pane' | 'you-are-typing' | 'not-running' | 'at-prompt' | 'typed';
export type SendOutcome = Exclude<WakeOutcome, 'you-are-typing'>;
export type MemberPaneState = 'closed' | 'stopped' | 'running' | 'unknown';

export interface FoldIdentity {
  foldId: string;
  member: string;
}

// A type, not an interface, so that a list of them is also plain JSON.
export type WakeUp = {
  foldId: string;
  member: string;
  reason: string;
  task: number | null;
  key: string;
  line: string;
};

const pasteStart = '\u001b[200~';
const pasteEnd = '\u001b[201~';
// The agent's input box takes the pasted line before the Enter that sends it.
export const enterDelayMs = 500;
export const interruptDelayMs = 300;

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function envValue(env: PaneLaunch['env'], name: string): string | null {
  return env?.find(([k]) => k === name)?.[1] ?? null;
}

export function foldIdentityOf(env: PaneLaunch['env']): FoldIdentity | null {
  const foldId = envValue(env, 'QUORVANE_FOLD_ID');
  const member = envValue(env, 'QUORVANE_FOLD_MEMBER');
  return foldId !== null && member !== null ? { foldId, member } : null;
}

/** The text as one bracketed paste; markers inside it cannot end the paste early. */
export function bracketedPaste(text: string): string {
  return pasteStart + text.split(pasteStart).join('').split(pasteEnd).join('') + pasteEnd;
}

export async function typeLine(write: WriteFn, sessionId: string, text: string): Promise<void> {
  await write(sessionId, bracketedPaste(text));
  await sleep(enterDelayMs);
  await write(sessionId, '\r');
}

export function findMemberPane(
  state: Pick<WorkspaceState, 'panes'>,
  foldId: string,
  member: string,
): string | null {
  for (const pane of Object.values(state.panes)) {
    const identity = foldIdentityOf(pane.launch.env);
    if (identity?.foldId === foldId && identity.member === member) return pane.id;
  }
  return null;
}

/** The pane holding the focus, while the document has it. */
export function typingPaneId(): string | null {
  if (!document.hasFocus()) return null;
  const pane = document.activeElement?.closest('.pane');
  return pane?.getAttribute('data-pane-id') ?? null;
}

/** Whether the pane's shell waits at its prompt, that is no agent runs in it. */
export function isAtPrompt(pane: Pane | undefined | null): boolean {
  if (!pane) return false;
  if (pane.foreground === null) return pane.running === null && pane.cwd !== null;
  return pane.foreground === 'shell';
}

export async function refreshFoldForegrounds(
  getState: () => WorkspaceState,
  atPrompt: AtPromptFn,
): Promise<void> {
  const panes = Object.values(getState().panes).filter(
    (p) =>
      p.status === 'running' &&
      p.sessionId !== null &&
      envValue(p.launch.env, 'QUORVANE_FOLD_ID') !== null,
  );
  for (const pane of panes) {
    let answer: boolean | null;
    try {
      answer = await atPrompt(pane.sessionId!);
    } catch {
      answer = null;
    }
    const foreground = answer === true ? 'shell' : answer === false ? 'program' : null;
    const current = getState().panes[pane.id];
    if (current && current.foreground !== foreground) {
      getState().setPaneActivity(pane.id, { foreground });
    }
  }
}

function livePane(state: Pick<WorkspaceState, 'panes'>, foldId: string, member: string) {
  const id = findMemberPane(state, foldId, member);
  return id === null ? null : state.panes[id];
}

export async function wakeMember(
  state: Pick<WorkspaceState, 'panes'>,
  foldId: string,
  member: string,
  line: string,
  write: WriteFn,
  typingPane: string | null,
): Promise<WakeOutcome> {
  const pane = livePane(state, foldId, member);
  if (!pane) return 'no-pane';
  if (pane.id === typingPane) return 'you-are-typing';
  if (pane.status !== 'running' || pane.sessionId === null) return 'not-running';
  if (isAtPrompt(pane)) return 'at-prompt';
  await typeLine(write, pane.sessionId, line);
  return 'typed';
}

/** The user's own message to a member: typed even into the pane the user is in. */
export async function sendToMember(
  state: Pick<WorkspaceState, 'panes'>,
  foldId: string,
  member: string,
  text: string,
  write: WriteFn,
): Promise<SendOutcome> {
  const outcome = await wakeMember(state, foldId, member, text, write, null);
  return outcome as SendOutcome;
}

export async function restartMemberAgent(
  state: Pick<WorkspaceState, 'panes'>,
  foldId: string,
  member: string,
  write: WriteFn,
): Promise<boolean> {
  const pane = livePane(state, foldId, member);
  if (!pane || pane.sessionId === null || pane.status !== 'running' || !pane.launch.input) {
    return false;
  }
  await write(pane.sessionId, `${pane.launch.input}\r`);
  return true;
}

/** Three Ctrl-C, apart enough that an agent asking "press again to exit" takes each one. */
export async function stopMemberAgent(
  state: Pick<WorkspaceState, 'panes'>,
  foldId: string,
  member: string,
  write: WriteFn,
): Promise<boolean> {
  const pane = livePane(state, foldId, member);
  if (!pane || pane.sessionId === null) return false;
  for (let i = 0; i < 3; i++) {
    await write(pane.sessionId, '\u0003');
    await sleep(interruptDelayMs);
  }
  return true;
}

export function memberPaneState(
  state: Pick<WorkspaceState, 'panes'>,
  foldId: string,
  member: string,
): MemberPaneState {
  const pane = livePane(state, foldId, member);
  if (!pane) return 'closed';
  if (pane.status === 'exited' || pane.status === 'failed') return 'stopped';
  if (pane.foreground === 'program' || pane.running !== null) return 'running';
  if (isAtPrompt(pane)) return 'stopped';
  return 'unknown';
}

function isWakeUp(value: unknown): value is WakeUp {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const v = value as Record<string, unknown>;
  return (
    typeof v.foldId === 'string' &&
    typeof v.member === 'string' &&
    typeof v.key === 'string' &&
    typeof v.reason === 'string' &&
    typeof v.line === 'string'
  );
}

/** One pass: each wake-up typed (one after another) and recorded once it was typed. */
export async function runWakeups(
  folds: Pick<FoldClient, 'wakeups' | 'markWoken'>,
  getState: () => WorkspaceState,
  write: WriteFn,
  typingPane: () => string | null,
): Promise<[WakeUp, WakeOutcome][]> {
  const answer = await folds.wakeups();
  const list = Array.isArray(answer) ? (answer as unknown[]).filter(isWakeUp) : [];
  const out: [WakeUp, WakeOutcome][] = [];
  for (const wake of list) {
    const outcome = await wakeMember(
      getState(),
      wake.foldId,
      wake.member,
      wake.line,
      write,
      typingPane(),
    );
    if (outcome === 'typed') await folds.markWoken(wake.foldId, wake.member, wake.key, wake.reason);
    out.push([wake, outcome]);
  }
  return out;
}
