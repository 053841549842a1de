import { afterEach, describe, expect, test, vi } from 'vitest';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { createAppStore } from '../../../../src/features/app-store';
import {
  cutScrollback,
  parseSnapshot,
  resetReaperForTests,
  settle,
  snapshotKey,
  startSessionReaper,
} from '../../../../src/features/workspace/snapshot';
import {
  restoreSnapshot,
  restoreWorkspace,
  startSnapshotSaver,
} from '../../../../src/features/workspace/persistence';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { memoryStorage } from '../../../../src/lib/storage';

afterEach(() => {
  vi.useRealTimers();
  resetReaperForTests();
});

const pane = (extra: Record<string, unknown> = {}) => ({
  launch: {},
  title: null,
  scrollback: '',
  ...extra,
});

function snapshot(overrides: Record<string, unknown> = {}, tab: Record<string, unknown> = {}) {
  return {
    version: 1,
    savedAt: '2026-01-01T00:00:00.000Z',
    activeTab: 0,
    tabs: [
      {
        root: {
          type: 'split',
          dir: 'row',
          children: [
            { type: 'leaf', pane: 'a' },
            { type: 'leaf', pane: 'b' },
          ],
          sizes: [0.5, 0.5],
        },
        activePane: 'a',
        zoomed: null,
        panes: { a: pane(), b: pane() },
        ...tab,
      },
    ],
    ...overrides,
  };
}

const sized = (sizes: number[]) => ({
  root: {
    type: 'split',
    dir: 'row',
    children: [
      { type: 'leaf', pane: 'a' },
      { type: 'leaf', pane: 'b' },
    ],
    sizes,
  },
});

describe('checking a stored snapshot', () => {
  test.each<[string, unknown, boolean]>([
    ['a valid one', snapshot(), true],
    ['sizes summing to 0.9995', snapshot({}, sized([0.5, 0.4995])), true],
    ['sizes summing to 0.998', snapshot({}, sized([0.5, 0.498])), false],
    ['a size of 0', snapshot({}, sized([1, 0])), false],
    ['a missing zoomed', snapshot({}, { zoomed: undefined }), false],
    ['activePane outside its tab', snapshot({}, { activePane: 'zz' }), false],
    [
      'a pane without a scrollback',
      snapshot({}, { panes: { a: pane(), b: { launch: {}, title: null } } }),
      false,
    ],
    [
      'a launch with a bad env',
      snapshot({}, { panes: { a: pane({ launch: { env: [['A']] } }), b: pane() } }),
      false,
    ],
    ['version 2', snapshot({ version: 2 }), false],
    ['no tabs', snapshot({ tabs: [] }), false],
    [
      'a stack without its shown pane',
      snapshot({}, { root: { type: 'leaf', pane: 'a', stack: ['b', 'c'] } }),
      false,
    ],
    ['text', 'hello', false],
    ['null', null, false],
  ])('%s is %s', (_name, value, ok) => {
    expect(parseSnapshot(value) !== null).toBe(ok);
  });

  test('the same pane id in two tabs is rejected', () => {
    const one = snapshot();
    expect(parseSnapshot({ ...one, tabs: [one.tabs[0], one.tabs[0]] })).toBeNull();
  });

  test('a tree nested more than 16 levels is rejected', () => {
    let node: unknown = { type: 'leaf', pane: 'a' };
    for (let i = 0; i < 17; i++) {
      node = {
        type: 'split',
        dir: 'row',
        children: [node, { type: 'leaf', pane: `p${i}` }],
        sizes: [0.5, 0.5],
      };
    }
    const panes = Object.fromEntries(
      ['a', ...Array.from({ length: 17 }, (_, i) => `p${i}`)].map((p) => [p, pane()]),
    );
    expect(parseSnapshot(snapshot({}, { root: node, panes }))).toBeNull();
  });

  test('bad folders and sessions are dropped, the rest kept; activeTab is clamped', () => {
    const one = snapshot();
    const two = snapshot(
      {},
      {
        root: { type: 'leaf', pane: 'c' },
        activePane: 'c',
        panes: { c: pane({ cwd: 'relative/dir', session: 's'.repeat(65), name: 'n' }) },
      },
    );
    const parsed = parseSnapshot({ ...one, activeTab: 7, tabs: [one.tabs[0], two.tabs[0]] })!;
    expect(parsed.activeTab).toBe(1);
    expect(parsed.tabs[1].panes.c).toEqual({ launch: {}, title: null, scrollback: '', name: 'n' });
    const good = parseSnapshot(
      snapshot({}, { panes: { a: pane({ cwd: 'C:\\work', session: 'abc-1.2' }), b: pane() } }),
    )!;
    expect(good.tabs[0].panes.a).toMatchObject({ cwd: 'C:\\work', session: 'abc-1.2' });
  });

  test('a long scrollback keeps its last 262,144 characters from a whole line', () => {
    const text = 'x'.repeat(100_000) + '\n' + 'y'.repeat(199_999) + '\n' + 'z'.repeat(1);
    const cut = cutScrollback(text);
    expect(cut.length).toBeLessThanOrEqual(262_144);
    expect(cut.startsWith('y')).toBe(true);
    expect(cutScrollback('short')).toBe('short');
  });
});

describe('restore and save', () => {
  function setup(restoreSessions = true) {
    const core = createPreviewCore({ storage: memoryStorage() });
    const app = createAppStore({
      core,
      storage: memoryStorage(),
      apply: () => {},
      applyName: () => {},
      watchSystem: () => () => {},
    });
    let n = 0;
    const workspace = createWorkspaceStore({
      record: (r) => void app.getState().record(r),
      newId: () => `t${++n}`,
    });
    if (!restoreSessions) {
      app.setState({
        settings: {
          ...app.getState().settings,
          values: { ...app.getState().settings.values, 'terminal.restoreSessions': false },
        },
      });
    }
    return { core, app, workspace };
  }

  test('a stored snapshot comes back with its panes, restored records and the active tab', async () => {
    const { core, app, workspace } = setup();
    const one = snapshot();
    const two = snapshot(
      {},
      {
        root: { type: 'leaf', pane: 'c' },
        activePane: 'c',
        panes: { c: pane({ cwd: '/srv', session: 's1', scrollback: 'old' }) },
      },
    );
    await core.uiStateSet(snapshotKey, { ...one, activeTab: 1, tabs: [one.tabs[0], two.tabs[0]] });
    expect(await restoreWorkspace(app, workspace)).toBe(3);
    const w = workspace.getState();
    expect(w.tabs).toHaveLength(2);
    expect(w.activeTab).toBe(w.tabs[1].id);
    expect(w.panes.c).toMatchObject({
      status: 'starting',
      lastCwd: '/srv',
      restored: { scrollback: 'old', session: 's1', cwd: '/srv' },
    });
    const [event] = await core.recentAudit(1);
    expect(event).toMatchObject({ action: 'ui.session.restore', details: { tabs: 2, panes: 3 } });
    const again = w.toSnapshot(() => 'new screen', new Date(0))!;
    expect(again.tabs[1].panes.c).toMatchObject({ scrollback: 'old', session: 's1', cwd: '/srv' });
  });

  test('a snapshot already read replaces the workspace before the call returns', async () => {
    const { app, workspace } = setup();
    const restoring = restoreSnapshot(app, workspace, snapshot());
    // The first render's commit mounts these panes: nothing may wait for a later turn.
    expect(workspace.getState().tabs).toHaveLength(1);
    expect(await restoring).toBe(2);
    expect(await restoreSnapshot(app, workspace, null)).toBe(0);
  });

  test('with restore sessions off nothing is restored', async () => {
    const { core, app, workspace } = setup(false);
    await core.uiStateSet(snapshotKey, snapshot());
    expect(await restoreWorkspace(app, workspace)).toBe(0);
  });

  test('the saver writes after a quiet 1.5 s, skips unchanged content and clears on the last tab', async () => {
    vi.useFakeTimers();
    const { core, app, workspace } = setup();
    const set = vi.spyOn(core, 'uiStateSet');
    const clear = vi.spyOn(core, 'uiStateClear');
    const saver = startSnapshotSaver(app, workspace, {
      serialize: () => 'screen',
      target: new EventTarget() as Window,
    });
    workspace.getState().newTab();
    await vi.advanceTimersByTimeAsync(1499);
    expect(set).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(set).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(set).toHaveBeenCalledTimes(1);
    workspace.getState().closeTab(workspace.getState().tabs[0].id);
    await vi.advanceTimersByTimeAsync(1500);
    expect(clear).toHaveBeenCalledWith(snapshotKey);
    saver.stop();
  });

  test('switching restore sessions off clears at once; output is caught by the periodic save', async () => {
    vi.useFakeTimers();
    const { core, app, workspace } = setup();
    let screen = 'one';
    const set = vi.spyOn(core, 'uiStateSet');
    const clear = vi.spyOn(core, 'uiStateClear');
    const saver = startSnapshotSaver(app, workspace, {
      serialize: () => screen,
      target: new EventTarget() as Window,
    });
    workspace.getState().newTab();
    await vi.advanceTimersByTimeAsync(1500);
    screen = 'two';
    await vi.advanceTimersByTimeAsync(15_000);
    expect(set).toHaveBeenCalledTimes(2);
    await app.getState().setSetting('terminal.restoreSessions', false);
    expect(clear).toHaveBeenCalledTimes(1);
    saver.stop();
  });
});

describe('session reaper', () => {
  test('reaps once when every restored pane has settled, early settles included', () => {
    const reap = vi.fn(async () => 0);
    settle('a');
    const reaper = startSessionReaper(['a', 'b'], reap);
    expect(reap).not.toHaveBeenCalled();
    settle('b');
    settle('b');
    expect(reap).toHaveBeenCalledTimes(1);
    expect(reaper.done).toBe(true);
  });

  test('a pane that never settles delays the reap by 15 s at most; none to wait for reaps at once', () => {
    vi.useFakeTimers();
    const reap = vi.fn(async () => 0);
    startSessionReaper(['a'], reap);
    vi.advanceTimersByTime(14_999);
    expect(reap).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(reap).toHaveBeenCalledTimes(1);
    const now = vi.fn(async () => 0);
    startSessionReaper([], now);
    expect(now).toHaveBeenCalledTimes(1);
  });
});
