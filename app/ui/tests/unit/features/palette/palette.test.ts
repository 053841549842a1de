import { describe, expect, test } from 'vitest';
import { commandTable, commandTitleId, categoryTitleId } from '../../../../src/features/commands';
import { createTranslator } from '../../../../src/features/i18n';
import {
  pushRecent,
  rankCommands,
  readRecent,
  recentKey,
  scoreMatch,
  type PaletteItem,
} from '../../../../src/features/palette';
import { memoryStorage } from '../../../../src/lib/storage';

describe('scoreMatch', () => {
  test.each([
    ['new tab', 'new', 4],
    ['fold: new fold…', 'new', 3],
    ['split pane right', 'pane r', 4 - 2],
    ['move to its own pane', 'own', 3],
    ['zoom or restore pane', 'rest', 3],
    ['switch preview / raw', 'raw', 3],
    ['pane.splitright', 'splitr', 3],
    ['reopen closed tab', 'pen', 2],
    ['split pane right', 'spr', 1],
    ['split pane right', 's p r', 1],
    ['split pane right', 'rps', 0],
    ['next tab', 'xyz', 0],
  ])('%j against %j scores %i', (text, query, score) => {
    expect(scoreMatch(text, query)).toBe(score);
  });
});

const t = createTranslator('en');
const items: PaletteItem[] = commandTable
  .filter((c) => c.palette !== false && c.id !== 'palette.open')
  .map((c) => ({
    id: c.id,
    title: t(commandTitleId(c.id), c.titleArgs),
    category: t(categoryTitleId(c.category)),
  }));
const ids = (list: PaletteItem[]) => list.map((i) => i.id);

describe('rankCommands', () => {
  test('nothing typed: recent commands first in recent order, then table order', () => {
    expect(ids(rankCommands(items, '  ', []))).toEqual(ids(items));
    const ranked = ids(rankCommands(items, '', ['tab.new', 'gone.command', 'pane.splitDown']));
    expect(ranked.slice(0, 3)).toEqual(['tab.new', 'pane.splitDown', 'tab.close']);
    expect(ranked).toHaveLength(items.length);
  });

  test('"new": title prefixes in table order, then word prefixes; recent plays no part', () => {
    const ranked = ids(rankCommands(items, ' New', ['fold.new']));
    expect(ranked.slice(0, 3)).toEqual(['tab.new', 'pane.stackNew', 'fold.new']);
  });

  test('a category prefix (3.5) lists every command of the category before title words (3)', () => {
    const panes = items.filter((i) => i.category === 'Panes').map((i) => i.id);
    const ranked = ids(rankCommands(items, 'pan', []));
    expect(ranked.slice(0, panes.length)).toEqual(panes);
    // pane.attach is in Terminal but its id starts with "pan" too.
    expect(ranked[panes.length]).toBe('pane.attach');
  });

  test('an id prefix finds the command; letters scattered over an id alone do not', () => {
    expect(ids(rankCommands(items, 'app.checkup', []))).toEqual(['app.checkUpdates']);
    // "bkpv" occurs in order only in the id block.prev, never in a title or category.
    expect(scoreMatch('block.prev', 'bkpv')).toBe(1);
    expect(ids(rankCommands(items, 'bkpv', []))).toEqual([]);
  });
});

describe('recent list', () => {
  test.each([
    ['absent', undefined, []],
    ['not JSON', '{oops', []],
    ['an object', '{"a":1}', []],
    ['numbers among ids', '["tab.new", 3, null, "pane.close"]', ['tab.new', 'pane.close']],
    ['more than five', '["a","b","c","d","e","f"]', ['a', 'b', 'c', 'd', 'e']],
  ])('stored %s reads as %j', (_, stored, list) => {
    const storage = memoryStorage(stored === undefined ? {} : { [recentKey]: stored });
    expect(readRecent(storage)).toEqual(list);
  });

  test('a run moves its id first; a sixth distinct id pushes the oldest out', () => {
    const storage = memoryStorage();
    for (const id of ['a', 'b', 'c', 'd', 'e']) pushRecent(id, storage);
    expect(pushRecent('c', storage)).toEqual(['c', 'e', 'd', 'b', 'a']);
    expect(pushRecent('f', storage)).toEqual(['f', 'c', 'e', 'd', 'b']);
    expect(JSON.parse(storage.getItem(recentKey)!)).toEqual(['f', 'c', 'e', 'd', 'b']);
  });

  test('without storage nothing is read and a full storage is ignored', () => {
    expect(readRecent(null)).toEqual([]);
    expect(pushRecent('a', null)).toEqual(['a']);
    const full = {
      getItem: () => null,
      setItem: () => {
        throw new Error('quota');
      },
    };
    expect(pushRecent('a', full)).toEqual(['a']);
  });
});
