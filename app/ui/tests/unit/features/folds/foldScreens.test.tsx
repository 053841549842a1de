import { act, fireEvent, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, test, vi } from 'vitest';
import type { FoldClient } from '../../../../src/bridge/others';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { createPreviewFolds, type PreviewFoldClient } from '../../../../src/bridge/previewFolds';
import { createAppStore } from '../../../../src/features/app-store';
import {
  FoldApiProvider,
  FoldNotices,
  FoldPanel,
  FoldsRoot,
  FoldView,
} from '../../../../src/features/folds';
import {
  createWorkspaceStore,
  type WorkspaceStore,
} from '../../../../src/features/workspace/store';
import { memoryStorage } from '../../../../src/lib/storage';
import { renderInProviders } from '../../providersHarness';

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  document.body.innerHTML = '';
  localStorage.clear();
});

const plain = (el: Element | null | undefined) =>
  (el?.textContent ?? '').replace(/[\u2068\u2069]/g, '');

function setup(folds: FoldClient = createPreviewFolds()) {
  const app = createAppStore({
    core: createPreviewCore({ storage: memoryStorage(), download: () => {} }),
    storage: memoryStorage(),
    apply: () => {},
    applyName: () => {},
    prefersDark: () => false,
    watchSystem: () => () => {},
  });
  const recorded: { action: string; targetId?: string; details?: unknown }[] = [];
  app.setState({
    record: async (r) => {
      recorded.push(r);
    },
  });
  const workspace = createWorkspaceStore({ record: () => {} });
  const render = (node: React.ReactNode) =>
    renderInProviders(
      app,
      workspace,
      null,
      <FoldApiProvider value={folds}>{node}</FoldApiProvider>,
    );
  return { app, workspace, folds, recorded, render };
}

async function makeFold(folds: PreviewFoldClient, members = ['claude', 'codex'], tasks = 1) {
  const [detail] = (await folds.create({
    goal: 'Write the parser',
    name: 'Parser',
    members,
    lead: members[0],
  })) as [{ fold: { id: string } }];
  const key = detail.fold.id;
  for (let i = 1; i <= tasks; i++) await folds.addTask(key, `Task ${i}`, '', null);
  return key;
}

function memberPane(workspace: WorkspaceStore, foldId: string, member: string) {
  return workspace.getState().newTab({
    cwd: '/r',
    env: [
      ['QUORVANE_FOLD_ID', foldId],
      ['QUORVANE_FOLD_MEMBER', member],
    ],
    input: 'claude',
  });
}

/** Waits for an element the last step brings. */
const found = <T extends Element>(selector: string, root: ParentNode = document.body) =>
  waitFor(() => {
    const el = root.querySelector<T>(selector);
    if (!el) throw new Error(`no ${selector}`);
    return el;
  });

const emit = (name: string, detail?: unknown) =>
  act(() => {
    window.dispatchEvent(new CustomEvent(name, { detail }));
  });

describe('FoldsRoot', () => {
  test('routes the panel and open events', async () => {
    const s = setup();
    const folds = s.folds as PreviewFoldClient;
    const key = await makeFold(folds);
    const other = await makeFold(folds);
    const host = s.render(<FoldsRoot />);
    const panel = () => host.querySelector('.fold-panel');
    const view = () => host.querySelector('.fold-view');

    await emit('quorvane:fold-panel', { smart: true });
    expect(panel()).not.toBeNull();
    await emit('quorvane:fold-panel');
    expect(panel()).toBeNull();

    await emit('quorvane:fold-open', { mode: 'dock' });
    expect(view()).toBeNull();
    await emit('quorvane:fold-open', { foldId: key, mode: 'sideways' });
    expect(view()?.getAttribute('data-fold-id')).toBe(key);
    expect(s.recorded.at(-1)).toEqual({
      action: 'ui.fold.open',
      targetType: 'fold',
      targetId: key,
    });

    // The same fold opened again with a mode is a new view.
    const first = view();
    await emit('quorvane:fold-open', { foldId: key });
    expect(view()).toBe(first);
    await emit('quorvane:fold-open', { foldId: key, mode: 'page' });
    expect(view()).not.toBe(first);
    expect(view()?.classList.contains('fold-view--page')).toBe(true);
    expect(s.recorded.at(-1)?.details).toEqual({ mode: 'page' });

    // With a view open, the smart toggle closes it and leaves the panel closed.
    await emit('quorvane:fold-panel', { smart: true });
    expect(view()).toBeNull();
    expect(panel()).toBeNull();

    // A fold member's pane in the active tab: the toggle opens that fold instead of the panel.
    act(() => void memberPane(s.workspace, other, 'codex'));
    await emit('quorvane:fold-panel', { smart: true });
    expect(view()?.getAttribute('data-fold-id')).toBe(other);
    expect(panel()).toBeNull();

    await emit('quorvane:fold-panel', { all: true });
    expect(view()).toBeNull();
    expect(panel()).not.toBeNull();
  });
});

describe('FoldPanel', () => {
  test('live folds with progress and waiting count, ended ones apart; a failure keeps the rows', async () => {
    const folds = createPreviewFolds();
    const live = await makeFold(folds, ['claude'], 2);
    await folds.approve(live, null);
    await folds.handIn(live, 1, 'claude', 'done');
    await folds.merge(live, 1);
    await folds.handIn(live, 2, 'claude', 'done');
    const ended = await makeFold(folds);
    await folds.end(ended);
    const s = setup(folds);
    vi.useFakeTimers();
    const host = s.render(
      <FoldPanel highlight={live} onOpen={() => {}} onNew={() => {}} onClose={() => {}} />,
    );
    await act(async () => vi.advanceTimersByTimeAsync(0));
    const row = host.querySelector(`.fold-panel__row[data-fold-id="${live}"]`);
    expect(row?.hasAttribute('data-highlight')).toBe(true);
    expect(plain(row)).toContain('Active');
    expect(plain(row)).toContain('1 of 2 tasks merged');
    expect(plain(row)).toContain('1 needs you');
    expect(plain(host.querySelector('.fold-panel__ended summary'))).toBe('Ended (1)');

    vi.spyOn(folds, 'list').mockRejectedValue({
      code: 'database',
      message: 'database error: locked',
    });
    await act(async () => vi.advanceTimersByTimeAsync(3000));
    vi.useRealTimers();
    expect(plain(host.querySelector('[role="alert"]'))).toBe('database error: locked');
    expect(host.querySelector(`.fold-panel__row[data-fold-id="${live}"]`)).not.toBeNull();
  });

  test('never starts a load while the last one runs', async () => {
    vi.useFakeTimers();
    const folds = createPreviewFolds();
    let answer: (v: never[]) => void = () => {};
    const list = vi.spyOn(folds, 'list').mockImplementation(() => new Promise((r) => (answer = r)));
    const s = setup(folds);
    s.render(<FoldPanel highlight={null} onOpen={() => {}} onNew={() => {}} onClose={() => {}} />);
    await act(async () => vi.advanceTimersByTimeAsync(9000));
    expect(list).toHaveBeenCalledTimes(1);
    await act(async () => answer([]));
    await act(async () => vi.advanceTimersByTimeAsync(3000));
    expect(list).toHaveBeenCalledTimes(2);
    vi.useRealTimers();
  });
});

describe('FoldNotices', () => {
  test('at most three; a dismissal lets the fourth in; the open fold is hidden; fresh ones ask for attention', async () => {
    const folds = createPreviewFolds();
    const key = await makeFold(folds, ['claude'], 4);
    await folds.approve(key, null);
    for (const seq of [1, 2, 3, 4]) await folds.handIn(key, seq, 'claude', 's');
    const s = setup(folds);
    vi.spyOn(document, 'hasFocus').mockReturnValue(false);
    const onFresh = vi.fn();
    const onReview = vi.fn();
    const user = userEvent.setup();
    const host = s.render(<FoldNotices hiddenFold={null} onReview={onReview} onFresh={onFresh} />);
    const texts = () => [...host.querySelectorAll('.fold-notice__text')].map(plain);
    await waitFor(() =>
      expect(texts()).toEqual([1, 2, 3].map((n) => `Fold “Parser”: task ${n} is ready to merge.`)),
    );
    expect(onFresh).toHaveBeenCalledTimes(1);

    await user.click(host.querySelector('[aria-label="Dismiss"]')!);
    expect(texts().map((x) => x.match(/task (\d)/)?.[1])).toEqual(['2', '3', '4']);

    await user.click(host.querySelector('.fold-notice .btn--primary')!);
    expect(onReview).toHaveBeenCalledWith(key);
    expect(s.recorded.at(-1)).toEqual({
      action: 'ui.fold.notice.review',
      targetType: 'fold',
      targetId: key,
      details: { kind: 'review', seq: 2 },
    });

    const read = vi.spyOn(folds, 'detail');
    const hidden = s.render(<FoldNotices hiddenFold={key} onReview={onReview} onFresh={onFresh} />);
    await waitFor(() => expect(read.mock.settledResults.length).toBeGreaterThan(0));
    await act(async () => {});
    expect(hidden.querySelector('.fold-notice')).toBeNull();
  });
});

describe('FoldView', () => {
  async function view(
    folds: PreviewFoldClient,
    key: string,
    prepare?: (s: ReturnType<typeof setup>) => void,
  ) {
    const s = setup(folds);
    prepare?.(s);
    const host = s.render(<FoldView foldId={key} onClose={() => {}} />);
    await waitFor(() => expect(host.querySelector('.fold-view__goal')).not.toBeNull());
    const user = userEvent.setup();
    const button = (name: string, root: ParentNode = host) =>
      [...root.querySelectorAll('button')].find(
        (b) =>
          plain(b) === name ||
          b.getAttribute('aria-label')?.replace(/[\u2068\u2069]/g, '') === name,
      );
    const click = (name: string, root?: ParentNode) => {
      const b = button(name, root);
      if (!b) throw new Error(`no button ${name}`);
      // A click without the pointer's way there: hovering a member row highlights its pane.
      fireEvent.click(b);
    };
    const status = () => plain(host.querySelector('.fold-view__status'));
    return { ...s, host, user, button, click, status };
  }

  test('member rows: pane states and the actions each one offers', async () => {
    const folds = createPreviewFolds();
    const key = await makeFold(folds, ['claude', 'codex', 'gemini']);
    const v = await view(folds, key, (s) => {
      const tab = memberPane(s.workspace, key, 'codex');
      const pane = s.workspace.getState().tabs.find((t) => t.id === tab)!.activePane;
      s.workspace.getState().setPaneStatus(pane, 'exited', 0);
    });
    const row = (m: string) => v.host.querySelector(`.fold-member[data-member="${m}"]`)!;
    const items = (m: string) => {
      fireEvent.click(row(m).querySelector('.fold-menu > button')!);
      return [...row(m).querySelectorAll('.fold-menu__items button')].map((b) =>
        b.getAttribute('data-action'),
      );
    };
    expect(plain(row('codex').querySelector('.fold-pill'))).toBe('not running');
    expect(row('codex').querySelector('.fold-avatar')?.getAttribute('data-state')).toBe('off');
    expect(items('codex')).toEqual(['show', 'nudge', 'remove']);
    expect(v.button('Start', row('codex'))).toBeDefined();
    expect(plain(row('gemini').querySelector('.fold-pill'))).toBe('pane closed');
    expect(items('gemini')).toEqual(['nudge', 'remove']);
    expect(items('claude')).toEqual(['nudge']);
  });

  test('add picks a free name, and the new member opens in the fold tab', async () => {
    const folds = createPreviewFolds();
    const key = await makeFold(folds, ['codex', 'codex-2']);
    const v = await view(folds, key);
    const select = v.host.querySelector('.fold-members__add select') as HTMLSelectElement;
    await v.user.selectOptions(select, 'codex');
    v.click('Add codex');
    await waitFor(() => expect(v.status()).toBe('Added codex-3.'));
    const tab = v.workspace.getState().tabs[0];
    expect(tab.name).toBe('fold: Parser');
    expect(Object.values(v.workspace.getState().panes).map((p) => p.name)).toEqual(['codex-3']);
  });

  test('renaming to blank clears the label and the pane name', async () => {
    const folds = createPreviewFolds();
    const key = await makeFold(folds, ['claude', 'codex']);
    await folds.renameMember(key, 'codex', 'Cody');
    const v = await view(folds, key, (s) => {
      memberPane(s.workspace, key, 'codex');
      const pane = Object.keys(s.workspace.getState().panes)[0];
      s.workspace.getState().renamePane(pane, 'Cody');
    });
    v.click('Rename Cody');
    const field = await found<HTMLInputElement>('.fold-member__name input', v.host);
    expect(field.value).toBe('Cody');
    fireEvent.input(field, { target: { value: '  ' } });
    v.click('Save');
    await waitFor(() => expect(v.status()).toBe('Renamed to codex.'));
    expect(Object.values(v.workspace.getState().panes)[0].name).toBe(null);
    expect(
      plain(v.host.querySelector('.fold-member[data-member="codex"] .fold-member__name')),
    ).toBe('codex');
  });

  test.each([
    ['with an owner the task goes back with the conflict note', 'codex', true],
    ['without an owner the conflict is only reported', null, false],
  ])('a merge conflict %s', async (_, owner, sent) => {
    const folds = createPreviewFolds();
    const key = await makeFold(folds, ['claude', 'codex']);
    await folds.approve(key, null);
    await folds.handIn(key, 1, 'codex', 'done');
    const d = (await folds.detail(key)) as { tasks: { owner: string | null }[] };
    vi.spyOn(folds, 'detail').mockResolvedValue({
      ...d,
      tasks: [{ ...d.tasks[0], owner }],
    } as never);
    vi.spyOn(folds, 'merge').mockResolvedValue({ kind: 'conflict', files: ['a.ts', 'b.ts'] });
    const changes = vi.spyOn(folds, 'requestChanges');
    const v = await view(folds, key);
    v.click('Merge');
    await waitFor(() => expect(v.status()).toMatch(/^Task 1 conflicts in a\.ts, b\.ts\./));
    if (sent) {
      expect(changes).toHaveBeenCalledWith(
        key,
        1,
        expect.stringContaining('conflict in a.ts, b.ts.'),
      );
      expect(v.status()).toBe(
        'Task 1 conflicts in a.ts, b.ts. Nothing was merged; sent it back to codex to resolve and hand in again.',
      );
    } else {
      expect(changes).not.toHaveBeenCalled();
      expect(v.status()).toMatch(
        /^Task 1 conflicts in a\.ts, b\.ts\. Nothing was merged; ask its owner/,
      );
    }
  });

  test('the note of a sent-back task: capped, Ctrl+Enter sends it trimmed, Escape cancels', async () => {
    const folds = createPreviewFolds();
    const key = await makeFold(folds, ['claude', 'codex']);
    await folds.approve(key, null);
    await folds.handIn(key, 1, 'codex', 'done');
    const changes = vi.spyOn(folds, 'requestChanges');
    const v = await view(folds, key);
    const box = () =>
      v.host.querySelector<HTMLTextAreaElement>('textarea[aria-label="What should change?"]');
    const press = (init: KeyboardEventInit) => fireEvent.keyDown(box()!, init);
    v.click('Request changes');
    await waitFor(() => expect(box()).not.toBeNull());
    expect(document.activeElement).toBe(box());
    expect(box()!.maxLength).toBe(4000);
    press({ key: 'Escape' });
    expect(box()).toBeNull();
    v.click('Request changes');
    fireEvent.input(await found('textarea[aria-label="What should change?"]'), {
      target: { value: '  add tests  ' },
    });
    press({ key: 'Enter', ctrlKey: true });
    await waitFor(() => expect(v.status()).toBe('Sent task 1 back with your note.'));
    expect(changes).toHaveBeenCalledWith(key, 1, 'add tests');
    expect(box()).toBeNull();
  });

  test('cancelling a drop records the answer and changes nothing', async () => {
    const folds = createPreviewFolds();
    const key = await makeFold(folds, ['claude']);
    await folds.approve(key, null);
    const drop = vi.spyOn(folds, 'dropTask');
    const v = await view(folds, key);
    v.click('Drop');
    v.click('Cancel', await found('.fold-confirm'));
    await waitFor(() => expect(v.recorded.at(-1)?.action).toBe('ui.fold.task.confirm'));
    expect(drop).not.toHaveBeenCalled();
    expect(v.recorded.at(-1)).toEqual({
      action: 'ui.fold.task.confirm',
      targetType: 'task',
      targetId: expect.any(String),
      details: { action: 'drop', seq: 1, confirmed: false },
    });
  });

  test('bringing the work in merges only: nothing is tried or built', async () => {
    const folds = createPreviewFolds();
    const key = await makeFold(folds, ['claude']);
    await folds.approve(key, null);
    await folds.handIn(key, 1, 'claude', 'done');
    await folds.merge(key, 1);
    const tryIt = vi.spyOn(folds, 'tryIt');
    const install = vi.spyOn(folds, 'installTile');
    const v = await view(folds, key);
    v.click('Bring into main', v.host.querySelector('.fold-view__actions')!);
    v.click('Bring into main', await found('.fold-confirm'));
    await waitFor(() => expect(v.status()).toBe("The fold's work is now in main in your folder."));
    expect(tryIt).not.toHaveBeenCalled();
    expect(install).not.toHaveBeenCalled();
    expect(v.recorded.map((r) => r.action)).toContain('ui.fold.bring-in.confirm');
    expect(plain(v.host.querySelector('.fold-callout'))).toContain('The work is in your folder');
  });

  test('an archived fold offers no task, member or end actions', async () => {
    const folds = createPreviewFolds();
    const key = await makeFold(folds, ['claude', 'codex'], 2);
    await folds.end(key);
    const v = await view(folds, key);
    expect(v.host.querySelector('.fold-task-actions, .fold-menu, .fold-members__add')).toBeNull();
    expect(v.button('End fold')).toBeUndefined();
    expect(v.button('Add task')).toBeUndefined();
    expect(v.host.querySelectorAll('.fold-card')).toHaveLength(2);
  });
});
