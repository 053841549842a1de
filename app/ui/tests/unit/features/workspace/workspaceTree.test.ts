import { describe, expect, test } from 'vitest';
import {
  addToStack,
  allPanes,
  evenAll,
  geometry,
  isEven,
  neighbour,
  remove,
  resizeBy,
  setDivider,
  shownPanes,
  splitAt,
  stepInStack,
  swapPlaces,
  type LayoutNode,
} from '../../../../src/features/workspace/tree';

const leaf = (pane: string, stack?: string[]): LayoutNode =>
  stack ? { type: 'leaf', pane, stack } : { type: 'leaf', pane };
const row = (children: LayoutNode[], sizes?: number[]): LayoutNode => ({
  type: 'split',
  dir: 'row',
  children,
  sizes: sizes ?? children.map(() => 1 / children.length),
});
const col = (children: LayoutNode[], sizes?: number[]): LayoutNode => ({
  ...(row(children, sizes) as { type: 'split'; children: LayoutNode[]; sizes: number[] }),
  dir: 'column',
});

describe('splitAt', () => {
  test.each<[string, LayoutNode, string, 'row' | 'column', LayoutNode]>([
    ['the only pane, row', leaf('a'), 'a', 'row', row([leaf('a'), leaf('b')], [0.5, 0.5])],
    [
      'the right pane of a row, row again: one flat split of three',
      row([leaf('a'), leaf('x')]),
      'x',
      'row',
      row([leaf('a'), leaf('x'), leaf('b')]),
    ],
    [
      'the right pane of a row, column: nested',
      row([leaf('a'), leaf('x')]),
      'x',
      'column',
      row([leaf('a'), col([leaf('x'), leaf('b')])]),
    ],
    [
      'a stacked place splits as a whole',
      leaf('x', ['x', 'y']),
      'y',
      'row',
      row([leaf('x', ['x', 'y']), leaf('b')]),
    ],
    ['an unknown pane changes nothing', leaf('a'), 'zz', 'row', leaf('a')],
  ])('%s', (_name, tree, pane, dir, expected) => {
    const before = JSON.stringify(tree);
    expect(splitAt(tree, pane, dir, 'b')).toEqual(expected);
    expect(JSON.stringify(tree)).toBe(before);
  });
});

describe('remove', () => {
  test.each<[string, LayoutNode, string, LayoutNode | null]>([
    [
      'the middle of three',
      row([leaf('a'), leaf('b'), leaf('c')]),
      'b',
      row([leaf('a'), leaf('c')]),
    ],
    ['one of two leaves the other as the root', row([leaf('a'), leaf('b')]), 'a', leaf('b')],
    ['the only pane leaves no tree', leaf('a'), 'a', null],
    [
      'the shown middle of a stack shows the next',
      leaf('b', ['a', 'b', 'c']),
      'b',
      leaf('c', ['a', 'c']),
    ],
    [
      'the shown last of a stack shows the new last',
      leaf('c', ['a', 'b', 'c']),
      'c',
      leaf('b', ['a', 'b']),
    ],
    ['a hidden member keeps the shown one', leaf('b', ['a', 'b', 'c']), 'c', leaf('b', ['a', 'b'])],
    ['a stack of two becomes a plain leaf', leaf('a', ['a', 'b']), 'a', leaf('b')],
    [
      'a single child takes its parent place without merging upward',
      row([leaf('a'), col([leaf('b'), leaf('c')])]),
      'c',
      row([leaf('a'), leaf('b')]),
    ],
  ])('%s', (_name, tree, pane, expected) => {
    expect(remove(tree, pane)).toEqual(expected);
  });
});

describe('dividers and evenness', () => {
  test.each<[string, number, number[]]>([
    ['inside the pair', 0.3, [0.3, 0.7]],
    ['past the neighbour keeps it 0.08', 0.99, [0.92, 0.08]],
    ['before the start keeps 0.08', -1, [0.08, 0.92]],
  ])('setDivider %s', (_name, position, sizes) => {
    const out = setDivider(row([leaf('a'), leaf('b')]), [], 0, position) as { sizes: number[] };
    out.sizes.forEach((s, i) => expect(s).toBeCloseTo(sizes[i], 9));
  });

  test('setDivider ignores a bad path or index', () => {
    const tree = row([leaf('a'), leaf('b')]);
    expect(setDivider(tree, [0], 0, 0.5)).toBe(tree);
    expect(setDivider(tree, [], 1, 0.5)).toBe(tree);
    expect(setDivider(tree, [], -1, 0.5)).toBe(tree);
  });

  test('isEven within a millionth; evenAll evens every split', () => {
    const tree = row([leaf('a'), col([leaf('b'), leaf('c')], [0.7, 0.3])], [0.5000005, 0.4999995]);
    expect(isEven(tree)).toBe(false);
    expect(isEven(evenAll(tree))).toBe(true);
    expect(isEven(row([leaf('a'), leaf('b')], [0.5000005, 0.4999995]))).toBe(true);
  });
});

describe('geometry and neighbours', () => {
  //  a | b
  //    | c
  const tree = row([leaf('a'), col([leaf('b'), leaf('c', ['c', 'd'])])], [0.4, 0.6]);

  test('rectangles for shown panes and one divider after each child but the last', () => {
    const g = geometry(tree);
    expect([...g.panes.keys()]).toEqual(['a', 'b', 'c']);
    expect(g.panes.get('c')).toEqual({ x: 0.4, y: 0.5, w: 0.6, h: 0.5 });
    expect(g.dividers.map((d) => [d.path, d.index, d.dir, d.at])).toEqual([
      [[], 0, 'row', 0.4],
      [[1], 0, 'column', 0.5],
    ]);
    expect(allPanes(tree)).toEqual(['a', 'b', 'c', 'd']);
    expect(shownPanes(tree)).toEqual(['a', 'b', 'c']);
  });

  test.each<[string, 'up' | 'down' | 'inline-start' | 'inline-end', string | null]>([
    ['a', 'inline-end', 'b'],
    ['c', 'inline-start', 'a'],
    ['b', 'down', 'c'],
    ['c', 'up', 'b'],
    ['a', 'inline-start', null],
    ['b', 'up', null],
  ])('neighbour of %s toward %s is %s', (pane, dir, expected) => {
    expect(neighbour(tree, pane, dir)).toBe(expected);
  });

  test('among equal gaps the larger overlap wins', () => {
    const t = row([
      col([leaf('a'), leaf('b')], [0.3, 0.7]),
      col([leaf('c'), leaf('d')], [0.5, 0.5]),
    ]);
    expect(neighbour(t, 'b', 'inline-end')).toBe('d');
  });
});

describe('resizeBy', () => {
  test.each<[string, LayoutNode, string, 'up' | 'down' | 'inline-start' | 'inline-end', number[]]>([
    [
      'the first pane grows toward the end',
      row([leaf('a'), leaf('b')]),
      'a',
      'inline-end',
      [0.55, 0.45],
    ],
    [
      'the last pane toward the end moves the divider before it',
      row([leaf('a'), leaf('b')]),
      'b',
      'inline-end',
      [0.55, 0.45],
    ],
    [
      'the last pane toward the start',
      row([leaf('a'), leaf('b')]),
      'b',
      'inline-start',
      [0.45, 0.55],
    ],
    [
      'the first pane toward the start',
      row([leaf('a'), leaf('b')]),
      'a',
      'inline-start',
      [0.45, 0.55],
    ],
  ])('%s', (_name, tree, pane, dir, sizes) => {
    const out = resizeBy(tree, pane, dir, 0.05) as { sizes: number[] };
    out.sizes.forEach((s, i) => expect(s).toBeCloseTo(sizes[i], 9));
  });

  test('a step is a fraction of the whole tab, scaled through splits of the same axis', () => {
    const tree = row([leaf('a'), row([leaf('b'), leaf('c')])], [0.5, 0.5]);
    const out = resizeBy(tree, 'b', 'inline-end', 0.05) as { children: { sizes: number[] }[] };
    expect(out.children[1].sizes[0]).toBeCloseTo(0.6, 9);
  });

  test('no split on that axis changes nothing', () => {
    const tree = row([leaf('a'), leaf('b')]);
    expect(resizeBy(tree, 'a', 'down', 0.05)).toBe(tree);
  });
});

describe('swaps and stacks', () => {
  test('swapPlaces moves a stack as a whole', () => {
    expect(swapPlaces(row([leaf('a'), leaf('b', ['b', 'c'])]), 'a', 'c')).toEqual(
      row([leaf('b', ['b', 'c']), leaf('a')]),
    );
  });

  test('addToStack inserts after the pane and shows it; stepInStack wraps', () => {
    const t = addToStack(leaf('a', ['a', 'b']), 'a', 'n');
    expect(t).toEqual(leaf('n', ['a', 'n', 'b']));
    expect(stepInStack(t, 'a', -1)).toBe('b');
    expect(stepInStack(t, 'b', 1)).toBe('a');
    expect(stepInStack(leaf('a'), 'a', 1)).toBeNull();
    expect(addToStack(t, 'a', 'b')).toBe(t);
  });
});
