import { afterEach, describe, expect, test, vi } from 'vitest';
import type { UiAuditRequest } from '../../../../src/bridge/types';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { allPanes, stackMembers } from '../../../../src/features/workspace/tree';

afterEach(() => vi.useRealTimers());

function setup() {
  const records: UiAuditRequest[] = [];
  let n = 0;
  const store = createWorkspaceStore({ record: (r) => records.push(r), newId: () => `id${++n}` });
  const s = () => store.getState();
  const tab = () => s().tabs.find((t) => t.id === s().activeTab)!;
  return { store, s, tab, records, actions: () => records.map((r) => r.action) };
}

describe('tabs', () => {
  test('closing the last pane closes the tab, keeps it for reopening, records only the pane', () => {
    const { s, tab, actions } = setup();
    s().newTab({ shell: '/bin/zsh', input: 'ls' });
    const pane = tab().activePane;
    s().setPaneActivity(pane, { cwd: '/home/u/src' });
    s().closePane(pane);
    expect(s().tabs).toEqual([]);
    expect(s().activeTab).toBeNull();
    expect(s().closedTabs[0].panes[pane].launch).toEqual({
      shell: '/bin/zsh',
      input: 'ls',
      cwd: '/home/u/src',
    });
    expect(actions()).toEqual(['ui.tab.new', 'ui.pane.close']);
    const reopened = s().reopenTab()!;
    expect(s().activeTab).toBe(reopened);
    const fresh = tab().activePane;
    expect(fresh).not.toBe(pane);
    expect(s().panes[fresh]).toMatchObject({ status: 'starting', launch: { cwd: '/home/u/src' } });
    expect(s().reopenTab()).toBeNull();
  });

  test("a split and a new tab open in the active pane's current folder unless their launch names one", () => {
    const { s, tab } = setup();
    s().newTab({ shell: '/bin/zsh', cwd: '/home/u', input: 'ls' });
    const first = tab().activePane;
    // Before the shell has told its folder the launch stands as it is.
    const early = s().split('row')!;
    expect(s().panes[early].launch).toEqual({ shell: '/bin/zsh', cwd: '/home/u' });
    s().focusPane(first);
    s().setPaneActivity(first, { cwd: '/etc' });
    const split = s().split('column')!;
    expect(s().panes[split].launch).toEqual({ shell: '/bin/zsh', cwd: '/etc' });
    s().setPaneActivity(split, { cwd: '/var/log' });
    const own = s().split('row', { cwd: '/srv', input: 'claude' })!;
    expect(s().panes[own].launch).toEqual({ cwd: '/srv', input: 'claude' });
    s().focusPane(split);
    s().newTab({ shell: '/bin/bash' });
    expect(s().panes[tab().activePane].launch).toEqual({ shell: '/bin/bash', cwd: '/var/log' });
  });

  test('eleven closed tabs keep the ten newest; the active tab moves to the next one', () => {
    const { s } = setup();
    const ids = Array.from({ length: 11 }, () => s().newTab());
    s().activateTab(ids[3]);
    s().closeTab(ids[3]);
    expect(s().activeTab).toBe(ids[4]);
    for (const id of ids) s().closeTab(id);
    expect(s().closedTabs).toHaveLength(10);
  });

  test('cycling and moving tabs wrap or clamp', () => {
    const { s } = setup();
    const [a, b, c] = [s().newTab(), s().newTab(), s().newTab()];
    s().cycleTab(1);
    expect(s().activeTab).toBe(a);
    s().cycleTab(-2);
    expect(s().activeTab).toBe(b);
    s().moveActiveTab(5);
    expect(s().tabs.map((t) => t.id)).toEqual([a, c, b]);
    s().moveTab(0, 9);
    expect(s().tabs.map((t) => t.id)).toEqual([a, c, b]);
  });

  test.each([
    ['   ', null],
    ['  build  ', 'build'],
    ['x'.repeat(100), 'x'.repeat(80)],
  ])('renaming a tab to %j stores %j', (name, stored) => {
    const { s, tab, records } = setup();
    s().newTab();
    s().renameTab(tab().id, 'old');
    s().renameTab(tab().id, name);
    expect(tab().name).toBe(stored);
    s().renameTab(tab().id, name);
    expect(records.filter((r) => r.action === 'ui.tab.rename')).toHaveLength(2);
  });
});

describe('panes', () => {
  test('split inherits the launch without input, clears the zoom and records the direction', () => {
    const { s, tab, records } = setup();
    s().newTab({ shell: 'fish', input: 'make' });
    const first = tab().activePane;
    s().split('row');
    s().toggleZoom();
    expect(tab().zoomed).not.toBeNull();
    const third = s().split('column')!;
    expect(tab().zoomed).toBeNull();
    expect(tab().activePane).toBe(third);
    expect(s().panes[third].launch).toEqual({ shell: 'fish' });
    expect(records.at(-1)).toEqual({
      action: 'ui.pane.split',
      targetType: 'pane',
      targetId: third,
      details: { dir: 'column' },
    });
    expect(allPanes(tab().root)[0]).toBe(first);
  });

  test('with the tab zoomed, moving focus, cycling, resizing and swapping do nothing', () => {
    const { s, tab } = setup();
    s().newTab();
    s().split('row');
    s().toggleZoom();
    const before = tab();
    s().focusDirection('inline-start');
    s().cyclePane(1);
    s().resizeActive('inline-start', 0.05);
    s().swapActive('inline-start');
    expect(tab()).toBe(before);
  });

  test('closing the active pane picks the pane before it; the zoom follows a stack', () => {
    const { s, tab } = setup();
    s().newTab();
    const a = tab().activePane;
    const b = s().split('row')!;
    const c = s().split('row')!;
    s().focusPane(b);
    s().closePane(b);
    expect(tab().activePane).toBe(a);
    expect(tab().root).toMatchObject({ type: 'split', sizes: [0.5, 0.5] });
    s().focusPane(c);
    const d = s().newInStack()!;
    s().toggleZoom();
    expect(tab().zoomed).toBe(d);
    s().closePane(d);
    expect(tab()).toMatchObject({ activePane: c, zoomed: c });
  });

  test('a stack of three with the second shown', () => {
    const { s, tab } = setup();
    s().newTab();
    const a = tab().activePane;
    const b = s().newInStack()!;
    const c = s().newInStack()!;
    s().focusPane(b);
    s().closePane(c);
    expect(tab().activePane).toBe(b);
    s().newInStack();
    s().focusPane(b);
    s().closePane(b);
    expect(stackMembers(tab().root, a)).toHaveLength(2);
    expect(tab().activePane).not.toBe(a);
  });

  test('unstack puts the pane after the rest, active', () => {
    const { s, tab, actions } = setup();
    s().newTab();
    const a = tab().activePane;
    const b = s().newInStack()!;
    s().unstack();
    expect(tab().root).toEqual({
      type: 'split',
      dir: 'row',
      children: [
        { type: 'leaf', pane: a },
        { type: 'leaf', pane: b },
      ],
      sizes: [0.5, 0.5],
    });
    expect(tab().activePane).toBe(b);
    expect(actions()).toContain('ui.pane.unstack');
  });

  test('evenOut on an even tab records nothing; on an uneven split it records the scope', () => {
    const { s, tab, actions } = setup();
    s().newTab();
    s().split('row');
    s().evenOut();
    expect(actions()).not.toContain('ui.pane.even');
    s().resize(tab().id, [], 0, 0.7);
    s().evenOut(tab().id, []);
    expect(tab().root).toMatchObject({ sizes: [0.5, 0.5] });
    expect(actions().at(-1)).toBe('ui.pane.even');
  });

  test('activity patches that change nothing leave the state untouched', () => {
    const { store, s, tab } = setup();
    s().newTab();
    const id = tab().activePane;
    s().setPaneActivity(id, { running: 'make' });
    const state = store.getState();
    s().setPaneActivity(id, { running: 'make' });
    s().clearAttention(id);
    s().notifyBell(id, true);
    s().renamePane(id, '  ');
    expect(store.getState()).toBe(state);
    s().notifyBell(id, false);
    expect(s().panes[id].attention).toBe(true);
  });
});

describe('close requests', () => {
  test('a busy tab asks first; an idle one closes at once', () => {
    const { s, tab, records } = setup();
    s().newTab();
    const a = tab().activePane;
    const b = s().split('row')!;
    s().setPaneActivity(a, { running: 'npm test' });
    s().setPaneActivity(b, { foreground: 'program' });
    s().requestClose('tab', tab().id, true);
    expect(s().closeRequest).toEqual({ kind: 'tab', id: tab().id, running: ['npm test', ''] });
    s().resolveCloseRequest(false);
    expect(s().tabs).toHaveLength(1);
    expect(records.at(-1)).toMatchObject({
      action: 'ui.tab.close.confirm',
      outcome: 'denied',
      details: { running: 2 },
    });
    s().requestClose('tab', tab().id, false);
    expect(s().tabs).toHaveLength(0);

    s().newTab();
    s().setPaneStatus(tab().activePane, 'exited', 1);
    s().setPaneActivity(tab().activePane, { running: 'stale' });
    s().requestClose('pane', tab().activePane, true);
    expect(s().tabs).toHaveLength(0);
  });
});
