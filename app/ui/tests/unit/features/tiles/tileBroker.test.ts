import { describe, expect, test } from 'vitest';
import { createPreviewTiles } from '../../../../src/bridge';
import type { LockClient, TileClient } from '../../../../src/bridge/others';
import type { Json } from '../../../../src/bridge/types';
import {
  createTileBroker,
  createTilesStore,
  type TileHostServices,
  type TileOverlayService,
  type TileSoundService,
} from '../../../../src/features/tiles';

const tile = { id: 'acme.clock', version: '1.0.0' };

interface Harness {
  services: TileHostServices;
  audits: [string, Record<string, Json>][];
  toasts: string[];
  calls: string[];
  clock: { now: number };
}

function harness(over: Partial<TileHostServices> = {}): Harness {
  const calls: string[] = [];
  const client: TileClient = createPreviewTiles();
  const counted = new Proxy(client, {
    get(target, key: keyof TileClient) {
      const member = target[key];
      return (...args: never[]) => {
        calls.push(`${String(key)} ${JSON.stringify(args)}`);
        return (member as (...a: never[]) => unknown)(...args);
      };
    },
  });
  const audits: Harness['audits'] = [];
  const toasts: string[] = [];
  const clock = { now: 1_000_000 };
  const overlays: TileOverlayService = {
    show: () => true,
    update: () => false,
    hide: () => {},
    clear: () => {},
    store: { getState: () => ({ layout: { content: { w: 1, h: 2 }, panes: [] } }) },
  };
  const sounds: TileSoundService = { play: () => true, stop: () => {} };
  const services: TileHostServices = {
    client: counted,
    store: createTilesStore(),
    audit: (action, details) => audits.push([action, details]),
    protection: { owner: null },
    lock: null,
    now: () => clock.now,
    overlays,
    sounds,
    notify: (_tile, text) => toasts.push(text),
    log: () => {},
    ...over,
  };
  return { services, audits, toasts, calls, clock };
}

const failure = async (promise: Promise<unknown>) => {
  try {
    await promise;
  } catch (error) {
    return { name: (error as Error).name, message: (error as Error).message };
  }
  throw new Error('the call did not fail');
};

describe('permissions, checked at each call', () => {
  const gated: [string, unknown[], string, unknown][] = [
    ['curtain.show', [{}], 'window.curtain', null],
    ['curtain.hide', [], 'window.curtain', null],
    ['window.protect', [true], 'window.protect', null],
    ['overlay.show', [{ items: [] }], 'window.overlay', true],
    ['overlay.update', [{}], 'window.overlay', false],
    ['overlay.hide', [], 'window.overlay', null],
    ['overlay.layout', [], 'window.overlay', { content: { w: 1, h: 2 }, panes: [] }],
    ['sound.play', ['data:audio/wav;base64,AA=='], 'sound.play', true],
  ];

  test.each(gated)(
    '%s is refused and audited without %s, answered with it',
    async (method, args, permission, answer) => {
      const h = harness();
      let granted: string[] = [];
      const call = createTileBroker(h.services, tile, () => granted);
      expect(await failure(call(method, args))).toEqual({
        name: 'PermissionDeniedError',
        message: `${method} needs the "${permission}" permission`,
      });
      expect(h.audits).toEqual([['ui.tile.denied', { tile: tile.id, call: method }]]);
      granted = [permission];
      expect(await call(method, args)).toEqual(answer);
    },
  );

  test.each([
    ['toast', ['hi']],
    ['log', ['info', 'hi']],
    ['audit', ['hide', {}]],
    ['store.get', ['k']],
  ])('%s needs no permission', async (method, args) => {
    const h = harness();
    await h.services.client.found(tile.id, tile.version, 'local');
    const call = createTileBroker(h.services, tile, () => []);
    await expect(call(method, args)).resolves.toBeNull();
    expect(h.audits).toEqual([]);
  });

  test('a locked curtain needs window.lock too; unknown calls and missing services are not supported', async () => {
    const h = harness({ overlays: null, sounds: null });
    const call = createTileBroker(h.services, tile, () => [
      'window.curtain',
      'window.overlay',
      'sound.play',
    ]);
    expect(await failure(call('curtain.show', [{ lock: true }]))).toEqual({
      name: 'PermissionDeniedError',
      message: 'locking needs the "window.lock" permission',
    });
    expect(h.audits).toEqual([['ui.tile.denied', { tile: tile.id, call: 'curtain.lock' }]]);
    expect(h.services.store.getState().curtain.open).toBe(false);
    expect(await failure(call('overlay.show', [{}]))).toEqual({
      name: 'NotSupportedError',
      message: "this Quorvane can't draw overlays",
    });
    expect(await failure(call('sound.play', ['x']))).toEqual({
      name: 'NotSupportedError',
      message: "this Quorvane can't play sounds",
    });
    expect(await failure(call('terminal.read', []))).toEqual({
      name: 'NotSupportedError',
      message: 'terminal.read is not available in this version of Quorvane',
    });
  });
});

describe('limits', () => {
  test('five notices within ten seconds, then too many until the oldest is over ten seconds old', async () => {
    const h = harness();
    const call = createTileBroker(h.services, tile, () => []);
    for (let i = 0; i < 5; i++) {
      await call('toast', [`n${i}`]);
      h.clock.now += 1000;
    }
    expect(await failure(call('toast', ['six']))).toEqual({
      name: 'RateLimitError',
      message: 'too many notices',
    });
    expect(h.audits).toEqual([]);
    h.clock.now += 5000;
    await expect(call('toast', ['ten seconds to the millisecond'])).rejects.toThrow();
    h.clock.now += 1;
    await expect(call('toast', ['x'.repeat(400)])).resolves.toBeNull();
    expect(h.toasts.at(-1)).toHaveLength(300);
    h.clock.now += 1000;
    await call('toast', []);
    expect(h.toasts.at(-1)).toBe('');
  });

  const long = (n: number) => 'k'.repeat(n);
  const nested = (levels: number): Json => (levels === 0 ? 1 : [nested(levels - 1)]);
  const keyText = 'storage keys are 1–128 printable characters without spaces';
  const plainText = 'stored values must be plain JSON data';

  test.each([
    ['a key of 128 characters', long(128), 1, null],
    ['the edges of printable ASCII', '!~', 1, null],
    ['an empty key', '', 1, keyText],
    ['a key of 129 characters', long(129), 1, keyText],
    ['a key with a space', 'a b', 1, keyText],
    ['a key with DEL', 'a\x7f', 1, keyText],
    ['a key that is not text', 7, 1, keyText],
    ['32 levels of nesting', 'k', nested(32), null],
    ['33 levels of nesting', 'k', nested(33), plainText],
    ['a function', 'k', () => 1, plainText],
    ['a date', 'k', new Date(0), plainText],
    ['NaN', 'k', Number.NaN, plainText],
    ['an object without prototype', 'k', Object.create(null), plainText],
    // It would not reach the core as it stands, so the cache and the core would disagree.
    ['a member named __proto__', 'k', JSON.parse('{"a":[{"__proto__":{"x":1}}]}'), plainText],
    ['undefined', 'k', undefined, plainText],
  ])('store.set with %s', async (_what, key, value, error) => {
    const h = harness();
    const call = createTileBroker(h.services, tile, () => []);
    const done = call('store.set', [key, value]);
    if (error === null) await expect(done).resolves.toBeNull();
    else expect(await failure(done)).toEqual({ name: 'TypeError', message: error });
  });

  test('the store is read once per host and kept current by its own writes', async () => {
    const h = harness();
    await h.services.client.storageSet(tile.id, 'store', 'seen', 3);
    h.calls.length = 0;
    const call = createTileBroker(h.services, tile, () => []);
    expect(await Promise.all([call('store.get', ['seen']), call('store.get', ['never'])])).toEqual([
      3,
      null,
    ]);
    await call('store.set', ['seen', { n: [1, 'two', true, null] }]);
    expect(await call('store.get', ['seen'])).toEqual({ n: [1, 'two', true, null] });
    expect(await call('store.delete', ['seen'])).toBe(true);
    expect(await call('store.delete', ['seen'])).toBe(false);
    expect(await call('store.get', ['seen'])).toBeNull();
    expect(h.calls.filter((c) => c.startsWith('storageAll'))).toHaveLength(1);
  });

  test('a failing write rejects and leaves the cache as it was', async () => {
    const h = harness();
    const client = h.services.client;
    h.services.client = {
      ...client,
      storageSet: () => Promise.reject({ code: 'database', message: 'disk full' }),
    };
    const call = createTileBroker(h.services, tile, () => []);
    await expect(call('store.set', ['k', 1])).rejects.toEqual({
      code: 'database',
      message: 'disk full',
    });
    expect(await call('store.get', ['k'])).toBeNull();
  });
});

describe('hostile arguments', () => {
  const deep = (levels: number): unknown => {
    let v: unknown = 1;
    for (let i = 0; i < levels; i++) v = [v];
    return v;
  };
  const cyclic: Record<string, unknown> = { a: 1 };
  cyclic.self = { back: cyclic };
  const tooDeep = 'call arguments may nest at most 32 levels deep';

  test.each([
    ['audit', ['deep', { d: deep(34_000) }]],
    ['log', ['info', deep(40)]],
    ['toast', [deep(34_000)]],
    ['curtain.show', [cyclic]],
    ['overlay.show', [{ items: [deep(33)] }]],
    ['no.such.call', [deep(34_000)]],
  ])(
    '%s with arguments nested too deep is refused before anything is sent',
    async (method, args) => {
      const h = harness();
      const call = createTileBroker(h.services, tile, () => ['window.curtain', 'window.overlay']);
      expect(await failure(call(method, args))).toEqual({ name: 'TypeError', message: tooDeep });
      expect(h.calls).toEqual([]);
      expect(h.audits).toEqual([]);
    },
  );

  test('a value shared by many parents is measured once, and 32 levels pass', async () => {
    const h = harness();
    const call = createTileBroker(h.services, tile, () => []);
    let shared: unknown = deep(30);
    for (let i = 0; i < 200; i++) shared = [shared, shared];
    expect(await failure(call('audit', ['wide', { shared }]))).toEqual({
      name: 'TypeError',
      message: tooDeep,
    });
    await expect(call('log', ['info', deep(32)])).resolves.toBeNull();
    expect(h.calls).toEqual([]);
  });

  test.each(['constructor', '__proto__', 'toString', 'hasOwnProperty', 'valueOf'])(
    'a call named %s is not supported and audits nothing',
    async (method) => {
      const h = harness();
      const call = createTileBroker(h.services, tile, () => []);
      expect(await failure(call(method, []))).toEqual({
        name: 'NotSupportedError',
        message: `${method} is not available in this version of Quorvane`,
      });
      expect(h.audits).toEqual([]);
    },
  );
});

describe('the curtain', () => {
  const lockClient = (lockNow: LockClient['lockNow']): LockClient => ({
    status: async () => ({ locked: false }),
    setMethods: async () => null,
    setPasscode: async () => null,
    clearPasscode: async () => null,
    lockNow,
    unlockWithPasscode: async () => null,
    unlockWithSystem: async () => null,
  });

  test.each([
    [{}, { message: null, dim: 35, plain: false }],
    [
      { message: '  hi  ', dim: 64.5, plain: 1 },
      { message: 'hi', dim: 65, plain: false },
    ],
    [
      { message: '   ', dim: -3, plain: true },
      { message: null, dim: 0, plain: true },
    ],
    [
      { message: 'm'.repeat(250), dim: 250 },
      { message: 'm'.repeat(200), dim: 100, plain: false },
    ],
    [{ dim: Number.POSITIVE_INFINITY }, { message: null, dim: 35, plain: false }],
  ])('options %j give the look %j', async (options, look) => {
    const h = harness();
    const call = createTileBroker(h.services, tile, () => ['window.curtain']);
    await call('curtain.show', [options]);
    expect(h.services.store.getState().curtain).toEqual({
      open: true,
      tileId: tile.id,
      locked: false,
      ...look,
    });
  });

  test('opening audits once; another tile takes it over; only its owner hides it', async () => {
    const h = harness();
    const a = createTileBroker(h.services, tile, () => ['window.curtain']);
    const b = createTileBroker(h.services, { id: 'acme.other', version: '1.0.0' }, () => [
      'window.curtain',
    ]);
    await a('curtain.show', [{ message: 'a' }]);
    await b('curtain.show', [{ message: 'b' }]);
    expect(h.services.store.getState().curtain).toMatchObject({
      tileId: 'acme.other',
      message: 'b',
    });
    await a('curtain.hide', []);
    expect(h.services.store.getState().curtain.open).toBe(true);
    await b('curtain.hide', []);
    expect(h.services.store.getState().curtain.open).toBe(false);
    expect(h.audits).toEqual([
      ['ui.tile.curtain', { tile: tile.id, on: true, locked: false }],
      ['ui.tile.curtain', { tile: 'acme.other', on: false }],
    ]);
  });

  test('locking calls lock_now with the tile; a failed lock leaves the curtain as it was', async () => {
    const asked: string[] = [];
    let setUp = false;
    const lock = lockClient(async (by) => {
      asked.push(by);
      if (!setUp) throw { code: 'lock-not-set-up', message: 'no method' };
      return null;
    });
    const h = harness({ lock });
    const call = createTileBroker(h.services, tile, () => ['window.curtain', 'window.lock']);
    expect(await failure(call('curtain.show', [{ lock: true }]))).toEqual({
      name: 'LockNotSetUpError',
      message: 'no unlock method is set up in Settings → Screen lock',
    });
    expect(h.services.store.getState().curtain.open).toBe(false);
    setUp = true;
    await call('curtain.show', [{ lock: true, plain: true }]);
    expect(asked).toEqual([tile.id, tile.id]);
    expect(h.services.store.getState().curtain).toMatchObject({ open: true, locked: true });
    await call('curtain.hide', []);
    await call('curtain.show', [{ message: 'again' }]);
    expect(h.services.store.getState().curtain).toMatchObject({ locked: true, message: 'again' });
    expect(asked).toHaveLength(2);
    expect(h.audits).toEqual([['ui.tile.curtain', { tile: tile.id, on: true, locked: true }]]);
  });

  test('locking without a lock client is not supported', async () => {
    const h = harness();
    const call = createTileBroker(h.services, tile, () => ['window.curtain', 'window.lock']);
    expect(await failure(call('curtain.show', [{ lock: true }]))).toEqual({
      name: 'NotSupportedError',
      message: 'this Quorvane has no screen lock',
    });
  });
});

describe('capture protection', () => {
  test('only the owner releases it; any tile turning it on takes it over', async () => {
    const h = harness();
    const a = createTileBroker(h.services, tile, () => ['window.protect']);
    const b = createTileBroker(h.services, { id: 'acme.other', version: '1' }, () => [
      'window.protect',
    ]);
    await a('window.protect', [false]);
    await a('window.protect', [true]);
    await b('window.protect', [false]);
    expect(h.services.protection.owner).toBe(tile.id);
    await b('window.protect', [true]);
    await a('window.protect', [false]);
    expect(h.services.protection.owner).toBe('acme.other');
    await b('window.protect', [false]);
    expect(h.services.protection.owner).toBeNull();
    expect(h.calls).toEqual([
      'setCaptureProtected [true]',
      'setCaptureProtected [true]',
      'setCaptureProtected [false]',
    ]);
  });

  test('a refused protection rejects the call and keeps no owner', async () => {
    const h = harness();
    h.services.client = {
      ...h.services.client,
      setCaptureProtected: () =>
        Promise.reject({ code: 'unsupported', message: 'capture protection is not available' }),
    };
    const call = createTileBroker(h.services, tile, () => ['window.protect']);
    await expect(call('window.protect', [true])).rejects.toMatchObject({ code: 'unsupported' });
    expect(h.services.protection.owner).toBeNull();
  });
});
