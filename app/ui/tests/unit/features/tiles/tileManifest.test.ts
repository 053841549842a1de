import { describe, expect, test } from 'vitest';
import {
  consentFingerprint,
  dryRunTile,
  localiseField,
  parseTileManifest,
  permissionClass,
  permissionLabel,
  pickTileLocale,
  type TileRegistrations,
} from '../../../../src/features/tiles';
import { inProcessSpawn, scriptOf } from './tileWorkers';

const base = { id: 'acme.clock', version: '1.0.0' };
const manifest = (extra: Record<string, unknown>) => JSON.stringify({ ...base, ...extra });
const objectForm = '{ "permission": "reason" }';

describe('parseTileManifest refuses with the exact text', () => {
  test.each([
    ['broken JSON', '{', 'tile.json is not valid JSON'],
    ['null', 'null', 'tile.json must be an object'],
    ['an array', '[]', 'tile.json must be an object'],
    ['an extra member', manifest({ author: 'me', other: 1 }), 'unknown field "author"'],
    [
      'no id',
      JSON.stringify({ version: '1.0.0' }),
      'id must be publisher.name in lowercase, starting with letters',
    ],
    ...['A.b', 'a', 'a.b.c', '1a.b', 'a..b', 'a_b.c', `a.${'b'.repeat(65)}`].map((id) => [
      `the id ${id.slice(0, 12)}`,
      manifest({ id }),
      'id must be publisher.name in lowercase, starting with letters',
    ]),
    [
      'the reserved publisher',
      manifest({ id: 'quorvane.privacy' }),
      'the publisher "quorvane" is reserved',
    ],
    ...['1.0', '1.0.0.0', 'v1.0.0', `1.0.0-${'a'.repeat(59)}`, 1].map((version) => [
      `the version ${String(version).slice(0, 10)}`,
      manifest({ version }),
      'version must be a SemVer version such as 1.0.0',
    ]),
    ['a blank name', manifest({ name: '  ' }), 'name must be a non-empty string'],
    [
      'a number description',
      manifest({ description: 3 }),
      'description must be a non-empty string',
    ],
    [
      'permissions as text',
      manifest({ permissions: 'window.curtain' }),
      'permissions must be a list',
    ],
    [
      '65 permissions',
      manifest({ permissions: Array.from({ length: 65 }, (_, i) => `p${i}`) }),
      'a tile may ask for at most 64 permissions',
    ],
    [
      'an object of two members',
      manifest({ permissions: [{ a: 'x', b: 'y' }] }),
      `a permission object must be ${objectForm}`,
    ],
    [
      'an object with a number reason',
      manifest({ permissions: [{ a: 1 }] }),
      `a permission object must be ${objectForm}`,
    ],
    [
      'a null entry',
      manifest({ permissions: [null] }),
      `each permission must be a string or ${objectForm}`,
    ],
    [
      'an array entry',
      manifest({ permissions: [['a']] }),
      `each permission must be a string or ${objectForm}`,
    ],
    [
      'a name with an end space',
      manifest({ permissions: ['ok', 'bad '] }),
      'invalid permission "bad "',
    ],
    [
      'a name of 257',
      manifest({ permissions: ['p'.repeat(257)] }),
      `invalid permission "${'p'.repeat(40)}"`,
    ],
  ])('%s', (_name, text, error) => {
    expect(parseTileManifest(text as string, false)).toEqual({ ok: false, error });
  });
});

describe('parseTileManifest accepts', () => {
  test.each(['x.y-z', 'a.b', 'a1.b-2', 'a-.b', `${'a'.repeat(64)}.${'b'.repeat(64)}`])(
    'the id %s',
    (id) => {
      expect(parseTileManifest(manifest({ id }), false).ok).toBe(true);
    },
  );

  test.each(['1.0.0-beta.1+build.5', '10.20.30', `1.0.0-${'a'.repeat(58)}`])(
    'the version %s',
    (version) => {
      expect(parseTileManifest(manifest({ version }), false).ok).toBe(true);
    },
  );

  test('the reserved publisher for a carried tile, and $schema anywhere', () => {
    const text = JSON.stringify({ $schema: 42, id: 'quorvane.privacy-screen', version: '1.0.0' });
    expect(parseTileManifest(text, true)).toEqual({
      ok: true,
      manifest: {
        id: 'quorvane.privacy-screen',
        version: '1.0.0',
        name: 'Privacy Screen',
        description: null,
        permissions: [],
      },
    });
  });

  test('texts trimmed and cut, reasons kept, repeated permissions dropped', () => {
    const text = manifest({
      name: `  ${'n'.repeat(90)} `,
      description: ` ${'d'.repeat(210)}`,
      permissions: [
        'window.curtain',
        { 'sound.play': `  ${'r'.repeat(220)}` },
        { 'net:x': '  ' },
        'window.curtain',
      ],
    });
    expect(parseTileManifest(text, false)).toEqual({
      ok: true,
      manifest: {
        ...base,
        name: 'n'.repeat(80),
        description: 'd'.repeat(200),
        permissions: [
          { permission: 'window.curtain', reason: null },
          { permission: 'sound.play', reason: 'r'.repeat(200) },
          { permission: 'net:x', reason: null },
        ],
      },
    });
  });
});

test.each([
  ['window.curtain', 'available', 'tile-perm-window-curtain'],
  ['sound.play', 'available', 'tile-perm-sound-play'],
  ['net:example.com', 'future', 'tile-perm-unavailable'],
  ['clipboard.read', 'future', 'tile-perm-unavailable'],
  ['window.fly', 'unknown', 'tile-perm-unavailable'],
])('the permission %s is %s, labelled %s', (name, kind, label) => {
  expect(permissionClass(name)).toBe(kind);
  expect(permissionLabel(name)).toBe(label);
});

describe('tile catalogs', () => {
  test('pt-BR gets pt by lookup, merged over en', () => {
    const picked = pickTileLocale(
      { en: 'title = Clock\nhint = Shows the time', pt: 'title = Relógio' },
      'pt-BR',
    );
    expect(picked.locale).toBe('pt');
    expect(localiseField('%title%', picked.catalog)).toBe('Relógio');
    expect(localiseField('%hint%', picked.catalog)).toBe('Shows the time');
  });

  test.each([
    ['a missing message', '%nope%', '%nope%'],
    ['a message with a placeable', '%withvar%', '%withvar%'],
    ['a field that is more than a reference', 'x %title%', 'x %title%'],
    ['a plain message, trimmed', '%title%', 'Clock'],
  ])('%s', (_name, field, shown) => {
    const { catalog } = pickTileLocale(
      { de: 'title = Clock\nwithvar = { $n } o', fr: 'title = Horloge' },
      'it',
    );
    expect(localiseField(field, catalog)).toBe(shown);
  });

  test('without an en catalog the first locale by name is the base', () => {
    expect(pickTileLocale({ fr: 'a = b', de: 'a = c' }, 'it').locale).toBe('de');
    expect(pickTileLocale({}, 'it')).toEqual({ locale: 'it', catalog: {} });
  });
});

// The registrations of the carried privacy-screen tile.
const privacyCode = `export default (qv) => {
  qv.setting('idleMinutes', 5, 'Minutes');
  qv.setting('hideWhenAway', true, 'Away');
  qv.setting('hideFromSharing', false, 'Sharing');
  qv.setting('showMessage', true, 'Message');
  qv.setting('transparency', 35, 'Dim');
  qv.setting('requireUnlock', false, 'Unlock');
  qv.command('Hide Quorvane now', () => {}, { id: 'hide', key: { mac: 'Ctrl+Meta+H', other: 'Ctrl+Alt+H' } });
  qv.on('app.ready', () => {});
  qv.on('user.idle', () => {});
  qv.on('window.blurred', () => {});
  qv.on('setting.changed', () => {});
  qv.on('user.idle', () => {});
};`;

describe('consentFingerprint', () => {
  test('of a tile registering what the privacy screen registers', async () => {
    const dry = await dryRunTile(
      inProcessSpawn(),
      scriptOf(privacyCode),
      'quorvane.privacy-screen',
      {
        messages: {},
        locale: 'en',
        settings: {},
      },
    );
    if (!dry.ok) throw new Error(dry.error);
    expect(
      await consentFingerprint(dry.lock, ['window.protect', 'window.curtain', 'window.lock']),
    ).toBe('3e23c825baba974edea8fb2b4972f8b121d5d198755d2da769df41a2e3884273');
  });

  const lock = (
    commands: string[],
    settings: string[],
    hooks: string[],
    title = 'T',
    def: unknown = 1,
  ) =>
    ({
      commands: commands.map((id, i) => ({
        kind: 'command',
        reg: `r${i + 1}`,
        id,
        title,
        mac: '',
        other: '',
      })),
      settings: settings.map((key, i) => ({
        kind: 'setting',
        reg: `r${i + 20}`,
        key,
        default: def,
        description: title,
      })),
      hooks: hooks.map((event, i) => ({ kind: 'hook', reg: `r${i + 40}`, event, mode: 'observe' })),
      lateRegistrations: false,
    }) as TileRegistrations;
  const first = lock(['a', 'b'], ['x', 'y'], ['app.ready', 'user.idle']);
  const perms = ['window.curtain'];

  test.each([
    ['a command added', lock(['a', 'b', 'c'], ['x', 'y'], ['app.ready', 'user.idle']), perms, true],
    ['commands reordered', lock(['b', 'a'], ['x', 'y'], ['app.ready', 'user.idle']), perms, true],
    ['a setting added', lock(['a', 'b'], ['x', 'y', 'z'], ['app.ready', 'user.idle']), perms, true],
    ['settings reordered', lock(['a', 'b'], ['y', 'x'], ['app.ready', 'user.idle']), perms, true],
    [
      'an event hooked',
      lock(['a', 'b'], ['x', 'y'], ['app.ready', 'user.idle', 'user.active']),
      perms,
      true,
    ],
    ['a future permission asked', first, [...perms, 'net:example.com'], true],
    [
      'hooks reordered and repeated',
      lock(['a', 'b'], ['x', 'y'], ['user.idle', 'app.ready', 'user.idle']),
      perms,
      false,
    ],
    ['permissions reordered', first, perms, false],
    [
      'titles, descriptions and defaults changed',
      lock(['a', 'b'], ['x', 'y'], ['app.ready', 'user.idle'], 'New', 'text'),
      perms,
      false,
    ],
  ])('%s: asks again %s', async (_name, next, nextPerms, asks) => {
    const before = await consentFingerprint(first, perms);
    expect((await consentFingerprint(next, nextPerms)) !== before).toBe(asks);
  });
});
