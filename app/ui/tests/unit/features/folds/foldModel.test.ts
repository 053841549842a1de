import { describe, expect, test } from 'vitest';
import {
  avatarHue,
  avatarState,
  boardColumn,
  boardOf,
  clampFoldViewWidth,
  conflictNote,
  eventArgs,
  eventIcon,
  eventMessageId,
  eventTone,
  fnv1a,
  foldNotices,
  freshNoticeKeys,
  headerAction,
  initialsOf,
  freeMemberName,
  parsePlacement,
  progressOf,
  sortActivity,
  taskActions,
  type FoldDetail,
  type FoldStatus,
  type FoldTask,
  type TaskStatus,
} from '../../../../src/features/folds/model';
import { createTranslator } from '../../../../src/features/i18n';

const plain = (s: string) => s.replace(/[\u2068\u2069]/g, '');

function task(seq: number, status: TaskStatus, patch: Partial<FoldTask> = {}): FoldTask {
  return {
    id: `t${seq}`,
    seq,
    title: `Task ${seq}`,
    body: '',
    status,
    assignee: null,
    owner: null,
    createdBy: 'user',
    summary: null,
    commitSha: null,
    mergedSha: null,
    updatedAt: `2026-01-0${seq}T00:00:00.000Z`,
    notes: [],
    ...patch,
  };
}

function detail(status: FoldStatus, tasks: FoldTask[], patch: Partial<FoldDetail['fold']> = {}) {
  return {
    fold: {
      id: 'f1',
      slug: 'parser',
      name: 'Parser',
      goal: 'g',
      repo: '/r',
      baseBranch: 'main',
      integrationBranch: 'fold/parser/integration',
      folder: '/f',
      status,
      plan: '',
      planUpdatedBy: null,
      approvedAt: null,
      createdBy: 'user',
      createdAt: '',
      updatedAt: '',
      broughtInAt: null,
      broughtInHead: null,
      autopilot: 'ask',
      allowInstalls: false,
      ...patch,
    },
    members: [],
    tasks,
    wakeLine: '',
  } as FoldDetail;
}

describe('fold notices', () => {
  test('plan, questions and reviews in task order, each keyed by what caused it', () => {
    const d = detail(
      'draft',
      [task(1, 'draft'), task(2, 'blocked', { owner: 'codex' }), task(3, 'review')],
      {
        plan: 'Plan ✓',
        planUpdatedBy: 'claude',
      },
    );
    expect(foldNotices(d).map((n) => [n.kind, n.key, n.seq, n.member])).toEqual([
      ['plan', 'f1:plan:claude:6', null, null],
      ['question', 'f1:question:2:2026-01-02T00:00:00.000Z', 2, 'codex'],
      ['review', 'f1:review:3:2026-01-03T00:00:00.000Z', 3, null],
    ]);
    expect(foldNotices(detail('draft', [task(1, 'draft')]))[0].key).toBe('f1:plan:');
  });

  test.each([
    ['done, not brought in: only the finish notice', 'done', null, ['f1:finish']],
    ['done and brought in: nothing', 'done', '2026-01-09T00:00:00.000Z', []],
    ['archived: nothing', 'archived', null, []],
  ] as const)('%s', (_, status, broughtInAt, keys) => {
    const d = detail(status, [task(1, 'review'), task(2, 'blocked')], { broughtInAt });
    expect(foldNotices(d).map((n) => n.key)).toEqual(keys);
  });

  test('a blocked task updated again is a fresh notice; seen keys stay seen', () => {
    const first = foldNotices(detail('active', [task(1, 'blocked')]));
    const a = freshNoticeKeys(first, new Set());
    expect(a.fresh).toEqual([first[0].key]);
    expect(freshNoticeKeys(first, a.seen).fresh).toEqual([]);
    const again = foldNotices(
      detail('active', [task(1, 'blocked', { updatedAt: '2026-02-01T00:00:00.000Z' })]),
    );
    expect(freshNoticeKeys(again, a.seen).fresh).toEqual([again[0].key]);
  });
});

describe('the board', () => {
  test.each([
    ['draft', 'draft', 'todo'],
    ['draft', 'active', 'waiting'],
    ['open', 'active', 'todo'],
    ['working', 'active', 'progress'],
    ['blocked', 'active', 'waiting'],
    ['review', 'done', 'waiting'],
    ['merged', 'active', 'done'],
    ['dropped', 'archived', 'done'],
  ] as const)('a %s task of a %s fold sits in %s', (status, fold, column) => {
    expect(boardColumn({ status }, fold)).toBe(column);
  });

  test('columns keep seq order, merged before dropped', () => {
    const b = boardOf(
      detail('active', [task(3, 'merged'), task(1, 'dropped'), task(2, 'merged'), task(4, 'open')]),
    );
    expect(b.done.map((t) => t.seq)).toEqual([2, 3, 1]);
    expect(b.todo.map((t) => t.seq)).toEqual([4]);
  });

  test.each([
    ['draft', 'draft', ['drop']],
    ['draft', 'active', ['approve', 'drop']],
    ['open', 'draft', ['drop']],
    ['open', 'active', ['complete', 'drop']],
    ['working', 'active', ['complete', 'drop']],
    ['blocked', 'active', ['answer', 'complete', 'drop']],
    ['blocked', 'done', ['answer', 'drop']],
    ['review', 'active', ['merge', 'changes', 'drop']],
    ['merged', 'active', []],
    ['dropped', 'active', []],
    ['review', 'archived', []],
    ['open', 'archived', []],
  ] as const)('a %s task of a %s fold offers %j', (status, fold, actions) => {
    expect(taskActions({ status }, fold)).toEqual(actions);
  });

  test('header action and progress', () => {
    expect(headerAction(detail('draft', [task(1, 'draft')]))).toBe('approve-plan');
    expect(headerAction(detail('draft', []))).toBe(null);
    expect(headerAction(detail('done', [task(1, 'merged')]))).toBe('bring-in');
    expect(headerAction(detail('done', [], { broughtInAt: 'x' }))).toBe(null);
    expect(
      progressOf(detail('active', [task(1, 'merged'), task(2, 'dropped'), task(3, 'open')])),
    ).toEqual({
      merged: 1,
      total: 2,
    });
  });
});

describe('conflictNote', () => {
  const tail =
    " Run `git merge fold/p/integration` in your worktree, resolve the conflicts so both your change and the work already merged keep doing what they should, run the project's checks, commit the merge, and hand the task in again.";
  const files = Array.from({ length: 12 }, (_, i) => `f${i + 1}`);
  test.each([
    [[], 'some files'],
    [['a.ts', 'b.ts'], 'a.ts, b.ts'],
    [files.slice(0, 10), files.slice(0, 10).join(', ')],
    [files, `${files.slice(0, 10).join(', ')} and 2 more`],
  ])('%j', (list, named) => {
    expect(conflictNote('fold/p/integration', list)).toBe(
      `Merging this task into the fold hit a conflict in ${named}.${tail}`,
    );
  });
});

describe('placement', () => {
  test.each([
    [1200, 1000, 600],
    [100, 1000, 320],
    [500.6, 2000, 501],
    [Number.NaN, 1000, 440],
    ['wide', 1000, 440],
    [1200, 3000, 900],
    [440, 400, 320],
    [null, 500, 320],
  ])('width %s in a window of %s opens at %s', (width, windowWidth, expected) => {
    expect(clampFoldViewWidth(width, windowWidth)).toBe(expected);
  });

  test.each([
    [null, { mode: 'dock', width: 440 }],
    ['not json', { mode: 'dock', width: 440 }],
    ['{"mode":"page","width":700}', { mode: 'page', width: 700 }],
    ['{"mode":"side","width":"700"}', { mode: 'dock', width: 440 }],
  ])('%s', (text, expected) => {
    expect(parsePlacement(text)).toEqual(expected);
  });
});

describe('avatars', () => {
  test('hue by place in the member list, else by the name hash', () => {
    const order = ['claude', 'codex', 'gemini', 'cursor', 'a', 'b', 'c', 'd', 'e'];
    expect(order.map((m) => avatarHue(m, order))).toEqual([
      262, 190, 145, 32, 330, 95, 0, 220, 262,
    ]);
    expect(fnv1a('')).toBe(2166136261);
    expect(fnv1a('a')).toBe(0xe40c292c);
    expect(avatarHue('stranger', [])).toBe(
      [262, 190, 145, 32, 330, 95, 0, 220][fnv1a('stranger') % 8],
    );
  });

  test.each([
    ['claude', 'CL'],
    ['codex-2', 'C2'],
    ['codex-1234', 'C12'],
    ['  Ada Lovelace  ', 'AL'],
    ['big_red-dog', 'BR'],
    ['x', 'X'],
    ['  - _ ', '?'],
  ])('%j shows %s', (name, initials) => {
    expect(initialsOf(name)).toBe(initials);
  });

  test.each([
    ['closed', 'busy', 'off'],
    ['stopped', 'idle', 'off'],
    ['running', 'busy', 'busy'],
    ['unknown', 'idle', 'idle'],
    ['running', 'unknown', 'unknown'],
  ])('pane %s, member %s: %s', (pane, member, state) => {
    expect(avatarState(pane, member)).toBe(state);
  });

  test('a new member takes the first free name', () => {
    expect(freeMemberName('codex', ['claude'])).toBe('codex');
    expect(freeMemberName('codex', ['codex', 'codex-2'])).toBe('codex-3');
  });
});

describe('activity', () => {
  const t = createTranslator('en');
  const say = (action: string, actor: string, details: Record<string, unknown> | null) =>
    plain(
      t(
        eventMessageId(action),
        eventArgs({ ts: '', actor, action, details }, (m) => (m === 'codex' ? 'Cody' : m)),
      ),
    );

  test.each([
    ['fold.create', 'Started the fold.', 'neutral', 'sparkle'],
    ['fold.plan.write', 'Wrote the plan.', 'neutral', 'edit'],
    ['fold.plan.approve', 'Approved the plan.', 'neutral', 'check'],
    ['fold.task.create', 'Drafted task 3.', 'neutral', 'plus'],
    ['fold.task.approve', 'Approved task 3.', 'neutral', 'check'],
    ['fold.task.assign', 'Assigned task 3 to Cody.', 'neutral', 'activity'],
    ['fold.task.claim', 'Claimed task 3.', 'accent', 'command'],
    ['fold.task.progress', 'Reported progress on task 3.', 'accent', 'activity'],
    ['fold.task.block', 'Asked a question on task 3.', 'warning', 'help'],
    ['fold.task.answer', 'Answered the question on task 3.', 'accent', 'edit'],
    ['fold.task.done', 'Handed in task 3.', 'success', 'check'],
    ['fold.task.release', 'Gave task 3 back.', 'neutral', 'activity'],
    ['fold.task.drop', 'Dropped task 3.', 'warning', 'close'],
    ['fold.task.complete', 'Marked task 3 done.', 'success', 'check'],
    ['fold.merge', 'Merged task 3.', 'success', 'check'],
    ['fold.merge.changes', 'Asked for changes on task 3.', 'warning', 'rerun'],
    ['fold.merge.conflict', 'Merging task 3 hit a conflict.', 'danger', 'close'],
    ['fold.member.add', 'Added Cody to the fold.', 'neutral', 'plus'],
    ['fold.member.rename', 'Renamed Cody.', 'neutral', 'edit'],
    ['fold.member.message', 'Sent Cody a message.', 'accent', 'send'],
    ['fold.member.remove', 'Removed Cody from the fold.', 'warning', 'close'],
    ['fold.bring-in', "Brought the fold's work in.", 'success', 'download'],
    ['fold.bring-in.conflict', 'Bringing the work in hit a conflict.', 'danger', 'close'],
    ['fold.archive', 'Ended the fold.', 'neutral', 'bookmark'],
    ['fold.member.state', 'Updated the fold.', 'neutral', 'activity'],
    ['tile.install', 'Updated the fold.', 'neutral', 'activity'],
  ])('%s by an agent: %j, %s, %s', (action, sentence, tone, icon) => {
    expect(say(action, 'claude', { task: 3, member: 'codex' })).toBe(sentence);
    expect(eventTone(action)).toBe(tone);
    expect(eventIcon(action)).toBe(icon);
  });

  test('arguments: you, the task number, member or else "to"', () => {
    expect(say('fold.task.create', 'local', { task: 2 })).toBe('Added task 2.');
    expect(say('fold.task.create', 'user', { task: '2' })).toBe('Added task 0.');
    expect(say('fold.task.assign', 'claude', { task: 1, to: 'codex' })).toBe(
      'Assigned task 1 to Cody.',
    );
    expect(
      eventArgs({ ts: '', actor: 'codex', action: 'x', details: null }, (m) => m.toUpperCase()),
    ).toEqual({
      who: 'CODEX',
      you: 'no',
      seq: 0,
      member: '',
    });
  });

  test('newest first; unreadable times count as 0; equal times keep their order', () => {
    const items = [
      { ts: '2026-01-01T10:00:00.000Z', actor: 'a', action: '1', details: null },
      { ts: 'garbage', actor: 'a', action: '2', details: null },
      { ts: '2026-01-02T10:00:00.000Z', actor: 'a', action: '3', details: null },
      { ts: '2026-01-01T10:00:00.000Z', actor: 'a', action: '4', details: null },
    ];
    expect(sortActivity(items).map((i) => i.action)).toEqual(['3', '1', '4', '2']);
  });
});
