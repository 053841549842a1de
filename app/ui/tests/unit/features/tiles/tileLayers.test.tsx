import { act, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { AppStoreProvider, createAppStore } from '../../../../src/features/app-store';
import { I18nProvider } from '../../../../src/features/i18n';
import {
  closedCurtain,
  createTilesStore,
  TileLayers,
  type TileCard,
  type LockScreenSlot,
  type TileLayersHost,
} from '../../../../src/features/tiles';
import type { LockClient } from '../../../../src/bridge/others';
import { memoryStorage } from '../../../../src/lib/storage';

afterEach(() => {
  document.body.innerHTML = '';
  vi.useRealTimers();
});

const attack = '<img src=x onerror=alert(1)>';

function card(id: string, status: TileCard['status']): TileCard {
  return {
    id,
    name: `Name of ${id}`,
    version: '1.0.0',
    description: null,
    source: 'local',
    folder: id,
    status,
    error: null,
    permissions: [],
    granted: [],
    lock: null,
  };
}

const plain = (text: string | null | undefined) => (text ?? '').replace(/[\u2068\u2069]/g, '');

function mount(lockScreen?: LockScreenSlot) {
  const app = createAppStore({
    core: createPreviewCore({ storage: memoryStorage() }),
    storage: memoryStorage(),
    reload: () => {},
    apply: () => {},
    applyName: () => {},
    watchSystem: () => () => {},
  });
  const store = createTilesStore();
  const host: TileLayersHost = {
    store,
    lock: lockScreen ? ({} as LockClient) : null,
    dismissCurtain: vi.fn(() => store.setState({ curtain: closedCurtain })),
    unlocked: vi.fn(),
    dismissToast: (id) => store.setState((s) => ({ toasts: s.toasts.filter((t) => t.id !== id) })),
  };
  const below = document.createElement('button');
  const reached: string[] = [];
  below.addEventListener('keydown', (e) => reached.push(`key ${e.key}`));
  document.body.appendChild(below);
  document.addEventListener('keydown', (e) => reached.push(`document ${e.key}`));
  render(
    <AppStoreProvider store={app}>
      <I18nProvider locale="en">
        <TileLayers host={host} lockScreen={lockScreen} />
      </I18nProvider>
    </AppStoreProvider>,
  );
  const show = (over: Partial<typeof closedCurtain>) =>
    act(() =>
      store.setState({ curtain: { ...closedCurtain, open: true, tileId: 'acme.a', ...over } }),
    );
  return { app, store, host, below, reached, show };
}

const curtainEl = () => document.querySelector<HTMLElement>('.tile-curtain');

describe('tile texts', () => {
  test('a notice and a curtain message carrying markup show it as text and run nothing', () => {
    const { store, show } = mount();
    act(() =>
      store.setState({
        tiles: [card('acme.a', 'ready')],
        toasts: [{ id: 1, tileId: 'acme.a', text: attack }],
      }),
    );
    show({ message: attack });
    expect(document.querySelector('img')).toBeNull();
    expect(document.querySelector('.tile-notice__text')?.textContent).toBe(attack);
    expect(document.querySelector('.tile-notice__tile')?.textContent).toBe('Name of acme.a');
    expect(document.querySelector('.tile-curtain__message')?.textContent).toBe(attack);
    expect(document.querySelector('.tile-curtain__by')?.textContent).toBe(
      'Hidden by \u2068Name of acme.a\u2069',
    );
  });
});

describe('the curtain', () => {
  test('takes the window: marker, focus, dim; its default text; plain shows only the tint', () => {
    const { show, store } = mount();
    show({ dim: 35 });
    expect(document.documentElement.getAttribute('data-curtain')).toBe('on');
    expect(document.activeElement).toBe(curtainEl());
    const beneath = document.body.appendChild(document.createElement('textarea'));
    beneath.focus();
    expect(document.activeElement).toBe(curtainEl());
    beneath.remove();
    expect(curtainEl()?.style.getPropertyValue('--tile-curtain-dim')).toBe('35%');
    expect(plain(curtainEl()?.getAttribute('aria-label'))).toBe('Quorvane is hidden');
    expect(plain(curtainEl()?.textContent)).toContain(
      'Quorvane is hidden. Click or press any key to return.',
    );
    show({ plain: true });
    expect(curtainEl()?.textContent).toBe('');
    expect(curtainEl()?.dataset.plain).toBe('true');
    act(() => store.setState({ curtain: closedCurtain }));
    expect(document.documentElement.hasAttribute('data-curtain')).toBe(false);
  });

  test('modifier keys pass and change nothing; any other key is swallowed and closes it', () => {
    const { show, host, below, reached } = mount();
    show({});
    below.dispatchEvent(
      new KeyboardEvent('keydown', { key: 'Shift', bubbles: true, cancelable: true }),
    );
    expect(host.dismissCurtain).not.toHaveBeenCalled();
    expect(reached).toEqual(['key Shift', 'document Shift']);
    const key = new KeyboardEvent('keydown', { key: 'a', bubbles: true, cancelable: true });
    fireEvent(below, key);
    expect(key.defaultPrevented).toBe(true);
    expect(reached).toEqual(['key Shift', 'document Shift']);
    expect(host.dismissCurtain).toHaveBeenCalledTimes(1);
    expect(curtainEl()).toBeNull();
  });

  test('a pointer press is stopped, closes it, and the click that follows reaches nothing', () => {
    const { show, host, below } = mount();
    const clicks: string[] = [];
    below.addEventListener('click', () => clicks.push('click'));
    below.addEventListener('pointerdown', () => clicks.push('press'));
    show({});
    fireEvent.pointerDown(below);
    below.click();
    below.click();
    expect(host.dismissCurtain).toHaveBeenCalledTimes(1);
    expect(clicks).toEqual(['click']);
  });

  test('locked, a key starts the lock screen instead of closing; the lock screen gets its slot', () => {
    const started = vi.fn();
    const { store, host, below } = mount(({ bindStart }) => {
      bindStart(started);
      return (
        <form>
          <input className="field" />
        </form>
      );
    });
    act(() => store.setState({ curtain: { ...closedCurtain, open: true, locked: true } }));
    const field = document.querySelector('.tile-curtain[data-locked="true"] input')!;
    const typed = new KeyboardEvent('keydown', { key: '1', bubbles: true, cancelable: true });
    field.dispatchEvent(typed);
    expect(typed.defaultPrevented).toBe(false);
    const shift = new KeyboardEvent('keydown', { key: 'Shift', bubbles: true, cancelable: true });
    below.dispatchEvent(shift);
    expect(shift.defaultPrevented).toBe(true);
    below.dispatchEvent(
      new KeyboardEvent('keydown', { key: 'x', bubbles: true, cancelable: true }),
    );
    expect(started).toHaveBeenCalled();
    expect(host.dismissCurtain).not.toHaveBeenCalled();
  });
});

describe('notices', () => {
  test('go 5 s after the list last changed; tiles waiting for consent get a reminder with Review', () => {
    vi.useFakeTimers();
    const { store, app } = mount();
    act(() => store.setState({ toasts: [{ id: 1, tileId: 'acme.gone', text: 'one' }] }));
    act(() => void vi.advanceTimersByTime(4000));
    act(() =>
      store.setState((s) => ({
        toasts: [...s.toasts, { id: 2, tileId: 'acme.gone', text: 'two' }],
      })),
    );
    act(() => void vi.advanceTimersByTime(4999));
    expect(document.querySelectorAll('.tile-notice')).toHaveLength(2);
    expect(document.querySelector('.tile-notice__tile')?.textContent).toBe('acme.gone');
    act(() => void vi.advanceTimersByTime(1));
    expect(store.getState().toasts).toEqual([]);
    expect(document.querySelector('.tile-notices')).toBeNull();
    act(() => store.setState({ tiles: [card('acme.a', 'consent'), card('acme.b', 'consent')] }));
    expect(document.querySelector('.tile-notice--pending')?.textContent).toContain(
      '\u20682\u2069 tiles are waiting for your OK.',
    );
    fireEvent.click(document.querySelector('.tile-notice__review')!);
    expect(app.getState().settingsOpen).toBe(true);
  });

  test('behind a locked curtain none shows and none runs out; they show once it is lifted', () => {
    vi.useFakeTimers();
    const { store, show } = mount(() => <form />);
    show({ locked: true });
    act(() =>
      store.setState({
        toasts: [{ id: 1, tileId: 'acme.a', text: 'secret' }],
        tiles: [card('acme.b', 'consent')],
      }),
    );
    act(() => void vi.advanceTimersByTime(10_000));
    expect(document.querySelector('.tile-notices')).toBeNull();
    expect(document.body.textContent).not.toContain('secret');
    act(() => store.setState({ curtain: closedCurtain }));
    expect(document.querySelector('.tile-notice__text')?.textContent).toBe('secret');
  });
});
