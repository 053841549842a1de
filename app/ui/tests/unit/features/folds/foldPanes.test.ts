import { afterEach, describe, expect, test, vi } from 'vitest';
import { startWakeDriver } from '../../../../src/features/folds/FoldWakeDriver';
import {
  bracketedPaste,
  isAtPrompt,
  memberPaneState,
  refreshFoldForegrounds,
  runWakeups,
  sendToMember,
  stopMemberAgent,
  typeLine,
  wakeMember,
  type WakeUp,
} from '../../../../src/features/folds/panes';
import { createWorkspaceStore, newPane } from '../../../../src/features/workspace/store';
import { type Pane } from '../../../../src/features/workspace/model';

afterEach(() => vi.useRealTimers());

const esc = '\u001b';
const line = 'Quorvane: there is work for you in this fold. Call fold_next.';

function memberPane(id: string, patch: Partial<Pane> = {}, member = 'claude'): Pane {
  return {
    ...newPane(id, {
      env: [
        ['QUORVANE_FOLD_ID', 'f1'],
        ['QUORVANE_FOLD_MEMBER', member],
      ],
      input: 'quorvane-memory fold start',
    }),
    status: 'running',
    sessionId: `s-${id}`,
    cwd: '/repo',
    foreground: 'program',
    ...patch,
  };
}

function recorder() {
  const writes: [string, string][] = [];
  const write = vi.fn(async (id: string, text: string) => {
    writes.push([id, text]);
    return null;
  });
  return { writes, write };
}

describe('typing into a pane', () => {
  test('a bracketed paste loses both markers of its text', () => {
    expect(bracketedPaste(`a${esc}[201~b${esc}[200~c`)).toBe(`${esc}[200~abc${esc}[201~`);
  });

  test('typeLine sends the Enter 500 ms after the paste', async () => {
    vi.useFakeTimers();
    const { writes, write } = recorder();
    const done = typeLine(write, 's1', 'hi');
    await vi.advanceTimersByTimeAsync(499);
    expect(writes).toEqual([['s1', `${esc}[200~hi${esc}[201~`]]);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(writes.at(-1)).toEqual(['s1', '\r']);
  });

  test('stopping an agent sends three Ctrl-C, 300 ms apart', async () => {
    vi.useFakeTimers();
    const { writes, write } = recorder();
    const state = { panes: { p1: memberPane('p1') } };
    const done = stopMemberAgent(state, 'f1', 'claude', write);
    await vi.advanceTimersByTimeAsync(300);
    expect(writes.length).toBe(2);
    await vi.advanceTimersByTimeAsync(600);
    expect(await done).toBe(true);
    expect(writes).toEqual([
      ['s-p1', '\u0003'],
      ['s-p1', '\u0003'],
      ['s-p1', '\u0003'],
    ]);
    expect(await stopMemberAgent(state, 'f1', 'codex', write)).toBe(false);
  });
});

describe('waking a member', () => {
  test.each<[string, Record<string, Pane>, string | null, string]>([
    ['no pane of the member', { p1: memberPane('p1', {}, 'codex') }, null, 'no-pane'],
    ['the user types in it', { p1: memberPane('p1') }, 'p1', 'you-are-typing'],
    ['its shell has exited', { p1: memberPane('p1', { status: 'exited' }) }, null, 'not-running'],
    ['no session yet', { p1: memberPane('p1', { sessionId: null }) }, null, 'not-running'],
    ['the agent has ended', { p1: memberPane('p1', { foreground: 'shell' }) }, null, 'at-prompt'],
    ['no foreground known', { p1: memberPane('p1', { foreground: null }) }, null, 'at-prompt'],
    [
      'no foreground but a command',
      { p1: memberPane('p1', { foreground: null, running: 'claude' }) },
      null,
      'typed',
    ],
    ['the agent runs', { p1: memberPane('p1') }, 'other', 'typed'],
  ])('%s: %s', async (_name, panes, typing, outcome) => {
    vi.useFakeTimers();
    const { writes, write } = recorder();
    const result = wakeMember({ panes }, 'f1', 'claude', line, write, typing);
    await vi.runAllTimersAsync();
    expect(await result).toBe(outcome);
    expect(writes.length).toBe(outcome === 'typed' ? 2 : 0);
  });

  test("the user's own message is typed into the pane the user is in", async () => {
    vi.useFakeTimers();
    const { writes, write } = recorder();
    const result = sendToMember({ panes: { p1: memberPane('p1') } }, 'f1', 'claude', 'hi', write);
    await vi.runAllTimersAsync();
    expect(await result).toBe('typed');
    expect(writes[0]).toEqual(['s-p1', `${esc}[200~hi${esc}[201~`]);
  });

  test.each<[string, Partial<Pane> | null, string]>([
    ['no pane', null, 'closed'],
    ['exited', { status: 'exited' }, 'stopped'],
    ['agent in front', { foreground: 'program' }, 'running'],
    ['a command runs', { foreground: null, running: 'codex' }, 'running'],
    ['at the prompt', { foreground: 'shell' }, 'stopped'],
    ['nothing known', { foreground: null, cwd: null }, 'unknown'],
  ])('member pane state when %s is %s', (_name, patch, expected) => {
    const panes: Record<string, Pane> = patch ? { p1: memberPane('p1', patch) } : {};
    expect(memberPaneState({ panes }, 'f1', 'claude')).toBe(expected);
  });

  test('isAtPrompt of a missing pane is false', () => {
    expect(isAtPrompt(undefined)).toBe(false);
  });
});

describe('a wake-up pass', () => {
  const wake = (member: string, key: string): WakeUp => ({
    foldId: 'f1',
    member,
    reason: 'task',
    task: 1,
    key,
    line,
  });

  test('records only the wake-ups it typed', async () => {
    vi.useFakeTimers();
    const ws = createWorkspaceStore();
    ws.setState({ panes: { p1: memberPane('p1'), p2: memberPane('p2', {}, 'codex') } });
    const markWoken = vi.fn(async () => null);
    const folds = {
      wakeups: async () => [wake('claude', 'open:1'), wake('codex', 'open:2'), wake('gemini', 'x')],
      markWoken,
    };
    const { write } = recorder();
    const pass = runWakeups(folds, ws.getState, write, () => 'p2');
    await vi.runAllTimersAsync();
    expect((await pass).map(([w, outcome]) => [w.member, outcome])).toEqual([
      ['claude', 'typed'],
      ['codex', 'you-are-typing'],
      ['gemini', 'no-pane'],
    ]);
    expect(markWoken.mock.calls).toEqual([['f1', 'claude', 'open:1', 'task']]);
  });

  test("member panes' foregrounds follow the shell's answer; a failure makes it unknown", async () => {
    const ws = createWorkspaceStore();
    ws.setState({
      panes: {
        p1: memberPane('p1', { foreground: null }),
        p2: memberPane('p2', { foreground: 'program' }, 'codex'),
        p3: { ...newPane('p3', {}), status: 'running', sessionId: 's-p3' },
      },
    });
    const atPrompt = vi.fn(async (id: string) => {
      if (id === 's-p2') throw new Error('gone');
      return true;
    });
    await refreshFoldForegrounds(ws.getState, atPrompt);
    expect(atPrompt.mock.calls.map(([id]) => id)).toEqual(['s-p1', 's-p2']);
    expect(ws.getState().panes.p1.foreground).toBe('shell');
    expect(ws.getState().panes.p2.foreground).toBe(null);
  });
});

describe('the wake driver', () => {
  function driverParts() {
    const ws = createWorkspaceStore();
    ws.setState({ panes: { p1: memberPane('p1', { foreground: null, running: 'claude' }) } });
    let answer: (value: boolean) => void = () => {};
    const atPrompt = vi.fn(() => new Promise<boolean | null>((resolve) => (answer = resolve)));
    const wakeups = vi.fn(async () => []);
    return {
      ws,
      atPrompt,
      wakeups,
      finish: () => answer(false),
      terminals: { write: async () => null, atPrompt },
      folds: { wakeups, markWoken: async () => null },
    };
  }

  test('a tick while a pass still runs does nothing', async () => {
    vi.useFakeTimers();
    const parts = driverParts();
    const stop = startWakeDriver({
      folds: parts.folds,
      getState: parts.ws.getState,
      terminals: parts.terminals,
      wakeups: true,
      typingPane: () => null,
    });
    await vi.advanceTimersByTimeAsync(2999);
    expect(parts.atPrompt).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(6000);
    expect(parts.atPrompt).toHaveBeenCalledTimes(1);
    parts.finish();
    await vi.advanceTimersByTimeAsync(0);
    expect(parts.wakeups).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(3000);
    expect(parts.atPrompt).toHaveBeenCalledTimes(2);
    stop();
  });

  test('with wake-ups off it only refreshes the foregrounds', async () => {
    vi.useFakeTimers();
    const parts = driverParts();
    const stop = startWakeDriver({
      folds: parts.folds,
      getState: parts.ws.getState,
      terminals: parts.terminals,
      wakeups: false,
      typingPane: () => null,
    });
    await vi.advanceTimersByTimeAsync(3000);
    parts.finish();
    await vi.advanceTimersByTimeAsync(3000);
    expect(parts.atPrompt).toHaveBeenCalledTimes(2);
    expect(parts.wakeups).not.toHaveBeenCalled();
    stop();
  });
});
