import { afterEach, describe, expect, test, vi } from 'vitest';
import { createPreviewTiles } from '../../../../src/bridge';
import type { LockClient, TileClient } from '../../../../src/bridge/others';
import type { Json, UiAuditRequest } from '../../../../src/bridge/types';
import { bundledTiles, TileManager, type TileManagerOptions } from '../../../../src/features/tiles';
import { inProcessSpawn, tileFolder, until } from './tileWorkers';

const privacy = 'quorvane.privacy-screen';

function lockClient(over: Partial<LockClient> = {}): LockClient & { asked: string[] } {
  const asked: string[] = [];
  return {
    asked,
    status: async () => ({ locked: false }),
    setMethods: async () => null,
    setPasscode: async () => null,
    clearPasscode: async () => null,
    lockNow: async (by) => {
      asked.push(by);
      return null;
    },
    unlockWithPasscode: async () => null,
    unlockWithSystem: async () => null,
    ...over,
  };
}

function setup(over: Partial<TileManagerOptions> = {}) {
  const preview = createPreviewTiles();
  const tileAudits: [string, Json][] = [];
  const protects: boolean[] = [];
  const client: TileClient = {
    ...preview,
    audit: async (id, version, action, details) => {
      tileAudits.push([action, details]);
      return preview.audit(id, version, action, details);
    },
    setCaptureProtected: async (on) => {
      protects.push(on);
      return null;
    },
  };
  const audits: UiAuditRequest[] = [];
  const manager = new TileManager({
    client,
    lock: null,
    spawn: inProcessSpawn(),
    bundled: bundledTiles(),
    locale: () => 'en',
    audit: (r) => audits.push(r),
    ...over,
  });
  const curtain = () => manager.store.getState().curtain;
  return { manager, client, audits, tileAudits, protects, curtain };
}

/** Lets every message of the in-process worker and its answers go round. */
const settle = () => new Promise((r) => setTimeout(r, 60));

const message = 'Hidden to protect sensitive information. Click or press any key to continue.';

describe('the privacy screen', () => {
  test('is carried, allowed and granted its three permissions; with defaults only its command hides', async () => {
    const { manager, curtain, tileAudits } = setup();
    await manager.start();
    expect(manager.store.getState().tiles).toEqual([
      expect.objectContaining({
        id: privacy,
        name: 'Privacy Screen',
        version: '1.1.0',
        status: 'ready',
        granted: ['window.curtain', 'window.lock', 'window.protect'],
      }),
    ]);
    expect(manager.store.getState().commands).toEqual([
      {
        id: `${privacy}.hide`,
        tileId: privacy,
        title: 'Hide Quorvane',
        mac: 'Shift+Meta+L',
        other: 'Ctrl+Alt+Shift+L',
      },
    ]);
    manager.emit('app.ready');
    manager.emit('user.idle', { minutes: 30 });
    manager.emit('window.blurred');
    await settle();
    expect(curtain().open).toBe(false);
    expect(await manager.runCommand(`${privacy}.hide`)).toBe(true);
    await until(() => tileAudits.length > 0, 'the hide audit');
    expect(curtain()).toEqual({
      open: true,
      tileId: privacy,
      message,
      plain: false,
      dim: 35,
      locked: false,
    });
    expect(tileAudits).toEqual([['hide', { via: 'command', lock: false }]]);
    manager.dispose();
  });

  test.each([
    [100, 0],
    [0, 100],
    [150, 0],
    [-5, 100],
    [65, 35],
  ])('transparency %d gives dim %d', async (transparency, dim) => {
    const { manager, curtain } = setup();
    await manager.start();
    await manager.setSetting(privacy, 'transparency', transparency);
    await manager.runCommand(`${privacy}.hide`);
    await until(() => curtain().open, 'the curtain');
    expect(curtain().dim).toBe(dim);
    manager.dispose();
  });

  test('without the message the curtain is plain; away and idle hide when set', async () => {
    const { manager, curtain, tileAudits } = setup();
    await manager.start();
    await manager.setSetting(privacy, 'showMessage', false);
    await manager.setSetting(privacy, 'hideWhenAway', true);
    await manager.setSetting(privacy, 'idleMinutes', 3);
    manager.emit('user.idle', { minutes: 2 });
    await settle();
    expect(curtain().open).toBe(false);
    manager.emit('window.blurred');
    await until(() => tileAudits.length === 1, 'the away hide');
    expect(curtain()).toMatchObject({ open: true, plain: true, message: null, dim: 35 });
    manager.dismissCurtain();
    manager.emit('user.idle', { minutes: 3 });
    manager.emit('user.idle', { minutes: 4 });
    await until(() => tileAudits.length === 3, 'two idle hides');
    expect(tileAudits.map(([, d]) => d)).toEqual([
      { via: 'away', lock: false },
      { via: 'idle', lock: false },
      { via: 'idle', lock: false },
    ]);
    manager.dispose();
  });

  test('requiring unlock locks through lock_now, or hides unlocked with the notice when no lock is set up', async () => {
    let setUp = false;
    const lock = lockClient({
      lockNow: async (by) => {
        lock.asked.push(by);
        if (!setUp) throw { code: 'lock-not-set-up', message: 'no unlock method' };
        return null;
      },
    });
    const { manager, curtain, tileAudits } = setup({ lock });
    await manager.start();
    await manager.setSetting(privacy, 'requireUnlock', true);
    await manager.runCommand(`${privacy}.hide`);
    await until(() => tileAudits.length === 1, 'the first hide');
    expect(curtain()).toMatchObject({ open: true, locked: false, message });
    expect(manager.store.getState().toasts.map((t) => t.text)).toEqual([
      'Screen lock is not set up, so Quorvane was hidden without a lock. Set it up in Settings → Screen lock.',
    ]);
    manager.dismissCurtain();
    setUp = true;
    await manager.runCommand(`${privacy}.hide`);
    await until(() => tileAudits.length === 2, 'the second hide');
    expect(curtain()).toMatchObject({ open: true, locked: true });
    expect(lock.asked).toEqual([privacy, privacy]);
    expect(tileAudits.map(([, d]) => d)).toEqual([
      { via: 'command', lock: true },
      { via: 'command', lock: true },
    ]);
    manager.dispose();
  });

  test('sharing protection follows the setting; turning the tile off releases it and closes its curtain', async () => {
    const { manager, curtain, protects, audits } = setup();
    await manager.start();
    await manager.setSetting(privacy, 'hideFromSharing', true);
    await until(() => protects.length === 1, 'protection on');
    await manager.setSetting(privacy, 'hideFromSharing', false);
    await until(() => protects.length === 2, 'protection off');
    await manager.setSetting(privacy, 'hideFromSharing', true);
    await manager.runCommand(`${privacy}.hide`);
    await until(() => curtain().open && protects.length === 3, 'curtain and protection');
    await manager.setEnabled(privacy, false);
    expect(protects).toEqual([true, false, true, false]);
    expect(curtain().open).toBe(false);
    expect(audits.filter((a) => a.action === 'ui.tile.setting').map((a) => a.details)).toEqual([
      { tile: privacy, key: 'hideFromSharing' },
      { tile: privacy, key: 'hideFromSharing' },
      { tile: privacy, key: 'hideFromSharing' },
    ]);
  });

  test('a setting value of the wrong type is ignored: nothing stored, no event', async () => {
    const { manager, client, audits } = setup();
    await manager.start();
    await manager.setSetting(privacy, 'idleMinutes', 'five');
    await manager.setSetting(privacy, 'nothing', 1);
    expect(manager.store.getState().settings[privacy].idleMinutes).toBe(0);
    expect(await client.storageAll(privacy, 'setting')).toEqual({});
    expect(audits.filter((a) => a.action === 'ui.tile.setting')).toEqual([]);
  });
});

describe('the curtain across loads', () => {
  test('a locked curtain comes back at start, survives a reload and every way out but unlocking', async () => {
    const lock = lockClient({ status: async () => ({ locked: true }) });
    const { manager, curtain, audits } = setup({ lock });
    await manager.start();
    expect(curtain()).toMatchObject({ open: true, locked: true, tileId: null });
    lock.status = async () => ({ locked: false });
    await manager.reload();
    manager.dismissCurtain();
    await manager.setEnabled(privacy, false);
    expect(curtain()).toMatchObject({ open: true, locked: true });
    expect(manager.isCovered()).toBe(true);
    manager.unlocked();
    expect(curtain().open).toBe(false);
    expect(audits.filter((a) => a.action === 'ui.tile.curtain').map((a) => a.details)).toEqual([
      { tile: null, on: false },
    ]);
  });

  test('the user closing an unlocked curtain tells its tile, once', async () => {
    const { manager, curtain, audits } = setup();
    await manager.start();
    await manager.runCommand(`${privacy}.hide`);
    await until(() => curtain().open, 'the curtain');
    manager.dismissCurtain();
    manager.dismissCurtain();
    expect(audits.filter((a) => a.action === 'ui.tile.curtain').map((a) => a.details)).toEqual([
      { tile: privacy, on: true, locked: false },
      { tile: privacy, on: false },
    ]);
    manager.dispose();
  });
});

describe('notices and logs', () => {
  test('three notices at most, the oldest dropped; 200 log lines of 1000 characters', () => {
    const { manager } = setup();
    for (const text of ['a', 'b', 'c', 'd']) manager.notify(privacy, text);
    expect(manager.store.getState().toasts.map((t) => [t.id, t.text])).toEqual([
      [2, 'b'],
      [3, 'c'],
      [4, 'd'],
    ]);
    for (let i = 0; i < 201; i++) manager.log(privacy, 'info', `${i}`);
    manager.log(privacy, 'warn', 'x'.repeat(1001));
    const lines = manager.store.getState().logs[privacy];
    expect(lines).toHaveLength(200);
    expect(lines[0].text).toBe('2');
    expect(lines.at(-1)).toMatchObject({ level: 'warn', text: 'x'.repeat(1000) });
  });
});

describe('time limits of handlers', () => {
  afterEach(() => vi.useRealTimers());

  // Waits as long as it is told, inside the tile.
  const slow = `export default (qv) => {
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  qv.on('user.active', (p) => wait(p.ms));
  qv.command('Wait', () => wait(Number(qv.settings.get('ms'))), { id: 'wait' });
  qv.setting('ms', 0);
};`;

  test.each([
    ['an event handler', 490, 510],
    ['a command', 9990, 10010],
  ])('%s may run up to its limit, not past it', async (what, within, past) => {
    vi.useFakeTimers();
    const folder = tileFolder('slow', { id: 'quorvane.slow', version: '1.0.0' }, slow);
    const { manager } = setup({ bundled: [folder] });
    const started = manager.start();
    await vi.runAllTimersAsync();
    await started;
    const errors = () =>
      (manager.store.getState().logs['quorvane.slow'] ?? []).filter((l) => l.level === 'error');
    const run = async (ms: number) => {
      if (what === 'a command') {
        await manager.setSetting('quorvane.slow', 'ms', ms);
        await manager.runCommand('quorvane.slow.wait');
      } else {
        manager.emit('user.active', { ms });
      }
      await vi.advanceTimersByTimeAsync(past + 50);
    };
    await run(within);
    expect(errors()).toEqual([]);
    await run(past);
    expect(errors().map((l) => l.text)).toEqual(['a handler ran longer than allowed']);
    manager.dispose();
  });
});
