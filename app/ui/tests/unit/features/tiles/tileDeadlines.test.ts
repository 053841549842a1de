import { afterEach, describe, expect, test, vi } from 'vitest';
import { createPreviewTiles } from '../../../../src/bridge';
import type { UiAuditRequest } from '../../../../src/bridge/types';
import {
  TileManager,
  TileWorkerHost,
  type SpawnTileWorker,
  type TileWorkerHandle,
} from '../../../../src/features/tiles';
import { backstopGraceMs, silenceMs } from '../../../../src/features/tiles/workerHost';
import { inProcessSpawn, tileFolder, until } from './tileWorkers';

type Message = Record<string, unknown>;

/** A worker played by the test: `answer` gets what the page sends and may send back. */
function scripted(answer: (message: Message, send: (m: Message) => void) => void): SpawnTileWorker {
  return () => {
    const handle: TileWorkerHandle = {
      postMessage(message) {
        setTimeout(() => answer(message as Message, (m) => handle.onmessage?.({ data: m })), 0);
      },
      terminate() {},
      onmessage: null,
      onerror: null,
    };
    return handle;
  };
}

const noLock = { commands: [], settings: [], hooks: [], lateRegistrations: false };

function hostOf(spawn: SpawnTileWorker) {
  const crashes: string[] = [];
  const host = new TileWorkerHost({
    id: 'test.tile',
    source: '',
    spawn,
    lock: noLock,
    init: () => ({ messages: {}, locale: 'en', settings: {} }),
    broker: async () => null,
    onCrash: (text) => crashes.push(text),
    onLog: () => {},
  });
  return { host, crashes };
}

/** Starts at once; answers pings unless `silent`; answers an invoke only after `resultAfter`. */
const worker = (options: {
  bootAfter?: number;
  took?: number;
  silent?: boolean;
  resultAfter?: number;
}) =>
  scripted((message, send) => {
    if (message.type === 'init') {
      setTimeout(() => {
        send({ type: 'alive' });
        send({ type: 'ready', took: options.took ?? 1 });
      }, options.bootAfter ?? 0);
    } else if (message.type === 'ping' && !options.silent) {
      send({ type: 'pong' });
    } else if (message.type === 'invoke' && options.resultAfter !== undefined) {
      setTimeout(
        () => send({ type: 'result', callId: message.callId, ok: true }),
        options.resultAfter,
      );
    }
  });

describe("deadlines in the tile's own time", () => {
  afterEach(() => vi.useRealTimers());

  test('a worker that answers its pings is waited for; a silent one is ended as hung', async () => {
    vi.useFakeTimers();
    // Its result comes long after the limit, as behind a page busy with another tile's flood.
    const alive = hostOf(worker({ resultAfter: 30_000 }));
    const answered = alive.host.invoke('r1', {}, 500);
    await vi.advanceTimersByTimeAsync(31_000);
    expect(await answered).toBe('ok');
    expect(alive.crashes).toEqual([]);

    const hung = hostOf(worker({ silent: true }));
    let outcome: string | null = null;
    void hung.host.invoke('r1', {}, 500).then((o) => (outcome = o));
    await vi.advanceTimersByTimeAsync(500 + backstopGraceMs + silenceMs - 200);
    expect(outcome).toBeNull();
    await vi.advanceTimersByTimeAsync(1000);
    expect(outcome).toBe('timeout');
    expect(hung.crashes).toEqual(['a handler ran longer than allowed']);
  });

  test.each([
    ['a worker the machine is slow to bring up', { bootAfter: 20_000 }, null],
    [
      'a start that took the tile too long by its own clock',
      { took: 2500 },
      'the tile took too long to start',
    ],
    [
      'a worker up but holding its thread',
      { bootAfter: 0, took: 1, silent: true, never: true },
      'the tile took too long to start',
    ],
  ])('%s', async (_what, options, error) => {
    vi.useFakeTimers();
    const spawn =
      'never' in options
        ? scripted((message, send) => {
            if (message.type === 'init') send({ type: 'alive' });
          })
        : worker(options);
    const { host } = hostOf(spawn);
    const started = host.activate().then(
      () => null,
      (e: Error) => e.message,
    );
    await vi.advanceTimersByTimeAsync(25_000);
    expect(await started).toBe(error);
    host.stop();
  });

  test('calls the tile posts by itself wait on the page; a dropped call stops the wait', async () => {
    const tile = `export default (qv) => {
  qv.on('user.active', async () => {
    await qv.store.get('k');
    await new Promise((resolve) => {
      self.addEventListener('message', (e) => { if (e.data.callId === 900) resolve(); });
      self.postMessage({ type: 'call', callId: 900, method: 'audit', args: ['own', {}] });
    });
  });
  qv.on('user.idle', async () => {
    const calls = [];
    for (let i = 0; i < 250; i++) calls.push(qv.log.info('x'));
    await calls[249];
  });
};`;
    const folders = [tileFolder('waits', { id: 'acme.waits', version: '1.0.0' }, tile)];
    const client = createPreviewTiles({ folders });
    const slow =
      <A extends unknown[], R>(f: (...a: A) => Promise<R>) =>
      (...a: A) =>
        new Promise((r) => setTimeout(r, 80)).then(() => f(...a));
    // The page, or the core behind it, is slow: each answer takes longer than the event limit.
    client.storageAll = slow(client.storageAll.bind(client));
    client.audit = slow(client.audit.bind(client));
    const audits: UiAuditRequest[] = [];
    const manager = new TileManager({
      client,
      lock: null,
      spawn: inProcessSpawn(),
      bundled: [],
      locale: () => 'en',
      audit: (r) => audits.push(r),
      timeouts: { event: 40 },
    });
    await manager.start();
    await manager.approve('acme.waits');
    const crashes = () => audits.filter((a) => a.action === 'ui.tile.crash').length;
    manager.emit('user.active');
    await until(() => manager.store.getState().tiles[0]?.status === 'running', 'the run ended');
    await new Promise((r) => setTimeout(r, 200));
    expect(crashes()).toBe(0);
    // The last call is past the message limit and never answered: the wait for it is not the
    // page's time, so the tile's own clock runs on to the limit.
    manager.emit('user.idle');
    await until(() => crashes() === 1, 'the timeout of the dropped wait');
    expect(manager.store.getState().logs['acme.waits']?.at(-1)?.text).toBe(
      'a handler ran longer than allowed',
    );
    manager.dispose();
  });
});
