import { describe, expect, test } from 'vitest';
import {
  checkRegistration,
  collectRegistrations,
  commandSlug,
  type TileRegistration,
} from '../../../../src/features/tiles';

const choices = (n: number) =>
  Array.from({ length: n }, (_, i) => ({ value: `v${i}`, label: `L${i}` }));

describe('checkRegistration refuses with the exact text', () => {
  test.each([
    ['not an object', 'x', 'a registration must be an object'],
    ['null', null, 'a registration must be an object'],
    ['a bad id', { reg: 'x1', kind: 'command', title: 'A' }, 'bad registration id'],
    ['a seven-digit id', { reg: 'r1234567', kind: 'command', title: 'A' }, 'bad registration id'],
    [
      'a blank title',
      { reg: 'r1', kind: 'command', title: '   ' },
      'a command needs a title of up to 120 characters',
    ],
    [
      'a title that is no text',
      { reg: 'r1', kind: 'command', title: 5 },
      'a command needs a title of up to 120 characters',
    ],
    [
      'a title of 121',
      { reg: 'r1', kind: 'command', title: 'a'.repeat(121) },
      'a command needs a title of up to 120 characters',
    ],
    [
      'a title of digits only',
      { reg: 'r1', kind: 'command', title: '1234' },
      'command "1234" needs an id: lowercase letters, digits and hyphens',
    ],
    [
      'a given id with capitals, the title cut to 40',
      { reg: 'r1', kind: 'command', title: 'x'.repeat(50), id: 'Bad' },
      `command "${'x'.repeat(40)}" needs an id: lowercase letters, digits and hyphens`,
    ],
    [
      'a chord too long',
      { reg: 'r1', kind: 'command', title: 'A', key: 'k'.repeat(41) },
      'a shortcut must be a string or { mac, other }',
    ],
    [
      'a chord array',
      { reg: 'r1', kind: 'command', title: 'A', key: ['a'] },
      'a shortcut must be a string or { mac, other }',
    ],
    [
      'a chord object with a number',
      { reg: 'r1', kind: 'command', title: 'A', key: { mac: 1 } },
      'a shortcut must be a string or { mac, other }',
    ],
    [
      'a setting key with a space',
      { reg: 'r1', kind: 'setting', key: 'a b', default: 1 },
      'invalid setting key',
    ],
    [
      'a setting key from a digit',
      { reg: 'r1', kind: 'setting', key: '1a', default: 1 },
      'invalid setting key',
    ],
    [
      'an object default',
      { reg: 'r1', kind: 'setting', key: 'k', default: {} },
      'setting "k" needs a true/false, number or text default',
    ],
    [
      'an infinite default',
      { reg: 'r1', kind: 'setting', key: 'k', default: Infinity },
      'setting "k" needs a true/false, number or text default',
    ],
    [
      'a text default of 1001',
      { reg: 'r1', kind: 'setting', key: 'k', default: 'a'.repeat(1001) },
      'setting "k" needs a true/false, number or text default',
    ],
    [
      'one choice',
      { reg: 'r1', kind: 'setting', key: 'k', default: 'v0', choices: choices(1) },
      'setting "k" needs 2 to 24 choices with distinct values',
    ],
    [
      '25 choices',
      { reg: 'r1', kind: 'setting', key: 'k', default: 'v0', choices: choices(25) },
      'setting "k" needs 2 to 24 choices with distinct values',
    ],
    [
      'repeated values',
      {
        reg: 'r1',
        kind: 'setting',
        key: 'k',
        default: 'a',
        choices: [{ value: 'a' }, { value: 'a' }],
      },
      'setting "k" needs 2 to 24 choices with distinct values',
    ],
    [
      'choices that are no list',
      { reg: 'r1', kind: 'setting', key: 'k', default: 'a', choices: 'a,b' },
      'setting "k" needs 2 to 24 choices with distinct values',
    ],
    [
      'a default outside its choices',
      { reg: 'r1', kind: 'setting', key: 'k', default: 'zz', choices: choices(3) },
      'setting "k" needs a default that is one of its choices',
    ],
    [
      'a hook that guards',
      { reg: 'r1', kind: 'hook', mode: 'guard', event: 'app.ready' },
      'only qv.on is available in this version',
    ],
    [
      'an unknown event, cut to 40',
      { reg: 'r1', kind: 'hook', mode: 'observe', event: `terminal.${'x'.repeat(40)}` },
      `unknown event "terminal.${'x'.repeat(31)}"`,
    ],
    ['another kind', { reg: 'r1', kind: 'overlay' }, 'unknown registration kind'],
  ])('%s', (_name, raw, text) => {
    expect(checkRegistration(raw)).toBe(text);
  });
});

describe('checkRegistration accepts', () => {
  test.each([
    [
      'a command named by its title',
      { reg: 'r1', kind: 'command', title: '  Say hello ', late: false },
      { kind: 'command', reg: 'r1', id: 'say-hello', title: 'Say hello', mac: '', other: '' },
    ],
    [
      'one chord for both platforms',
      { reg: 'r2', kind: 'command', title: 'Go', id: 'go', key: 'Ctrl+G' },
      { kind: 'command', reg: 'r2', id: 'go', title: 'Go', mac: 'Ctrl+G', other: 'Ctrl+G' },
    ],
    [
      'a chord per platform, one missing',
      { reg: 'r3', kind: 'command', title: 'Go', key: { mac: 'Meta+G' } },
      { kind: 'command', reg: 'r3', id: 'go', title: 'Go', mac: 'Meta+G', other: '' },
    ],
    [
      'a setting with labelled choices',
      {
        reg: 'r4',
        kind: 'setting',
        key: 'theme.mode',
        default: 'b',
        description: 'd'.repeat(250),
        choices: [
          { value: 'a', label: '  ' },
          { value: 'b', label: 'Bee' },
        ],
      },
      {
        kind: 'setting',
        reg: 'r4',
        key: 'theme.mode',
        default: 'b',
        description: 'd'.repeat(200),
        choices: [
          { value: 'a', label: 'a' },
          { value: 'b', label: 'Bee' },
        ],
      },
    ],
    [
      'a hook',
      { reg: 'r5', kind: 'hook', mode: 'observe', event: 'user.idle' },
      { kind: 'hook', reg: 'r5', event: 'user.idle', mode: 'observe' },
    ],
  ])('%s', (_name, raw, checked) => {
    expect(checkRegistration(raw)).toEqual(checked);
  });
});

test.each([
  ['Say hello', 'say-hello'],
  // Decomposed accents are characters like any other outside a-z: inside a word they split it.
  ['Café', 'cafe'],
  ['Café crème', 'cafe-cre-me'],
  ['Ärger', 'a-rger'],
  ['ﬁle № 1', 'file-no-1'],
  ['  42 Things!! ', 'things'],
  ['123', ''],
  ['x'.repeat(63) + ' y', 'x'.repeat(63)],
])('commandSlug(%j) is %j', (title, slug) => {
  expect(commandSlug(title)).toBe(slug);
});

describe('collectRegistrations', () => {
  const command = (reg: string, id: string): TileRegistration => ({
    kind: 'command',
    reg,
    id,
    title: id,
    mac: '',
    other: '',
  });
  const setting = (reg: string, key: string): TileRegistration => ({
    kind: 'setting',
    reg,
    key,
    default: true,
    description: '',
  });
  const hook = (reg: string): TileRegistration => ({
    kind: 'hook',
    reg,
    event: 'app.ready',
    mode: 'observe',
  });

  test.each([
    [
      'two commands with one id',
      [command('r1', 'a'), command('r2', 'a')],
      'two commands share the id "a"',
    ],
    [
      'two settings with one key',
      [setting('r1', 'k'), setting('r2', 'k')],
      'two settings share the key "k"',
    ],
    [
      '51 hooks',
      Array.from({ length: 51 }, (_, i) => hook(`r${i + 1}`)),
      'a tile may register at most 50 of each kind',
    ],
  ])('%s fails', (_name, list, text) => {
    expect(collectRegistrations(list, false)).toBe(text);
  });

  test('sorts by kind in order and allows the same event twice', () => {
    const lock = collectRegistrations(
      [hook('r1'), command('r2', 'a'), hook('r3'), setting('r4', 'k')],
      true,
    );
    expect(lock).toMatchObject({
      commands: [{ reg: 'r2' }],
      settings: [{ reg: 'r4' }],
      hooks: [{ reg: 'r1' }, { reg: 'r3' }],
      lateRegistrations: true,
    });
  });
});
