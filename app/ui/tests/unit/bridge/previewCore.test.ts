import { describe, expect, test } from 'vitest';
import { createPreviewCore, previewSettingsKey } from '../../../src/bridge/previewCore';
import { memoryStorage } from '../../../src/lib/storage';

function core(initial: Record<string, string> = {}) {
  const storage = memoryStorage(initial);
  const downloads: { name: string; text: string }[] = [];
  const client = createPreviewCore({
    storage,
    now: () => new Date('2026-03-04T05:06:07Z'),
    download: (name, text) => downloads.push({ name, text }),
  });
  return { client, storage, downloads };
}

describe('PreviewCore settings', () => {
  test('a change is stored and audited; an equal value is not; the default removes it', async () => {
    const { client, storage } = core();
    let snap = await client.settingsSet('terminal.fontSize', 14);
    expect(snap.values['terminal.fontSize']).toBe(14);
    expect(snap.modified).toEqual(['terminal.fontSize']);
    expect(JSON.parse(storage.getItem(previewSettingsKey)!)).toEqual({ 'terminal.fontSize': 14 });

    await client.settingsSet('terminal.fontSize', 14);
    snap = await client.settingsReset('terminal.fontSize');
    expect(snap.modified).toEqual([]);
    expect(JSON.parse(storage.getItem(previewSettingsKey)!)).toEqual({});

    const events = await client.recentAudit(10);
    expect(events.map((e) => [e.seq, e.action, e.details])).toEqual([
      [2, 'settings.change', { from: 14, to: 13 }],
      [1, 'settings.change', { from: 13, to: 14 }],
    ]);
    expect(events[0]).toMatchObject({
      id: 'preview-2',
      target: { type: 'setting', id: 'terminal.fontSize' },
    });
  });

  test.each([
    ['no.such', 1, 'unknown'],
    ['terminal.fontSize', '14', 'type'],
    ['terminal.fontSize', 7.5, 'range'],
    ['terminal.fontSize', 8.5, 'integer'],
    ['locale', 'en-XA', 'choice'],
    ['appearance.themeMode', 1, 'choice'],
    ['terminal.fontFamily', 'x'.repeat(201), 'length'],
    ['terminal.restoreSessions', 'yes', 'type'],
  ])('refuses %s = %j with reason %s', async (key, value, reason) => {
    const { client } = core();
    await expect(client.settingsSet(key, value as never)).rejects.toEqual({
      code: 'invalid-input',
      message: `${key}: ${reason}`,
    });
    expect(await client.recentAudit(10)).toEqual([]);
  });

  test('200 characters that take more bytes still pass the length check', async () => {
    const { client } = core();
    const snap = await client.settingsSet('terminal.fontFamily', 'é'.repeat(200));
    expect(snap.modified).toEqual(['terminal.fontFamily']);
  });

  test('unreadable stored settings count as none', async () => {
    const { client } = core({ [previewSettingsKey]: '{broken' });
    expect((await client.settingsGet()).modified).toEqual([]);
  });
});

describe('PreviewCore audit, UI state and the rest', () => {
  test('recordUi takes ui.* actions only', async () => {
    const { client } = core();
    await expect(client.recordUi({ action: 'settings.change' })).rejects.toEqual({
      code: 'invalid-input',
      message: 'ui.* actions only',
    });
    const event = await client.recordUi({ action: 'ui.x', targetType: 'pane', targetId: 'p1' });
    expect(event).toMatchObject({
      seq: 1,
      outcome: 'success',
      details: {},
      target: { type: 'pane', id: 'p1' },
      actor: { type: 'user', id: 'local' },
      prevHash: 'preview',
      ts: '2026-03-04T05:06:07.000Z',
    });
    expect((await client.recordUi({ action: 'ui.y', targetType: 'pane' })).target).toBeNull();
    expect(await client.verifyAudit()).toEqual({
      total: 2,
      intact: true,
      firstBrokenSeq: null,
      firstBrokenId: null,
      head: 'preview',
    });
  });

  test('export writes JSON lines in ascending order under a dated name', async () => {
    const { client, downloads } = core();
    await client.recordUi({ action: 'ui.a' });
    await client.recordUi({ action: 'ui.b' });
    const report = await client.exportAudit();
    expect(report).toEqual({
      count: 2,
      intact: true,
      firstBrokenSeq: null,
      fileName: 'quorvane-activity-2026-03-04.jsonl',
    });
    const lines = downloads[0].text.split('\n');
    expect(lines.slice(0, 2).map((l) => JSON.parse(l).action)).toEqual(['ui.a', 'ui.b']);
    expect(lines[2]).toBe('');
  });

  test('UI state round-trips through local storage; clearing or garbage reads as null', async () => {
    const { client, storage } = core({ 'quorvane.preview.ui.bad': '{' });
    await client.uiStateSet('workspace.snapshot', { tabs: [1] });
    expect(await client.uiStateGet('workspace.snapshot')).toEqual({ tabs: [1] });
    await client.uiStateClear('workspace.snapshot');
    expect(storage.getItem('quorvane.preview.ui.workspace.snapshot')).toBe('');
    expect(await client.uiStateGet('workspace.snapshot')).toBeNull();
    expect(await client.uiStateGet('bad')).toBeNull();
  });

  test('app info, restart and a throwing storage', async () => {
    const throwing = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('denied');
      },
    };
    const client = createPreviewCore({ storage: throwing });
    expect(await client.appInfo()).toEqual({
      name: 'Quorvane',
      version: '0.1.0',
      dataDir: '(memory)',
      schemaVersion: 0,
    });
    expect(await client.restartConfirm(true)).toBe('reload');
    expect((await client.settingsSet('terminal.fontSize', 20)).values['terminal.fontSize']).toBe(
      20,
    );
    expect(await client.uiStateGet('k')).toBeNull();
  });

  test('quitRequest raises the quit event on the window', async () => {
    const { client } = core();
    let heard = 0;
    const listener = () => heard++;
    window.addEventListener('quorvane://quit-requested', listener);
    await client.quitRequest();
    window.removeEventListener('quorvane://quit-requested', listener);
    expect(heard).toBe(1);
  });
});
