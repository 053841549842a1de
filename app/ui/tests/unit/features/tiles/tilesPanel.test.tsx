import { act, fireEvent, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { createPreviewTiles } from '../../../../src/bridge';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { createAppStore } from '../../../../src/features/app-store';
import {
  createTilesStore,
  OverlayManager,
  TileHostProvider,
  TileOverlayLayer,
  TileManager,
  TilesPanel,
  tileSettingId,
  type TileCard,
  type TileRegistrations,
  type TilesPanelHost,
} from '../../../../src/features/tiles';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { memoryStorage } from '../../../../src/lib/storage';
import { renderInProviders } from '../../providersHarness';
import { button, click, plain, press, typeInto } from '../settings/settingsSheet.harness';
import { inProcessSpawn, tileFolder } from './tileWorkers';

afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = '';
});

const noLock: TileRegistrations = {
  commands: [],
  settings: [],
  hooks: [],
  lateRegistrations: false,
};

const card = (over: Partial<TileCard>): TileCard => ({
  id: 'acme.focus',
  name: 'Focus',
  version: '1.0.0',
  description: null,
  source: 'local',
  folder: 'focus',
  status: 'ready',
  error: null,
  permissions: [],
  granted: [],
  lock: noLock,
  ...over,
});

function fakeHost(cards: TileCard[]) {
  const store = createTilesStore();
  store.setState({ loaded: true, tiles: cards });
  const calls: unknown[][] = [];
  const op =
    (name: string) =>
    async (...args: unknown[]) => {
      calls.push([name, ...args]);
    };
  const host: TilesPanelHost = {
    store,
    openFolder: op('openFolder'),
    reload: op('reload'),
    emit: (...args) => void calls.push(['emit', ...args]),
    setEnabled: op('setEnabled'),
    approve: op('approve'),
    remove: op('remove'),
    restore: op('restore'),
    endTrial: op('endTrial'),
    setSetting: (id, key, value) => {
      calls.push(['setSetting', id, key, value]);
      store.setState((s) => ({
        settings: { ...s.settings, [id]: { ...s.settings[id], [key]: value } },
      }));
    },
  };
  return { host, store, calls };
}

function mount(cards: TileCard[]) {
  const fake = fakeHost(cards);
  const app = createAppStore({
    core: createPreviewCore({ storage: memoryStorage() }),
    storage: memoryStorage(),
  });
  const el = renderInProviders(
    app,
    createWorkspaceStore(),
    null,
    <TileHostProvider host={fake.host}>
      <TilesPanel />
    </TileHostProvider>,
  );
  return { ...fake, el, app };
}

const cardEl = (el: HTMLElement, id = 'acme.focus') =>
  el.querySelector<HTMLElement>(`article[data-tile="${id}"]`)!;
const buttons = (scope: HTMLElement) =>
  [...scope.querySelectorAll<HTMLElement>('.tile-card__actions button')].map((b) =>
    plain(b.textContent),
  );

describe('tile cards', () => {
  test.each([
    ['ready', 'local', true, ['Remove'], 'On · focus'],
    ['running', 'local', true, ['Remove'], 'On, running now · focus'],
    ['off', 'bundled', false, [], 'Off'],
    [
      'consent',
      'local',
      null,
      ['Review and allow…', 'Remove'],
      'Waiting for your OK before it can run · focus',
    ],
    ['removed', 'local', null, ['Restore'], 'Removed — restore it to use it again · focus'],
    ['error', 'local', null, [], 'Could not load: tile.json is missing · focus'],
    [
      'consent',
      'trial',
      null,
      ['Review and allow…', 'Stop trying'],
      'Waiting for your OK before it can run · focus',
    ],
  ] as const)('%s from %s: switch %s, actions %j', (status, source, checked, actions, line) => {
    const { el } = mount([
      card({ status, source, error: status === 'error' ? 'tile.json is missing' : null }),
    ]);
    const c = cardEl(el);
    expect(c.dataset.status).toBe(status);
    const sw = c.querySelector('[role=switch]');
    expect(sw === null ? null : sw.getAttribute('aria-checked') === 'true').toBe(checked);
    if (sw) expect(plain(sw.getAttribute('aria-label'))).toBe('Focus on or off');
    expect(buttons(c)).toEqual(actions);
    expect(plain(c.querySelector('.tile-card__status')?.textContent)).toBe(line);
    expect(c.querySelector('.tile-card__status')?.getAttribute('role') ?? null).toBe(
      status === 'error' ? 'alert' : null,
    );
    const hasPermissions = status !== 'error' && status !== 'removed';
    expect(c.querySelector('.tile-card__permissions') !== null).toBe(hasPermissions);
    expect(c.textContent?.includes('Tried from a fold')).toBe(source === 'trial');
  });

  test('the buttons call the manager; reload is followed by app.ready', async () => {
    const { el, calls } = mount([
      card({ status: 'ready' }),
      card({ id: 'acme.gone', name: 'Gone', status: 'removed' }),
    ]);
    await click(cardEl(el).querySelector('[role=switch]'));
    await click(button(cardEl(el), 'Remove'));
    await click(button(cardEl(el, 'acme.gone'), 'Restore'));
    await click(button(el, 'Open tiles folder'));
    await click(button(el, 'Reload tiles'));
    expect(calls).toEqual([
      ['setEnabled', 'acme.focus', false],
      ['remove', 'acme.focus'],
      ['restore', 'acme.gone'],
      ['openFolder'],
      ['reload'],
      ['emit', 'app.ready'],
    ]);
  });

  test('names, descriptions and log lines are text; the log lists the last 50 of 120', async () => {
    const evil = '<img src=x onerror="window.__ran=1">';
    const { el, store } = mount([card({ name: evil, description: evil })]);
    act(() =>
      store.setState({
        logs: {
          'acme.focus': Array.from({ length: 120 }, (_, i) => ({
            level: i === 119 ? ('error' as const) : ('info' as const),
            text: i === 119 ? evil : `line ${i}`,
            at: i,
          })),
        },
      }),
    );
    const c = cardEl(el);
    expect(c.querySelector('img')).toBeNull();
    expect(plain(c.querySelector('h3')?.textContent)).toBe(evil);
    expect(plain(c.querySelector('.tile-card__log summary')?.textContent)).toBe('Log (120)');
    const lines = [...c.querySelectorAll('.tile-card__log li')];
    expect(lines).toHaveLength(50);
    expect(plain(lines[0].textContent)).toBe('line 70');
    expect(lines[49].getAttribute('data-level')).toBe('error');
  });

  test('the empty store says so', () => {
    const { el } = mount([]);
    expect(plain(el.textContent)).toContain('No tiles found.');
  });
});

const withSettings = (settings: TileRegistrations['settings']) =>
  card({ lock: { ...noLock, settings } });

describe('tile setting controls', () => {
  const settings: TileRegistrations['settings'] = [
    {
      kind: 'setting',
      reg: 'r1',
      key: 'mode',
      default: 'calm',
      description: 'Mode',
      choices: [
        { value: 'calm', label: 'Calm' },
        { value: 'loud', label: 'Loud' },
      ],
    },
    { kind: 'setting', reg: 'r2', key: 'beep', default: false, description: '' },
    { kind: 'setting', reg: 'r3', key: 'minutes', default: 25, description: 'Minutes' },
    { kind: 'setting', reg: 'r4', key: 'note.text', default: 'hi', description: 'Note' },
  ];

  test('one control per setting in order, labelled by description or key, with its id', () => {
    const { el } = mount([withSettings(settings)]);
    const labels = [...el.querySelectorAll('.tile-setting label')].map((l) => plain(l.textContent));
    expect(labels).toEqual(['Mode', 'beep', 'Minutes', 'Note']);
    expect(el.querySelector(`#${tileSettingId('acme.focus', 'note.text')}`)?.id).toBe(
      'tile-setting-acme-focus-note-text',
    );
  });

  test('no controls unless the tile is on', () => {
    const { el } = mount([{ ...withSettings(settings), status: 'off' }]);
    expect(el.querySelector('.tile-setting')).toBeNull();
  });

  test('choices and switches commit at once; the switch takes anything but true as false', async () => {
    const { el, calls, store } = mount([withSettings(settings)]);
    act(() => store.setState({ settings: { 'acme.focus': { beep: 'yes' } } }));
    const select = el.querySelector<HTMLSelectElement>('select')!;
    fireEvent.change(select, { target: { value: 'loud' } });
    await click(el.querySelector('.tile-setting [role=switch]'));
    expect(calls).toEqual([
      ['setSetting', 'acme.focus', 'mode', 'loud'],
      ['setSetting', 'acme.focus', 'beep', true],
    ]);
  });

  test.each([
    ['-1', null],
    ['', null],
    ['abc', null],
    ['0', 0],
    ['5', 5],
    ['2.5', 2.5],
  ])('the number field given %j stores %j', async (text, stored) => {
    const { el, calls } = mount([withSettings(settings)]);
    const field = el.querySelector<HTMLInputElement>('input[type=number]')!;
    field.focus();
    await typeInto(field, text);
    await press({ key: 'Enter' });
    fireEvent.focusOut(field);
    const alert = el.querySelector('.tile-setting [role=alert]');
    if (stored === null) {
      expect(calls).toEqual([]);
      expect(plain(alert?.textContent)).toBe('Enter a number of 0 or more.');
      expect(field.value).toBe(text === 'abc' ? '' : text);
    } else {
      expect(calls).toEqual([['setSetting', 'acme.focus', 'minutes', stored]]);
      expect(alert).toBeNull();
      expect(field.value).toBe(String(stored));
    }
  });

  test('a text field holds at most 1000 characters and commits on leaving', async () => {
    const { el, calls } = mount([withSettings(settings)]);
    const field = el.querySelector<HTMLInputElement>('input[type=text]')!;
    expect(field.maxLength).toBe(1000);
    await typeInto(field, 'hello');
    expect(calls).toEqual([]);
    fireEvent.focusOut(field);
    expect(calls).toEqual([['setSetting', 'acme.focus', 'note.text', 'hello']]);
  });
});

describe('consent sheet', () => {
  const waiting = card({
    status: 'consent',
    lock: {
      commands: [
        { kind: 'command', reg: 'r1', id: 'start', title: 'Start focus', mac: '', other: '' },
      ],
      settings: [{ kind: 'setting', reg: 'r2', key: 'minutes', default: 25, description: '' }],
      hooks: [
        { kind: 'hook', reg: 'r3', event: 'user.idle', mode: 'observe' },
        { kind: 'hook', reg: 'r4', event: 'app.ready', mode: 'observe' },
        { kind: 'hook', reg: 'r5', event: 'user.idle', mode: 'observe' },
      ],
      lateRegistrations: false,
    },
    permissions: [
      { permission: 'window.overlay', reason: 'to show a cat' },
      { permission: 'sound.play', reason: null },
      { permission: 'net:example.com', reason: null },
      { permission: 'acme.custom', reason: null },
    ],
  });

  async function open(c: TileCard) {
    const m = mount([c]);
    await click(button(cardEl(m.el), 'Review and allow…'));
    return { ...m, sheet: () => m.el.querySelector<HTMLElement>('.tile-consent') };
  }

  test('lists what the tile adds and asks for; unavailable permissions are dimmed', async () => {
    const { sheet } = await open(waiting);
    const s = sheet()!;
    expect(s.getAttribute('role')).toBe('dialog');
    expect(plain(s.querySelector('h2')?.textContent)).toBe('Allow Focus?');
    expect(plain(s.querySelector('p')?.textContent)).toBe(
      'Focus (acme.focus, version 1.0.0) is a tile from your tiles folder. Allow it only if you trust where it came from.',
    );
    expect(
      [...s.querySelectorAll('.tile-consent__adds li')].map((l) => plain(l.textContent)),
    ).toEqual([
      'A command: Start focus',
      'A setting: minutes',
      'It is told about: You being away from the keyboard',
      'It is told about: Quorvane starting',
    ]);
    const asks = [...s.querySelectorAll<HTMLElement>('.tile-consent__asks li')];
    expect(asks.map((l) => [plain(l.textContent), l.hasAttribute('data-unavailable')])).toEqual([
      [
        "Show animations or small pictures on top of your terminal (it can't see what's in your terminal or take your typing) — to show a cat",
        false,
      ],
      ["Play short sounds (you can mute every tile's sounds in Settings → Appearance)", false],
      ['net:example.com (needs a newer version of Quorvane)', true],
      ['acme.custom (needs a newer version of Quorvane)', true],
    ]);
    expect(plain(document.activeElement?.textContent)).toBe('Allow');
  });

  test('a tile that adds and asks nothing says so', async () => {
    const { sheet } = await open(card({ status: 'consent' }));
    expect(plain(sheet()!.textContent)).toContain('It adds nothing and asks for nothing.');
    expect(sheet()!.querySelector('h3')).toBeNull();
  });

  test('Allow approves once and closes; Not now, Escape and the backdrop only close', async () => {
    const a = await open(waiting);
    await click(button(a.sheet()!, 'Allow'));
    expect(a.calls).toEqual([['approve', 'acme.focus']]);
    expect(a.sheet()).toBeNull();

    const b = await open(waiting);
    await click(button(b.sheet()!, 'Not now'));
    expect(b.sheet()).toBeNull();
    await click(button(cardEl(b.el), 'Review and allow…'));
    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    const later = vi.fn();
    window.addEventListener('keydown', later);
    fireEvent(document.activeElement!, escape);
    window.removeEventListener('keydown', later);
    expect(later).not.toHaveBeenCalled();
    expect(b.sheet()).toBeNull();
    await click(button(cardEl(b.el), 'Review and allow…'));
    fireEvent.mouseDown(b.el.querySelector('.tile-consent__backdrop')!);
    expect(b.sheet()).toBeNull();
    expect(b.calls).toEqual([]);
  });

  test('the sheet goes away when the status changes and stays away', async () => {
    const { sheet, store } = await open(waiting);
    act(() => store.setState({ tiles: [{ ...waiting, status: 'ready' }] }));
    expect(sheet()).toBeNull();
    act(() => store.setState({ tiles: [waiting] }));
    expect(sheet()).toBeNull();
  });
});

describe('overlay layer', () => {
  test('items take no clicks for 2000 ms after the last key press', async () => {
    vi.useFakeTimers();
    const app = createAppStore({
      core: createPreviewCore({ storage: memoryStorage() }),
      storage: memoryStorage(),
    });
    const overlays = new OverlayManager(
      () => {},
      () => {},
    );
    overlays.show('acme.cat', {
      items: [{ id: 'cat', image: 'data:image/svg+xml,<svg/>', hit: true, cursor: 'grab' }],
    });
    const el = renderInProviders(
      app,
      createWorkspaceStore(),
      null,
      <TileOverlayLayer overlays={overlays} />,
    );
    const item = () => el.querySelector<HTMLElement>('[data-item=cat]')!;
    expect(item().hasAttribute('data-clickable')).toBe(true);
    expect(item().style.cursor).toBe('grab');
    expect(item().querySelector('img')?.getAttribute('src')).toBe('data:image/svg+xml,<svg/>');
    await act(async () => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' })));
    expect(item().hasAttribute('data-clickable')).toBe(false);
    expect(item().style.pointerEvents).toBe('none');
    await act(async () => void vi.advanceTimersByTime(1500));
    await act(async () => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'b' })));
    await act(async () => void vi.advanceTimersByTime(1999));
    expect(item().hasAttribute('data-clickable')).toBe(false);
    await act(async () => void vi.advanceTimersByTime(1));
    expect(item().hasAttribute('data-clickable')).toBe(true);
  });
});

describe('overlay menu', () => {
  function mountLayer() {
    const app = createAppStore({
      core: createPreviewCore({ storage: memoryStorage() }),
      storage: memoryStorage(),
    });
    const notify = vi.fn();
    const overlays = new OverlayManager(() => {}, notify);
    const scene = { items: [{ id: 'cat', image: 'data:image/png;base64,AA==', hit: true }] };
    overlays.show('acme.cat', scene);
    const { host } = fakeHost([card({ id: 'acme.cat', name: 'Cat' })]);
    const el = renderInProviders(
      app,
      createWorkspaceStore(),
      null,
      <TileHostProvider host={host}>
        <TileOverlayLayer overlays={overlays} />
      </TileHostProvider>,
    );
    const openMenu = async () => {
      fireEvent.contextMenu(el.querySelector('[data-item=cat]')!, { clientX: 40, clientY: 50 });
      return el.querySelector<HTMLElement>('[role=menu]');
    };
    return { app, overlays, notify, el, openMenu, scene };
  }

  test('a right click offers to hide the tile by its name, or every overlay', async () => {
    const { app, overlays, notify, el, openMenu, scene } = mountLayer();
    const menu = (await openMenu())!;
    expect(plain(menu.getAttribute('aria-label'))).toBe('Overlay');
    expect([...menu.querySelectorAll('button')].map((b) => plain(b.textContent))).toEqual([
      'Hide Cat',
      'Hide all overlays',
    ]);
    await click(button(menu, 'Hide Cat'));
    expect(el.querySelector('.tile-overlay')).toBeNull();
    expect(notify).toHaveBeenCalledWith('acme.cat', 'overlay.hidden', { by: 'user' });
    expect(overlays.show('acme.cat', scene)).toBe(false);

    // Blocked until overlays are hidden and shown again.
    overlays.setHidden(false);
    expect(overlays.isDrawn('acme.cat')).toBe(false);
    await act(async () => {
      overlays.setHidden(true);
      overlays.setHidden(false);
    });
    await click(button((await openMenu())!, 'Hide all overlays'));
    expect(app.getState().settings.values['appearance.tileOverlays']).toBe(false);
    expect(el.querySelector('.tile-overlay')).toBeNull();
    expect(overlays.store.getState().hidden).toBe(true);
  });

  test('Escape and a press outside close the menu', async () => {
    const { openMenu, el } = mountLayer();
    await openMenu();
    await press({ key: 'Escape' });
    expect(el.querySelector('[role=menu]')).toBeNull();
    await openMenu();
    fireEvent.pointerDown(document.body);
    expect(el.querySelector('[role=menu]')).toBeNull();
  });
});

describe('allowing through the tile manager', () => {
  test('Allow grants every available permission in one consent call and the tile runs', async () => {
    const folders = [
      tileFolder(
        'cat',
        {
          id: 'acme.cat',
          version: '1.0.0',
          name: 'Cat',
          permissions: ['window.overlay', { 'sound.play': 'to purr' }, 'net:example.com', 'x.y'],
        },
        "export default (qv) => { qv.command('Pet', () => {}); };",
      ),
    ];
    const client = createPreviewTiles({ folders });
    const consent = vi.spyOn(client, 'consent');
    const manager = new TileManager({
      client,
      lock: null,
      spawn: inProcessSpawn(),
      bundled: [],
      locale: () => 'en',
      audit: () => {},
    });
    await manager.start();
    const host: TilesPanelHost = {
      store: manager.store,
      openFolder: () => manager.openFolder(),
      reload: () => manager.reload(),
      emit: (event, payload) => manager.emit(event, payload),
      setEnabled: (id, on) => manager.setEnabled(id, on),
      approve: (id) => manager.approve(id),
      remove: (id) => manager.remove(id),
      restore: (id) => manager.restore(id),
      endTrial: (id) => manager.endTrial(id),
      setSetting: () => {},
    };
    const app = createAppStore({
      core: createPreviewCore({ storage: memoryStorage() }),
      storage: memoryStorage(),
    });
    const el = renderInProviders(
      app,
      createWorkspaceStore(),
      null,
      <TileHostProvider host={host}>
        <TilesPanel />
      </TileHostProvider>,
    );
    await click(button(cardEl(el, 'acme.cat'), 'Review and allow…'));
    await click(button(el.querySelector('.tile-consent')!, 'Allow'));
    await waitFor(() => expect(cardEl(el, 'acme.cat').dataset.status).toBe('ready'), {
      timeout: 10_000,
    });
    expect(consent).toHaveBeenCalledTimes(1);
    expect(consent.mock.calls[0].slice(0, 2)).toEqual([
      'acme.cat',
      ['window.overlay', 'sound.play'],
    ]);
    expect(cardEl(el, 'acme.cat').dataset.status).toBe('ready');
    expect(
      [...cardEl(el, 'acme.cat').querySelectorAll('[data-granted]')].map((l) =>
        l.getAttribute('data-permission'),
      ),
    ).toEqual(['window.overlay', 'sound.play']);
    expect(manager.hasCommand('acme.cat.pet')).toBe(true);
    manager.dispose();
  });
});
