import { describe, expect, onTestFinished, test, vi } from 'vitest';
import { createPreviewTiles } from '../../../../src/bridge';
import type { LocalTile, TileRecord, UiAuditRequest } from '../../../../src/bridge/types';
import { TileManager, type TileManagerOptions } from '../../../../src/features/tiles';
import { inProcessSpawn, tileFolder, until } from './tileWorkers';

const hello = `export default (qv) => {
  qv.command('Say hello', () => qv.log.info('hello'));
  qv.on('app.ready', () => {});
};`;

function setup(folders: LocalTile[], over: Partial<TileManagerOptions> = {}) {
  const client = createPreviewTiles({ folders });
  const audits: UiAuditRequest[] = [];
  const spawn = inProcessSpawn();
  const manager = new TileManager({
    client,
    lock: null,
    spawn,
    bundled: [],
    locale: () => 'en',
    audit: (r) => audits.push(r),
    ...over,
  });
  const card = (id: string) => manager.store.getState().tiles.find((c) => c.id === id);
  const record = async (id: string) =>
    ((await client.records()) as unknown as TileRecord[]).find((r) => r.id === id);
  return { client, audits, spawn, manager, card, record };
}

describe('a full load', () => {
  test('cards for good, broken, repeated and removed tiles; one broken tile spoils nothing', async () => {
    const folders = [
      tileFolder('a-clock', { id: 'acme.clock', version: '1.0.0', name: '%title%' }, hello, {
        en: 'title = Clock',
      }),
      tileFolder('b-clock', { id: 'acme.clock', version: '2.0.0' }),
      tileFolder('c-own', { id: 'quorvane.mine', version: '1.0.0' }),
      { folder: 'd-empty', manifest: null, code: null, locales: {}, error: null },
      tileFolder(
        'e-imports',
        { id: 'acme.imports', version: '1.0.0', name: 'Imports' },
        "import x from 'x';\nexport default x;",
      ),
      tileFolder('f-gone', { id: 'acme.gone', version: '1.0.0' }),
    ];
    const { manager, card, audits, client, spawn } = setup(folders);
    await client.found('acme.gone', '1.0.0', 'local');
    await client.remove('acme.gone');
    await manager.start();
    const state = manager.store.getState();
    expect(state.loaded).toBe(true);
    expect(card('acme.clock')).toMatchObject({
      name: 'Clock',
      status: 'consent',
      version: '1.0.0',
    });
    expect(card('acme.clock')?.lock?.commands.map((c) => c.id)).toEqual(['say-hello']);
    expect(card('local:b-clock')).toMatchObject({
      status: 'error',
      error: 'another tile already uses the id acme.clock',
    });
    expect(card('local:c-own')).toMatchObject({
      status: 'error',
      error: 'the publisher "quorvane" is reserved',
    });
    expect(card('local:d-empty')).toMatchObject({
      name: 'd-empty',
      version: '',
      error: 'tile.json is missing',
    });
    expect(card('acme.imports')).toMatchObject({ status: 'error', name: 'Imports' });
    expect(card('acme.imports')?.error).toMatch(/^main\.js must be a single file/);
    expect(card('acme.gone')).toMatchObject({ status: 'removed', error: null });
    expect(audits.map((a) => [a.action, a.details])).toEqual([
      ['ui.tile.error', { source: 'local', stage: 'manifest' }],
      ['ui.tile.error', { tile: 'acme.imports', stage: 'code' }],
    ]);
    // Only dry runs so far; nothing waits for consent with a worker.
    expect(spawn.started).toEqual(['acme.clock (dry run)']);
    expect(state.commands).toEqual([]);
  });
});

describe('a hostile tile folder', () => {
  test('a catalog that overflows the parser keeps what parses and stops no later tile', async () => {
    const overflow = `x = ${'{'.repeat(200_000)}\n`;
    const folders = [
      tileFolder('a-deep', { id: 'acme.deep', version: '1.0.0', name: '%title%' }, hello, {
        en: `title = Deep\n${overflow}after = kept\n`,
        de: overflow,
      }),
      tileFolder('b-good', { id: 'acme.good', version: '1.0.0' }, hello),
    ];
    const { manager, card, record } = setup(folders, { locale: () => 'de' });
    await manager.start();
    expect(card('acme.deep')).toMatchObject({ name: 'Deep', status: 'consent' });
    expect(card('acme.good')).toMatchObject({ status: 'consent' });
    expect(await record('acme.good')).toMatchObject({ enabled: true });
  });

  test('a throw while one tile loads gives that tile its error card, and the next one loads', async () => {
    const folders = [
      tileFolder('a-bad', { id: 'acme.bad', version: '1.0.0', name: 'Bad' }, hello),
      tileFolder('b-good', { id: 'acme.good', version: '1.0.0' }, hello),
    ];
    const client = createPreviewTiles({ folders });
    const found = client.found.bind(client);
    client.found = (id, version, source) => {
      if (id === 'acme.bad') throw new RangeError('Maximum call stack size exceeded');
      return found(id, version, source);
    };
    const { manager, card, audits } = setup(folders, { client });
    await manager.start();
    expect(card('acme.bad')).toMatchObject({
      status: 'error',
      name: 'Bad',
      error: 'Maximum call stack size exceeded',
    });
    expect(card('acme.good')).toMatchObject({ status: 'consent' });
    expect(audits.map((a) => a.action)).not.toContain('ui.tile.crash');
  });
});

describe('consent and the live worker', () => {
  test('allowed, a tile starts at its first event, not before, and its command is listed', async () => {
    const { manager, card, spawn, record } = setup([
      tileFolder(
        'clock',
        { id: 'acme.clock', version: '1.0.0', permissions: ['window.curtain', 'net:x'] },
        hello,
      ),
    ]);
    await manager.start();
    await manager.approve('acme.clock');
    expect(await record('acme.clock')).toMatchObject({ granted: ['window.curtain'] });
    expect(card('acme.clock')).toMatchObject({ status: 'ready', granted: ['window.curtain'] });
    expect(manager.commands().map((c) => c.id)).toEqual(['acme.clock.say-hello']);
    expect(spawn.started.filter((n) => n === 'acme.clock')).toEqual([]);
    manager.emit('app.ready');
    await until(() => card('acme.clock')?.status === 'running', 'the worker running');
    expect(spawn.started.filter((n) => n === 'acme.clock')).toEqual(['acme.clock']);
    manager.dispose();
  });

  test('consent holds across code and title changes and is asked again for a new command', async () => {
    const folders = [tileFolder('clock', { id: 'acme.clock', version: '1.0.0' }, hello)];
    const { manager, card } = setup(folders);
    await manager.start();
    await manager.approve('acme.clock');
    folders[0].code = `export default (qv) => {
      qv.command('Greet warmly', () => {}, { id: 'say-hello' });
      qv.on('app.ready', async () => { await null; });
    };`;
    await manager.reload();
    expect(card('acme.clock')?.status).toBe('ready');
    folders[0].code = hello.replace('qv.on(', "qv.command('Wave', () => {});\n  qv.on(");
    await manager.reload();
    expect(card('acme.clock')?.status).toBe('consent');
  });

  test('a live start that registers differently from its dry run is refused', async () => {
    const code = `export default (qv) => {
      if (qv.settings.get('extra') !== false) qv.command('Extra', () => {});
      qv.setting('extra', false);
      qv.on('app.ready', () => {});
    };`;
    const { manager, card, client } = setup([
      tileFolder('odd', { id: 'acme.odd', version: '1.0.0' }, code),
    ]);
    // The dry run sees the stored text; the live worker gets the default, since a text is no boolean.
    await client.storageSet('acme.odd', 'setting', 'extra', 'yes');
    await manager.start();
    await manager.approve('acme.odd');
    manager.emit('app.ready');
    await until(
      () => (manager.store.getState().logs['acme.odd'] ?? []).length > 0,
      'the crash log',
    );
    expect(manager.store.getState().logs['acme.odd'][0]).toMatchObject({
      level: 'error',
      text: 'the tile registered different things than when it was checked',
    });
    expect(card('acme.odd')?.status).toBe('ready');
  });
});

describe('crashes and slow hooks', () => {
  const stuck = `export default (qv) => { qv.on('user.idle', () => new Promise(() => {})); };`;

  test('three crashes within the window turn the tile off with a notice; two do not', async () => {
    const { manager, card, audits, record } = setup(
      [tileFolder('stuck', { id: 'acme.stuck', version: '1.0.0', name: 'Stuck' }, stuck)],
      { timeouts: { event: 20 } },
    );
    await manager.start();
    await manager.approve('acme.stuck');
    const crashes = () => audits.filter((a) => a.action === 'ui.tile.crash').length;
    for (let n = 1; n <= 2; n++) {
      manager.emit('user.idle', { minutes: n });
      await until(() => crashes() === n, `crash ${n}`);
      expect(card('acme.stuck')?.status).toBe('ready');
    }
    manager.emit('user.idle', { minutes: 3 });
    await until(() => card('acme.stuck')?.status === 'off', 'the tile off');
    expect(audits.filter((a) => a.action === 'ui.tile.autodisable')).toEqual([
      { action: 'ui.tile.autodisable', details: { tile: 'acme.stuck' } },
    ]);
    expect(manager.store.getState().toasts.map((t) => t.text)).toEqual([
      'Stuck: stopped working and was turned off',
    ]);
    expect(await record('acme.stuck')).toMatchObject({ enabled: false });
  });

  test('a flooding tile is charged for its flood; a quiet tile beside it keeps running', async () => {
    const flood = `export default (qv) => {
  qv.on('window.blurred', () => { for (let i = 0; i < 4000; i++) qv.log.info('x' + i); });
};`;
    const quiet = `export default (qv) => {
  qv.on('window.blurred', () => qv.log.info('blurred'));
};`;
    // The page's clock stands still, so each burst falls in one second of the message meter
    // however slowly this machine delivers it.
    vi.useFakeTimers({ toFake: ['Date'] });
    onTestFinished(() => {
      vi.useRealTimers();
    });
    const { manager, card, audits } = setup([
      tileFolder('flood', { id: 'acme.flood', version: '1.0.0', name: 'Flood' }, flood),
      tileFolder('quiet', { id: 'acme.quiet', version: '1.0.0' }, quiet),
    ]);
    await manager.start();
    await manager.approve('acme.flood');
    await manager.approve('acme.quiet');
    const logs = (id: string) => manager.store.getState().logs[id] ?? [];
    // A blur that comes while the crashed tile starts again may miss it, so blurs go on (as the
    // user's would) until the third crash turns it off.
    for (let n = 1; n <= 12 && card('acme.flood')?.status !== 'off'; n++) {
      manager.emit('window.blurred');
      await until(() => logs('acme.quiet').length === n, `blur ${n} reached the quiet tile`);
    }
    await until(() => card('acme.flood')?.status === 'off', 'the flooding tile off');
    expect(card('acme.quiet')?.status).not.toBe('off');
    expect(audits.filter((a) => a.action === 'ui.tile.crash')).toEqual(
      Array(3).fill({ action: 'ui.tile.crash', details: { tile: 'acme.flood' } }),
    );
    const texts = logs('acme.flood').map((l) => l.text);
    expect(texts).toContain(
      'the tile sends too many messages: past 200 in a second they are dropped',
    );
    expect(texts).toContain('the tile sent too many messages');
    // What got through before the drops began is at most the limit per start.
    expect(texts.filter((t) => t.startsWith('x')).length).toBeLessThanOrEqual(3 * 200);
  });

  test("a handler is charged for its own time, not for the page's answers it waits for", async () => {
    const waits = `export default (qv) => {
  qv.on('user.active', async () => {
    await qv.store.get('k');
    await qv.store.get('k');
    qv.log.info('waited');
  });
  qv.on('user.idle', () => qv.log.info('next'));
};`;
    const folders = [tileFolder('waits', { id: 'acme.waits', version: '1.0.0' }, waits)];
    const client = createPreviewTiles({ folders });
    const all = client.storageAll.bind(client);
    // The page, or the core behind it, is slow: each answer takes longer than the event limit.
    client.storageAll = (tile, scope) =>
      new Promise((r) => setTimeout(r, 80)).then(() => all(tile, scope));
    const { manager, audits } = setup(folders, { client, timeouts: { event: 40 } });
    await manager.start();
    await manager.approve('acme.waits');
    const crashes = () => audits.filter((a) => a.action === 'ui.tile.crash');
    const texts = () => (manager.store.getState().logs['acme.waits'] ?? []).map((l) => l.text);
    manager.emit('user.active');
    await until(() => texts().includes('waited') || crashes().length > 0, 'the handler done');
    // The next event's handler runs after the first one's result reached the page, which is where
    // a handler charged for the waits would have timed out at the latest.
    manager.emit('user.idle');
    await until(() => texts().includes('next') || crashes().length > 0, 'the next handler');
    expect(manager.store.getState().tiles[0]?.status).toBe('running');
    expect(crashes()).toEqual([]);
  });

  test('a hook that times out five times is skipped for the session', async () => {
    // The stuck listener says when it is called; a quick one on another event shows that what
    // was sent before it has been delivered. A second tile's quick listener on the same event
    // shows that the skipped event has been handed out.
    const stuckOrAwake = `export default (qv) => {
  qv.on('user.idle', (p) => { qv.log.info('idle ' + p.minutes); return new Promise(() => {}); });
  qv.on('user.active', () => qv.log.info('awake'));
};`;
    const witness = `export default (qv) => {
  qv.on('user.idle', (p) => qv.log.info('idle ' + p.minutes));
};`;
    const { manager, spawn } = setup(
      [
        tileFolder('stuck', { id: 'acme.stuck', version: '1.0.0' }, stuckOrAwake),
        tileFolder('witness', { id: 'acme.witness', version: '1.0.0' }, witness),
      ],
      { timeouts: { event: 10 }, policy: { crashLimit: 100 } },
    );
    await manager.start();
    await manager.approve('acme.stuck');
    await manager.approve('acme.witness');
    const logs = () => manager.store.getState().logs['acme.stuck'] ?? [];
    const seen = () => (manager.store.getState().logs['acme.witness'] ?? []).map((l) => l.text);
    const stuckStarts = () => spawn.started.filter((name) => name === 'acme.stuck').length;
    for (let n = 1; n <= 5; n++) {
      manager.emit('user.idle', { minutes: n });
      await until(() => logs().filter((l) => l.level === 'error').length === n, `timeout ${n}`);
    }
    expect(logs().at(-1)).toMatchObject({
      level: 'warn',
      text: 'the user.idle listener is skipped for this session: too slow',
    });
    const starts = stuckStarts();
    manager.emit('user.idle', { minutes: 6 });
    await until(() => seen().includes('idle 6'), 'the other tile given the skipped event');
    // The worker the last timeout ended is not started again for the skipped listener.
    expect(stuckStarts()).toBe(starts);
    manager.emit('user.active');
    const texts = () => logs().map((l) => l.text);
    await until(() => texts().includes('awake'), 'the quick listener');
    expect(texts()).not.toContain('idle 6');
    expect(stuckStarts()).toBe(starts + 1);
  });
});

describe('trials, removal and carried tiles', () => {
  test('a trial hides the local tile of its id until it ends', async () => {
    const local = tileFolder('clock', { id: 'acme.clock', version: '1.0.0' }, hello);
    const { manager, card, audits } = setup([local]);
    await manager.start();
    expect(await manager.tryTile(tileFolder('built', '{"id": "Bad"}'))).toBeNull();
    expect(
      await manager.tryTile({
        ...local,
        folder: 'built',
        manifest: local.manifest!.replace('1.0.0', '1.1.0'),
      }),
    ).toBe('acme.clock');
    expect(manager.store.getState().tiles.map((c) => [c.id, c.source, c.version])).toEqual([
      ['acme.clock', 'trial', '1.1.0'],
    ]);
    expect(card('acme.clock')?.status).toBe('consent');
    await manager.endTrial('acme.clock');
    expect(manager.store.getState().tiles.map((c) => [c.id, c.source])).toEqual([
      ['acme.clock', 'local'],
    ]);
    expect(audits.map((a) => a.action)).toEqual(['ui.tile.trial.start', 'ui.tile.trial.end']);
  });

  test('a carried tile cannot be removed but can be turned off; a local one is removed and restored', async () => {
    const carried = tileFolder('privacy', { id: 'quorvane.privacy', version: '1.0.0' }, hello);
    const { manager, card } = setup([tileFolder('clock', { id: 'acme.clock', version: '1.0.0' })], {
      bundled: [carried],
    });
    await manager.start();
    expect(card('quorvane.privacy')?.status).toBe('ready');
    await manager.remove('quorvane.privacy');
    expect(card('quorvane.privacy')?.status).toBe('ready');
    await manager.setEnabled('quorvane.privacy', false);
    expect(card('quorvane.privacy')?.status).toBe('off');
    expect(manager.hasCommand('quorvane.privacy.say-hello')).toBe(false);
    // Kept in its record, so the next load (a restart) finds it off again.
    await manager.reload();
    expect(card('quorvane.privacy')?.status).toBe('off');
    await manager.remove('acme.clock');
    expect(card('acme.clock')?.status).toBe('removed');
    await manager.restore('acme.clock');
    expect(card('acme.clock')?.status).toBe('consent');
  });
});

describe('PreviewTiles', () => {
  test('answers as the core does for unknown tiles, removed records and bad actions', async () => {
    const client = createPreviewTiles();
    const notFound = { code: 'not-found', message: 'tile acme.none' };
    await expect(client.setEnabled('acme.none', false)).rejects.toEqual(notFound);
    await expect(client.consent('acme.none', [], 'ab')).rejects.toEqual(notFound);
    await expect(client.audit('acme.none', '1.0.0', 'shown', {})).rejects.toEqual(notFound);
    await client.found('acme.clock', '1.0.0', 'local');
    await expect(client.audit('acme.clock', '1.0.0', 'Shown', {})).rejects.toEqual({
      code: 'invalid-input',
      message: 'bad action',
    });
    await client.remove('acme.clock');
    expect(await client.found('acme.clock', '2.0.0', 'bundled')).toMatchObject({
      version: '1.0.0',
      source: 'local',
      removed: true,
    });
    await client.storageSet('acme.clock', 'store', 'b', { n: 1 });
    await client.storageSet('acme.clock', 'store', 'a', null);
    expect(await client.storageAll('acme.clock', 'store')).toEqual({ a: null, b: { n: 1 } });
    expect(await client.storageDelete('acme.clock', 'store', 'a')).toBe(true);
    expect(await client.storageDelete('acme.clock', 'store', 'a')).toBe(false);
  });
});
