// @vitest-environment node
import { readFileSync } from 'node:fs';
import { describe, expect, test } from 'vitest';
import type { Block } from '../../../../src/bridge/types';
import {
  BlockMirror,
  blockRange,
  blockText,
  maxMirroredBlocks,
  type LineMarker,
} from '../../../../src/features/terminal/blockMirror';
import { parseMark, unescapeCommandLine, type Mark } from '../../../../src/features/terminal/marks';

class FakeMarker implements LineMarker {
  isDisposed = false;
  constructor(public line: number) {}
  dispose() {
    this.isDisposed = true;
  }
}

function mirror() {
  const screen = { line: 0, column: 0, markers: [] as FakeMarker[] };
  const m = new BlockMirror(
    {
      marker: () => {
        const marker = new FakeMarker(screen.line);
        screen.markers.push(marker);
        return marker;
      },
      markerAt: (line) => new FakeMarker(line),
      cursorColumn: () => screen.column,
    },
    () => 1000,
  );
  const feed = (ident: 133 | 633, payload: string) => {
    const mark = parseMark(ident, payload);
    if (mark) m.apply(mark);
  };
  return { m, screen, feed };
}

const coreBlock = (extra: Partial<Block>): Block => ({
  id: 'b1',
  sessionId: 's',
  seq: 1,
  command: 'make',
  commandSource: 'shell',
  cwd: '/src',
  gitBranch: 'main',
  startedAt: '2026-01-01T00:00:00.000Z',
  finishedAt: null,
  exitCode: null,
  state: 'running',
  interactive: false,
  outputBytes: 0,
  bookmarked: false,
  ...extra,
});

// The table of mark cases the core's scanner tests read too.
const markTable = JSON.parse(
  readFileSync(
    new URL('../../../../../../session/tests/marks/mark_cases.json', import.meta.url),
    'utf8',
  ),
) as { cases: { name: string; payload: string; mark: (Mark | { kind: 'cwd' }) | null }[] };

describe('marks', () => {
  // The page follows OSC 133 and 633 and no working-folder mark.
  const pageCases = markTable.cases
    .filter((c) => /^(133|633);/.test(c.payload))
    .map((c) => ({ ...c, expected: c.mark?.kind === 'cwd' ? null : c.mark }));

  test('reads the shared table', () => {
    expect(pageCases.length).toBeGreaterThan(20);
  });

  test.each(pageCases)('$name', ({ payload, expected }) => {
    const at = payload.indexOf(';');
    const ident = Number(payload.slice(0, at)) as 133 | 633;
    expect(parseMark(ident, payload.slice(at + 1))).toEqual(expected);
  });

  test('escaped bytes are read back as UTF-8', () => {
    expect(unescapeCommandLine('echo \\xc3\\xa9 \\\\n é')).toBe('echo é \\n é');
  });
});

describe('BlockMirror', () => {
  test('follows a prompt, a command and its end, with lines and exit code', () => {
    const { m, screen, feed } = mirror();
    m.reset('s');
    screen.line = 3;
    feed(133, 'A');
    feed(133, 'B');
    expect(m.phase).toBe('input');
    feed(633, 'E;make');
    screen.line = 4;
    feed(133, 'C');
    expect(m.running?.command).toBe('make');
    screen.line = 9;
    screen.column = 2;
    feed(133, 'D;0');
    const [b] = m.blocks;
    expect(b).toMatchObject({ key: 's:1', state: 'finished', exitCode: 0, endInclusive: true });
    expect(blockRange(b, 20)).toEqual({ top: 3, bottom: 9 });
    const lines: Record<number, string> = { 4: 'a', 5: 'b', 6: '', 9: '' };
    expect(blockText(b, 20, (l) => lines[l] ?? '')).toBe('a\nb');
    expect(m.phase).toBe('idle');
  });

  test('a prompt while a command runs ends it as interrupted; a bad D text too', () => {
    const { m, feed } = mirror();
    m.reset('s');
    feed(133, 'C');
    feed(133, 'A');
    feed(133, 'C');
    feed(133, 'D;not a number');
    expect(m.blocks.map((b) => [b.state, b.exitCode])).toEqual([
      ['interrupted', null],
      ['interrupted', null],
    ]);
  });

  test('a core event before the C mark is applied when the block starts', () => {
    const { m, feed } = mirror();
    m.reset('s');
    m.coreEvent({
      kind: 'finished',
      seq: 1,
      block: coreBlock({
        state: 'finished',
        exitCode: 3,
        interactive: true,
        finishedAt: '2026-01-01T00:00:00.005Z',
      }),
    });
    expect(m.blocks).toEqual([]);
    feed(133, 'C');
    expect(m.blocks[0]).toMatchObject({
      blockId: 'b1',
      command: 'make',
      gitBranch: 'main',
      interactive: true,
      exitCode: 3,
      state: 'running',
      startedAt: Date.parse('2026-01-01T00:00:00.000Z'),
    });
    // The D mark parsed after the core's end keeps the stored end.
    feed(133, 'D;3');
    expect(m.blocks[0].finishedAt! - m.blocks[0].startedAt).toBe(5);
    m.coreEvent({ kind: 'cwd', path: '/elsewhere' });
    expect(m.cwd).toBe('/elsewhere');
    m.updateBlock('b1', { bookmarked: true });
    expect(m.blocks[0].bookmarked).toBe(true);
  });

  // Steps split by "/": the cursor's line, then the marks the shell prints there.
  test.each([
    ['a new prompt after a command', '3: A B C / 5: D;0 A B', 2],
    ['a refused line: the next prompt on a later line', '3: A B / 5: A B', 2],
    ['a line fish refused: its prompt drawn again on a later line', '3: A B / 5: B / 5: B', 2],
    ['readline redrawing its prompt in place on a resize', '3: A B / 3: A B', 1],
    ['only the last line of a prompt of several redrawn', '3: A / 4: B / 4: B', 1],
    ['a prompt on the line a block ended on', '3: A B C D;0 / 3: A B', 2],
    ['a prompt on the line an empty block ran on', '3: A B C / 3: A B', 2],
  ])('%s', (_, steps, prompts) => {
    const { m, screen, feed } = mirror();
    m.reset('s');
    for (const step of steps.split(' / ')) {
      const [line, marks] = step.split(': ');
      screen.line = Number(line);
      for (const mark of marks.split(' ')) feed(133, mark);
    }
    expect([m.prompts, m.phase]).toEqual([prompts, 'input']);
  });

  test('reset interrupts the running block and starts counting again', () => {
    const { m, feed } = mirror();
    m.reset('one');
    feed(133, 'A');
    feed(133, 'C');
    m.reset('two');
    expect(m.blocks[0]).toMatchObject({ state: 'interrupted', end: null });
    expect([m.seq, m.phase, m.marksSeen]).toEqual([0, 'idle', false]);
    feed(133, 'C');
    expect(m.blocks[1].key).toBe('two:1');
  });

  test('prune drops blocks whose output left the buffer and caps the count', () => {
    const { m, feed } = mirror();
    m.reset('s');
    for (let i = 0; i < maxMirroredBlocks + 5; i++) {
      feed(133, 'C');
      feed(133, 'D;0');
    }
    expect(m.blocks).toHaveLength(maxMirroredBlocks);
    expect(m.blocks[0].seq).toBe(6);
    (m.blocks[0].output as FakeMarker).line = -1;
    m.prune();
    expect(m.blocks[0].seq).toBe(7);
  });
});

describe('replay after a re-attach', () => {
  const run = (feed: ReturnType<typeof mirror>['feed'], command: string, finish = true) => {
    feed(133, 'A');
    feed(133, 'B');
    feed(633, `E;${command}`);
    feed(133, 'C');
    if (finish) feed(133, 'D;0');
  };
  const stored = (seq: number, command: string, state: Block['state'] = 'finished') => ({
    kind: state === 'running' ? ('started' as const) : ('finished' as const),
    seq,
    block: coreBlock({
      id: `b${seq}`,
      seq,
      command,
      state,
      startedAt: `2026-01-01T00:00:0${seq}.000Z`,
      finishedAt: state === 'running' ? null : `2026-01-01T00:00:0${seq}.500Z`,
      exitCode: state === 'running' ? null : 0,
    }),
  });

  test('replayed blocks take the stored seq, id and times; live events then find them', () => {
    const { m, feed } = mirror();
    m.reset('s');
    m.beginReplay();
    // The kept output lost the first two blocks; the last one still runs.
    run(feed, 'make');
    run(feed, 'vim');
    run(feed, 'sleep 9', false);
    m.endReplay(
      [
        stored(1, 'ls'),
        stored(2, 'cd /src'),
        stored(3, 'make'),
        stored(4, 'vim'),
        stored(5, 'sleep 9', 'running'),
      ].map((e) => e.block),
    );
    expect(
      m.blocks.map((b) => [b.key, b.blockId, b.finishedAt && b.finishedAt - b.startedAt]),
    ).toEqual([
      ['s:3', 'b3', 500],
      ['s:4', 'b4', 500],
      ['s:5', 'b5', null],
    ]);
    feed(133, 'D;0');
    m.coreEvent(stored(5, 'sleep 9'));
    run(feed, 'echo ok');
    m.coreEvent({ ...stored(6, 'echo ok', 'running') });
    expect(m.blocks.map((b) => [b.key, b.blockId])).toEqual([
      ['s:3', 'b3'],
      ['s:4', 'b4'],
      ['s:5', 'b5'],
      ['s:6', 'b6'],
    ]);
  });

  test('a block recorded while the replay was made shifts the match by the commands', () => {
    const { m, feed } = mirror();
    m.reset('s');
    m.beginReplay();
    run(feed, 'make');
    run(feed, 'vim');
    // The core's list was read before "vim" ended: it lacks the last replayed block.
    m.endReplay([stored(1, 'ls').block, stored(2, 'make').block]);
    expect(m.blocks.map((b) => [b.key, b.blockId])).toEqual([
      ['s:2', 'b2'],
      ['s:3', null],
    ]);
    expect(m.seq).toBe(3);
  });

  test('with no block left in the replay, the next block follows the stored seqs', () => {
    const { m, feed } = mirror();
    m.reset('s');
    m.beginReplay();
    m.endReplay([stored(7, 'clear').block]);
    run(feed, 'sleep 3', false);
    m.coreEvent(stored(8, 'sleep 3', 'running'));
    expect(m.blocks.map((b) => [b.key, b.blockId])).toEqual([['s:8', 'b8']]);
  });
});

describe('a line the shell is still reading', () => {
  test('counts from its Enter until its block starts or a prompt comes back', () => {
    const { m, feed } = mirror();
    feed(133, 'A');
    feed(133, 'B');
    m.noteInput('\x1b[200~cat > out.txt <<EOF\rline one\r');
    expect(m.reading).toEqual({ command: 'cat > out.txt <<EOF', since: 1000 });
    m.noteInput('EOF\x1b[201~\r');
    expect(m.reading?.command).toBe('cat > out.txt <<EOF');
    feed(133, 'C');
    expect(m.reading).toBeNull();
    expect(m.running).not.toBeNull();
    feed(133, 'D;0');
    // Output of a running command and an empty Enter at the prompt are not a line being read.
    m.noteInput('typed ahead\r');
    expect(m.reading).toBeNull();
    feed(133, 'A');
    feed(133, 'B');
    m.noteInput('\r');
    expect(m.reading).toBeNull();
    m.noteInput('echo )\r');
    expect(m.reading?.command).toBe('echo )');
    // The shell refused it: its next prompt.
    feed(133, 'A');
    expect(m.reading).toBeNull();
  });
});
