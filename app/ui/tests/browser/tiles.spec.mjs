import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startHarness, until } from './harness.mjs';

let h;
before(async () => {
  h = await startHarness();
});
after(async () => {
  await h?.close();
});

const folder = (name, id, code) => ({
  folder: name,
  manifest: JSON.stringify({ id, version: '1.0.0', name }),
  code,
  locales: {},
  error: null,
});

// Reports what the worker can still reach by failing its handler with the list.
const probe = `export default (qv) => {
  qv.command('Report', () => {});
  qv.on('overlay.layout', () => {
    const names = ['fetch', 'XMLHttpRequest', 'WebSocket', 'importScripts', 'indexedDB', 'caches', 'Worker'];
    throw new Error(JSON.stringify(Object.fromEntries(names.map((n) => [n, typeof self[n]]))));
  });
};`;
// Its top level runs before the default function, in the dry run too: it names what it found.
const early = `const found = {
  fetch: typeof fetch,
  XMLHttpRequest: typeof XMLHttpRequest,
  WebSocket: typeof WebSocket,
  importScripts: typeof importScripts,
  indexedDB: typeof indexedDB,
  caches: typeof caches,
  BroadcastChannel: typeof BroadcastChannel,
  Worker: typeof Worker,
};
const open = Object.keys(found).filter((name) => found[name] !== 'undefined');
export default (qv) => {
  qv.command('Open: ' + (open.join(' ') || 'none'), () => {}, { id: 'open' });
};`;
const loop = `export default (qv) => {
  qv.on('overlay.hidden', () => { for (;;) {} });
};`;
// The dry run reads stored settings (none here); the live worker gets the defaults.
const shifty = `export default (qv) => {
  qv.setting('extra', false);
  if (qv.settings.get('extra') === undefined) qv.command('Extra', () => {});
  qv.on('overlay.pointer', () => {});
};`;

const fixtures = {
  folders: [
    folder('Probe', 'acme.probe', probe),
    folder('Early', 'acme.early', early),
    folder('Loop', 'acme.loop', loop),
    folder('Shifty', 'acme.shifty', shifty),
  ],
  timeouts: { event: 300 },
};

describe('tiles, in the browser preview against its simulated core', () => {
  test('dry runs learn, workers start at the first event, the walls hold and crashes turn a tile off', async () => {
    const page = await h.page({ locale: 'en-US' });
    await page.addInitScript((given) => {
      window.__quorvanePreviewTiles = given;
      window.__workerNames = [];
      const Real = window.Worker;
      window.Worker = class extends Real {
        constructor(url, options) {
          // The carried privacy screen starts with the page; only the fixtures count here.
          if (options?.name?.startsWith('acme.')) window.__workerNames.push(options.name);
          super(url, options);
        }
      };
    }, fixtures);
    await page.goto(h.base);
    const tiles = (fn, arg) => page.evaluate(fn, arg);
    await until(
      () => tiles(() => window.__quorvanePreview?.tiles.store.getState().loaded),
      'the tiles loaded',
    );
    const cards = () =>
      tiles(() =>
        Object.fromEntries(
          window.__quorvanePreview.tiles.store
            .getState()
            .tiles.map((c) => [c.id, { status: c.status, error: c.error, lock: c.lock }]),
        ),
      );
    const first = await cards();
    assert.deepEqual(
      first['acme.probe'].lock.commands.map((c) => [c.reg, c.id]),
      [['r1', 'report']],
    );
    assert.deepEqual(
      first['acme.probe'].lock.hooks.map((c) => c.event),
      ['overlay.layout'],
    );
    assert.equal(first['acme.probe'].status, 'consent');
    assert.deepEqual(
      first['acme.early'].lock.commands.map((c) => c.title),
      ['Open: none'],
    );
    assert.deepEqual((await tiles(() => window.__workerNames)).sort(), [
      'acme.early (dry run)',
      'acme.loop (dry run)',
      'acme.probe (dry run)',
      'acme.shifty (dry run)',
    ]);

    for (const id of ['acme.probe', 'acme.loop', 'acme.shifty']) {
      await tiles((tile) => window.__quorvanePreview.tiles.approve(tile), id);
    }
    assert.equal((await cards())['acme.probe'].status, 'ready');
    const live = () => tiles(() => window.__workerNames.filter((n) => !n.endsWith('(dry run)')));
    assert.deepEqual(await live(), []);

    const logsOf = (id) =>
      tiles((tile) => window.__quorvanePreview.tiles.store.getState().logs[tile] ?? [], id);
    await tiles(() => window.__quorvanePreview.tiles.emit('overlay.layout', {}));
    const [report] = await until(async () => {
      const logs = await logsOf('acme.probe');
      return logs.length > 0 && logs;
    }, 'the probe report');
    assert.deepEqual(JSON.parse(report.text), {
      fetch: 'undefined',
      XMLHttpRequest: 'undefined',
      WebSocket: 'undefined',
      importScripts: 'undefined',
      indexedDB: 'undefined',
      caches: 'undefined',
      Worker: 'undefined',
    });
    assert.deepEqual(await live(), ['acme.probe']);

    // A handler that never returns is ended as a crash; the third turns the tile off.
    for (let n = 1; n <= 3; n++) {
      await tiles(() => window.__quorvanePreview.tiles.emit('overlay.hidden', { by: 'user' }));
      await until(
        async () => (await logsOf('acme.loop')).filter((l) => l.level === 'error').length === n,
        `crash ${n}`,
      );
    }
    const crashes = (await logsOf('acme.loop')).map((l) => l.text);
    assert.deepEqual(crashes, Array(3).fill('a handler ran longer than allowed'));
    await until(async () => (await cards())['acme.loop'].status === 'off', 'the loop turned off');
    assert.deepEqual(
      await tiles(() => window.__quorvanePreview.tiles.store.getState().toasts.map((t) => t.text)),
      ['Loop: stopped working and was turned off'],
    );

    await tiles(() => window.__quorvanePreview.tiles.emit('overlay.pointer', {}));
    const [refused] = await until(async () => {
      const logs = await logsOf('acme.shifty');
      return logs.length > 0 && logs;
    }, 'the refused live start');
    assert.equal(refused.text, 'the tile registered different things than when it was checked');
    assert.equal((await cards())['acme.shifty'].status, 'ready');
    assert.deepEqual(page.errors, []);
  });
});
