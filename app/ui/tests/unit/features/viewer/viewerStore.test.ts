import { describe, expect, test } from 'vitest';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { createViewerStore } from '../../../../src/features/viewer';
import { memoryStorage } from '../../../../src/lib/storage';

function setup(prefs: Record<string, string> = {}) {
  const storage = memoryStorage(prefs);
  const core = createPreviewCore({ storage: memoryStorage(), download: () => {} });
  const store = createViewerStore({
    documents: null,
    record: (request) => core.recordUi(request),
    storage,
  });
  return { store, storage, core, get: () => store.getState() };
}

describe('viewer store at creation', () => {
  test('empty storage: closed, default width, preview mode', () => {
    expect(setup().get()).toMatchObject({
      viewerOpen: false,
      viewerWidth: 420,
      viewerMode: 'preview',
    });
  });

  test('remembered choices, and invalid ones ignored', () => {
    const { get } = setup({
      'quorvane.prefs.viewerWidth': '2000',
      'quorvane.prefs.viewerFormat': '{"textSize":40}',
      'quorvane.prefs.viewerTabs': '["/a","", 3, "/b", "/a"]',
      'quorvane.prefs.viewerPath': '/gone',
    });
    expect(get()).toMatchObject({
      viewerWidth: 900,
      viewerFormat: { wrap: false, lineNumbers: true, readable: true, textSize: 22 },
      viewerTabs: ['/a', '/b'],
      viewerPath: '/b',
    });
  });
});

describe('document viewer tabs', () => {
  test('a 21st document drops the first other tab; reopening only activates it', async () => {
    const { get, core } = setup();
    for (let i = 1; i <= 20; i++) get().openDocument(`/d${i}`, 'command');
    get().showViewerTab('/d1');
    get().openDocument('/new', 'command');
    expect(get().viewerTabs).toHaveLength(20);
    expect(get().viewerTabs.slice(0, 2)).toEqual(['/new', '/d2']);
    get().openDocument('/d5', 'link', { from: 'x' });
    expect(get().viewerPath).toBe('/d5');
    const [last] = await core.recentAudit(1);
    expect(last.details).toEqual({ from: 'x', via: 'link', reused: true, tabs: 20 });
  });

  test('closing the active last tab activates the one before; the only tab leaves none', () => {
    const { get, storage } = setup();
    get().openDocument('/a', 'command');
    get().openDocument('/b', 'command');
    get().closeViewerTab('/b');
    expect(get().viewerPath).toBe('/a');
    get().closeViewerTab('/a');
    expect(get()).toMatchObject({ viewerTabs: [], viewerPath: null });
    expect(storage.getItem('quorvane.prefs.viewerPath')).toBe('');
  });

  test('format changes are merged, clamped and recorded only when something differs', async () => {
    const { get, core } = setup();
    get().setViewerFormat({ textSize: 40, wrap: false });
    get().setViewerFormat({ textSize: 22 });
    expect(get().viewerFormat.textSize).toBe(22);
    const formats = (await core.recentAudit(10)).filter((e) => e.action === 'ui.viewer.format');
    expect(formats.map((e) => e.details)).toEqual([{ changed: ['textSize'] }]);
  });
});
