import { describe, expect, test, vi } from 'vitest';
import type { Block, BlockOutput } from '../../../../../src/bridge/types';
import {
  canRerun,
  rerunInput,
  createBlockActions,
  type BlockApi,
} from '../../../../../src/features/terminal/blocks/actions';
import { blockDuration } from '../../../../../src/features/terminal/blocks/BlockBar';
import { crowdedBars, layoutBlocks } from '../../../../../src/features/terminal/blocks/layout';
import { byteSize, storedOutputText } from '../../../../../src/features/terminal/blocks/output';
import {
  clickSelect,
  emptySelection,
  keepExisting,
  navigate,
  type ClickMode,
  type Selection,
} from '../../../../../src/features/terminal/blocks/selection';
import { blockStatus } from '../../../../../src/features/terminal/blocks/status';
import { createTranslator } from '../../../../../src/features/i18n';
import { BlockMirror, type LineMarker } from '../../../../../src/features/terminal/blockMirror';

const t = createTranslator('en');
const plain = (s: string) => s.replace(/[\u2068\u2069]/g, '');

class Marker implements LineMarker {
  isDisposed = false;
  constructor(public line: number) {}
  dispose() {
    this.isDisposed = true;
  }
}

/**
 * A real mirror driven by marks. Each entry is a command with the buffer lines of its prompt,
 * output and end; `null` end leaves it running. `cursor.line` is where later marks land.
 */
function mirrorOf(
  cmds: { command: string; prompt: number; output: number; end: number | null; id?: string }[],
) {
  const at = { line: 0 };
  const m = new BlockMirror({
    marker: () => new Marker(at.line),
    markerAt: (line) => new Marker(line),
    cursorColumn: () => 0,
  });
  m.reset('s');
  cmds.forEach((c, i) => {
    at.line = c.prompt;
    m.apply({ kind: 'promptStart' });
    m.apply({ kind: 'commandStart' });
    m.apply({ kind: 'commandLine', command: c.command });
    at.line = c.output;
    m.apply({ kind: 'commandExecuted' });
    if (c.id) m.coreEvent({ kind: 'started', seq: i + 1, block: coreBlock(c.id, c.command) });
    if (c.end !== null) {
      at.line = c.end;
      m.apply({ kind: 'commandFinished', exitCode: 0 });
    }
  });
  return Object.assign(m, { cursor: at });
}

const coreBlock = (id: string, command: string): Block => ({
  id,
  sessionId: 's',
  seq: 1,
  command,
  commandSource: 'shell',
  cwd: '/w',
  gitBranch: null,
  startedAt: '2026-01-01T00:00:00.000Z',
  finishedAt: null,
  exitCode: null,
  state: 'running',
  interactive: false,
  outputBytes: 0,
  bookmarked: false,
  label: null,
});

describe('block status', () => {
  test.each([
    ['running', false, null, 'running'],
    ['running', true, null, 'interactive'],
    ['interrupted', true, null, 'interactive'],
    ['interrupted', false, null, 'interrupted'],
    ['finished', true, 0, 'ok'],
    ['finished', false, 0, 'ok'],
    ['finished', false, 2, 'failed'],
    ['finished', false, null, 'failed'],
  ] as const)('%s, interactive %s, exit %s is %s', (state, interactive, exitCode, want) => {
    expect(blockStatus({ state, interactive, exitCode })).toBe(want);
  });

  test('a finish recorded before the start shows no negative duration', () => {
    const [b] = mirrorOf([{ command: 'x', prompt: 0, output: 1, end: 2 }]).blocks;
    b.startedAt = 5000;
    b.finishedAt = 4000;
    expect(plain(blockDuration(b, 0, t))).toBe('0 ms');
  });
});

describe('selection', () => {
  const order = ['a', 'b', 'c', 'd'];
  const sel = (keys: string[], anchor: string | null): Selection => ({
    keys: new Set(keys),
    anchor,
  });
  test.each<[string, Selection, string, ClickMode, string[], string | null]>([
    ['plain click selects only the block', sel(['a', 'b'], 'a'), 'c', 'plain', ['c'], 'c'],
    ['plain click on the only selected block clears', sel(['b'], 'b'), 'b', 'plain', [], null],
    ['plain click on one of several keeps only it', sel(['a', 'b'], 'a'), 'b', 'plain', ['b'], 'b'],
    ['toggle adds and becomes the anchor', sel(['a'], 'a'), 'c', 'toggle', ['a', 'c'], 'c'],
    ['toggle removes', sel(['a', 'c'], 'c'), 'a', 'toggle', ['c'], 'a'],
    ['range from the anchor, anchor kept', sel(['b'], 'b'), 'd', 'range', ['b', 'c', 'd'], 'b'],
    ['range backwards', sel(['d'], 'd'), 'b', 'range', ['b', 'c', 'd'], 'd'],
    ['range without an anchor selects only the block', emptySelection, 'c', 'range', ['c'], 'c'],
    ['range from a vanished anchor', sel([], 'zz'), 'a', 'range', ['a'], 'a'],
  ])('%s', (_, start, key, mode, keys, anchor) => {
    const next = clickSelect(start, order, key, mode);
    expect([...next.keys].sort()).toEqual(keys);
    expect(next.anchor).toBe(anchor);
  });

  test.each<[string, Selection, number, string | null]>([
    ['next with nothing selected takes the last', emptySelection, 1, 'd'],
    ['next at the last stays', sel(['d'], 'd'), 1, 'd'],
    ['previous from the anchor', sel(['b', 'c'], 'c'), -1, 'b'],
    ['previous at the first stays', sel(['a'], 'a'), -1, 'a'],
  ])('navigation: %s', (_, start, dir, key) => {
    const next = navigate(start, order, dir);
    expect([...next.keys]).toEqual([key]);
    expect(next.anchor).toBe(key);
  });

  test('navigation without blocks clears, and vanished blocks leave the selection', () => {
    expect(navigate(sel(['a'], 'a'), [], 1)).toEqual(emptySelection);
    const start = sel(['a', 'b'], 'a');
    expect(keepExisting(start, order)).toBe(start);
    const kept = keepExisting(start, ['b', 'c']);
    expect([...kept.keys]).toEqual(['b']);
    expect(kept.anchor).toBeNull();
  });
});

describe('layout', () => {
  const frame = { top: 4, left: 8, width: 800, height: 240 };
  const view = (
    viewportY: number,
    rows: number,
    cursorLine: number,
    ends: Record<number, number> = {},
  ) => ({
    viewportY,
    rows,
    cols: 80,
    cursorLine,
    textEnd: (line: number) => ends[line] ?? 0,
  });
  test('rows are relative to the view; a block with its prompt above it is sticky', () => {
    const m = mirrorOf([
      { command: 'old', prompt: 0, output: 1, end: 3 },
      { command: 'long', prompt: 5, output: 6, end: 80 },
      { command: 'last', prompt: 80, output: 81, end: 83 },
      { command: 'below', prompt: 200, output: 201, end: 202 },
    ]);
    const l = layoutBlocks(m.blocks, view(60, 24, 84), frame)!;
    expect(l.cellHeight).toBe(10);
    expect(l.blocks.map((b) => [b.key, b.topRow, b.bottomRow, b.sticky])).toEqual([
      ['s:2', -1, 19, true],
      ['s:3', 20, 22, false],
    ]);
    expect(l.blocks[1].commandRows).toEqual({ from: 20, to: 20 });
  });

  test('a running block reaches the cursor; a bottom on row 0 is not sticky', () => {
    const m = mirrorOf([
      { command: 'ends', prompt: 0, output: 2, end: 11 },
      { command: 'runs', prompt: 12, output: 13, end: null },
    ]);
    const l = layoutBlocks(m.blocks, view(10, 24, 30), frame)!;
    expect(l.blocks.map((b) => [b.topRow, b.bottomRow, b.sticky])).toEqual([
      [-1, 0, false],
      [2, 20, false],
    ]);
    // Once its prompt has scrolled away, more output leaves its layout as it is.
    const flood = layoutBlocks(m.blocks, view(500, 24, 523), frame)!;
    expect(layoutBlocks(m.blocks, view(501, 24, 524), frame)).toEqual(flood);
    expect(flood.blocks.map((b) => [b.topRow, b.bottomRow, b.sticky])).toEqual([[-1, 23, true]]);
  });

  test('the bar sits beside the command, on the first of its lines with room', () => {
    const m = mirrorOf([
      { command: 'short', prompt: 0, output: 1, end: 2 },
      { command: 'wrapped', prompt: 3, output: 6, end: 7 },
      { command: 'no room', prompt: 8, output: 9, end: 10 },
      { command: 'scrolled', prompt: 30, output: 31, end: 40 },
    ]);
    const l = layoutBlocks(
      m.blocks,
      view(0, 24, 20, { 0: 20, 3: 80, 4: 79, 5: 12, 8: 78 }),
      frame,
    )!;
    expect(l.cellWidth).toBe(10);
    expect(l.blocks.map((b) => b.barAt)).toEqual([
      { row: 0, column: 21 },
      { row: 5, column: 13 },
      null,
    ]);
    // A prompt above the view has no bar of its own (the sticky one stands in).
    const below = layoutBlocks(m.blocks, view(32, 5, 45), frame)!;
    expect(below.blocks.map((b) => [b.key, b.barAt])).toEqual([['s:4', null]]);
  });

  test('bars without room beside the text go over their row: a full top row, a full first row under a sticky bar', () => {
    const m = mirrorOf([
      { command: 'fits', prompt: 0, output: 1, end: 2 },
      { command: 'full', prompt: 3, output: 4, end: 5 },
      { command: 'scrolled', prompt: 6, output: 7, end: 60 },
    ]);
    const at = (viewportY: number, ends: Record<number, number>) =>
      crowdedBars(layoutBlocks(m.blocks, view(viewportY, 24, 70, ends), frame)!);
    expect(at(0, { 0: 20, 3: 80 })).toEqual([{ key: 's:2', row: 3, sticky: false }]);
    // The sticky block's bar beside a short first row, or over a full one.
    expect(at(20, { 20: 30 })).toEqual([]);
    expect(at(20, { 20: 80 })).toEqual([{ key: 's:3', row: 0, sticky: true }]);
  });

  test('after an erase, blocks keep only the rows that still hold their text', () => {
    // Lines 40 to 63 are the screen, below scrollback; the view shows lines 30 to 63.
    const commands = () =>
      mirrorOf([
        { command: 'old', prompt: 30, output: 31, end: 35 },
        { command: 'spans', prompt: 38, output: 39, end: 44 },
        { command: 'gone', prompt: 45, output: 46, end: 48 },
        { command: 'cut', prompt: 49, output: 50, end: 51 },
        { command: 'runs', prompt: 51, output: 52, end: null },
      ]);
    const rows = (m: BlockMirror, cursorLine: number) =>
      layoutBlocks(m.blocks, view(30, 34, cursorLine), frame)!.blocks.map((b) => [
        m.blocks.find((x) => x.key === b.key)!.command,
        b.topRow,
        b.bottomRow,
        b.commandRows,
      ]);
    const kept = [
      ['old', 0, 4, { from: 0, to: 0 }],
      ['spans', 8, 9, { from: 8, to: 8 }],
    ];

    // The whole screen: what was on it is gone; the running block goes on from its top.
    const all = commands();
    all.erase({ from: 40, to: 63, cursorLine: 52, resume: 40 });
    expect(rows(all, 45)).toEqual([...kept, ['runs', 10, 15, null]]);
    expect(all.blocks.map((b) => b.erased)).toEqual([false, false, true, true, false]);
    // Its end where its output went on (as `clear` ends): it holds no row at all.
    all.cursor.line = 40;
    all.apply({ kind: 'commandFinished', exitCode: 0 });
    expect(rows(all, 45).map((r) => r[0])).toEqual(['old', 'spans']);

    // Above the cursor: a block cut at its start keeps the rest without its command.
    const above = commands();
    above.erase({ from: 40, to: 49, cursorLine: 50, resume: 50 });
    expect(rows(above, 52)).toEqual([
      ...kept,
      ['cut', 20, 20, null],
      ['runs', 21, 22, { from: 21, to: 21 }],
    ]);

    // Below the cursor, as after a move up: blocks keep what lies above the erase, and the
    // running block goes on at the cursor.
    const below = commands();
    below.erase({ from: 50, to: 63, cursorLine: 49, resume: 49 });
    expect(rows(below, 49)).toEqual([
      ['old', 0, 4, { from: 0, to: 0 }],
      ['spans', 8, 13, { from: 8, to: 8 }],
      ['gone', 15, 17, { from: 15, to: 15 }],
      ['cut', 19, 19, { from: 19, to: 19 }],
      ['runs', 19, 19, null],
    ]);
  });

  test('nothing is laid out without rows or screen height', () => {
    const m = mirrorOf([{ command: 'x', prompt: 0, output: 1, end: 2 }]);
    expect(layoutBlocks(m.blocks, view(0, 0, 0), frame)).toBeNull();
    const flat = { ...frame, height: 0 };
    expect(layoutBlocks(m.blocks, view(0, 24, 0), flat)).toBeNull();
  });
});

describe('stored output', () => {
  test.each([
    [0, '0', 'B'],
    [1023, '1023', 'B'],
    [2048, '2.0', 'KB'],
    [1536, '1.5', 'KB'],
    [5 * 1024 * 1024, '5.0', 'MB'],
    [3 * 1024 ** 4, '3072.0', 'GB'],
  ])('%d bytes are %s %s', (bytes, size, unit) => {
    expect(byteSize(bytes)).toEqual({ size, unit });
  });

  test.each<[string, BlockOutput, string]>([
    ['nothing printed', { head: '', tail: '', omittedBytes: 0 }, ''],
    ['head only, breaks trimmed', { head: 'a\nb\r\n\n', tail: '', omittedBytes: 0 }, 'a\nb'],
    [
      'head, note and tail',
      { head: 'first\n', tail: 'last\n', omittedBytes: 2048 },
      'first\n[… 2.0 KB of output not kept …]\nlast',
    ],
    [
      'a tail without omitted bytes still gets the note',
      { head: 'h', tail: 't', omittedBytes: 0 },
      'h\n[… 0 B of output not kept …]\nt',
    ],
  ])('%s', (_, output, want) => {
    expect(plain(storedOutputText(output, t))).toBe(want);
  });
});

function harness(
  m: BlockMirror,
  api: Partial<BlockApi> = {},
  session: string | null = 'sess',
  bracketed = true,
) {
  const copied: string[] = [];
  const records: unknown[] = [];
  const full: BlockApi = {
    blockOutputText: vi.fn(async (id: string) => ({
      head: `head of ${id}\n`,
      tail: `tail of ${id}\n`,
      omittedBytes: 2048,
    })),
    blockBookmark: vi.fn(async () => null),
    blockLabel: vi.fn(async (_id: string, label: string) => label.trim() || null),
    blockRerun: vi.fn(async () => null),
    write: vi.fn(async () => null),
    ...api,
  };
  const focus = vi.fn();
  const refusals: string[] = [];
  const actions = createBlockActions({
    api: full,
    mirror: m,
    sessionId: () => session,
    bracketedPaste: () => bracketed,
    screenText: (b) => `screen of ${b.command}`,
    clipboard: async (text) => {
      copied.push(await text);
    },
    record: (r) => records.push(r),
    t: () => t,
    focus,
    refused: (message) => refusals.push(message),
  });
  return { actions, api: full, copied, records, focus, refusals };
}

describe('block actions', () => {
  const two = () =>
    mirrorOf([
      { command: 'make a', prompt: 0, output: 1, end: 5, id: 'id-a' },
      { command: 'make b', prompt: 5, output: 6, end: 9, id: 'id-b' },
      { command: 'early', prompt: 9, output: 10, end: 12 },
    ]);

  test('copying from a selection of two copies both, head, note and tail each', async () => {
    const m = two();
    const h = harness(m);
    const [a, b] = m.blocks;
    await h.actions.copyOutput(b, { keys: new Set([a.key, b.key]), anchor: a.key });
    const one = (id: string) => `head of ${id}\n[… 2.0 KB of output not kept …]\ntail of ${id}`;
    expect(h.copied.map(plain)).toEqual([`${one('id-a')}\n\n${one('id-b')}`]);
    expect(h.records).toEqual([
      {
        action: 'ui.block.copy',
        targetType: 'block',
        targetId: 'id-a',
        details: { what: 'output', blocks: 2, chars: h.copied[0].length },
      },
    ]);
    expect(h.focus).toHaveBeenCalled();
  });

  test('a clicked block outside the selection is copied alone; the screen stands in', async () => {
    const m = two();
    const failing = harness(m, {
      blockOutputText: vi.fn(async () => Promise.reject({ code: 'database', message: 'x' })),
    });
    const [a, b, early] = m.blocks;
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await failing.actions.copyOutput(b, { keys: new Set([a.key, early.key]), anchor: a.key });
    expect(failing.copied).toEqual(['screen of make b']);
    const h = harness(m);
    await h.actions.copyOutput(early, emptySelection);
    expect(h.copied).toEqual(['screen of early']);
    expect(h.api.blockOutputText).not.toHaveBeenCalled();
    expect(h.records[0]).toEqual({
      action: 'ui.block.copy',
      targetType: 'block',
      details: { what: 'output', blocks: 1, chars: 'screen of early'.length },
    });
  });

  test('run again goes through the core with an id and types the command without one', async () => {
    const m = two();
    const h = harness(m);
    await h.actions.rerun(m.blocks[0]);
    expect(h.api.blockRerun).toHaveBeenCalledWith('sess', 'id-a');
    await h.actions.rerun(m.blocks[2]);
    expect(h.api.write).toHaveBeenCalledWith('sess', 'early\r');
    expect(h.refusals).toEqual([]);
  });

  test("a rerun the core refuses tells the user the core's reason", async () => {
    const m = two();
    const message = 'invalid input: a command of several lines needs bracketed paste';
    const h = harness(m, {
      blockRerun: vi.fn(async () => Promise.reject({ code: 'invalid-input', message })),
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await h.actions.rerun(m.blocks[0]);
    expect(h.refusals).toEqual([message]);
    expect(h.focus).toHaveBeenCalled();
  });

  test('run again is refused while a command runs, for a blank command and without a session', () => {
    const m = mirrorOf([
      { command: '   ', prompt: 0, output: 1, end: 2 },
      { command: 'ls', prompt: 2, output: 3, end: 4 },
    ]);
    const [blank, ls] = m.blocks;
    expect(canRerun(ls, m, 'sess', true)).toBe(true);
    expect(canRerun(blank, m, 'sess', true)).toBe(false);
    expect(canRerun(ls, m, null, true)).toBe(false);
    m.apply({ kind: 'promptStart' });
    m.apply({ kind: 'commandExecuted' });
    expect(canRerun(ls, m, 'sess', true)).toBe(false);
  });

  // The same cases as the core's own check: run again is offered exactly where it would run.
  test.each([
    ['ls -la', false, 'ls -la\r'],
    ["printf 'a\tb'", false, "printf 'a\tb'\r"],
    ['echo one\necho two', true, '\x1b[200~echo one\necho two\x1b[201~\r'],
    ['echo one\necho two', false, null],
    ['echo hi\rrm -rf ~', false, null],
    ['echo \x1b[201~ escaped', true, null],
    ['echo \x7f', false, null],
    ['  ', true, null],
  ])('run again of %j with bracketed paste %s types %j', (command, bracketed, typed) => {
    expect(rerunInput(command, bracketed)).toBe(typed);
    const m = mirrorOf([{ command, prompt: 0, output: 1, end: 2 }]);
    expect(canRerun(m.blocks[0], m, 'sess', bracketed)).toBe(typed !== null);
  });

  test('a block of several lines without a core id is typed as one paste, never line by line', async () => {
    const m = mirrorOf([{ command: 'echo one\necho two', prompt: 0, output: 1, end: 2 }]);
    const raw = harness(m, {}, 'sess', false);
    await raw.actions.rerun(m.blocks[0]);
    expect(raw.api.write).not.toHaveBeenCalled();
    const pasted = harness(m);
    await pasted.actions.rerun(m.blocks[0]);
    expect(pasted.api.write).toHaveBeenCalledWith('sess', '\x1b[200~echo one\necho two\x1b[201~\r');
  });

  test('bookmark and rename need a core id and update the mirror from the answer', async () => {
    const m = two();
    const h = harness(m);
    const [a, , early] = m.blocks;
    await h.actions.toggleBookmark(early);
    await h.actions.rename(early, 'x');
    expect(h.api.blockBookmark).not.toHaveBeenCalled();
    expect(h.api.blockLabel).not.toHaveBeenCalled();

    await h.actions.toggleBookmark(a);
    expect(h.api.blockBookmark).toHaveBeenCalledWith('id-a', true);
    expect(a.bookmarked).toBe(true);
    await h.actions.rename(a, 'build');
    expect(a.label).toBe('build');
    await h.actions.rename(a, 'build');
    await h.actions.rename(a, undefined);
    expect(h.api.blockLabel).toHaveBeenCalledTimes(1);
    await h.actions.rename(a, null);
    expect(h.api.blockLabel).toHaveBeenLastCalledWith('id-a', '');
    expect(a.label).toBeNull();
  });

  test('a failing action is logged, leaves the block as it was and gives the focus back', async () => {
    const m = two();
    const h = harness(m, { blockBookmark: vi.fn(async () => Promise.reject(new Error('gone'))) });
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    await h.actions.toggleBookmark(m.blocks[0]);
    expect(m.blocks[0].bookmarked).toBe(false);
    expect(log).toHaveBeenCalledWith('[blocks] action failed', expect.any(Error));
    expect(h.focus).toHaveBeenCalledTimes(1);
  });
});
