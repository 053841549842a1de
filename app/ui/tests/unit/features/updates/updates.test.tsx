import { act, fireEvent, render, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import type { CoreClient } from '../../../../src/bridge/core';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import type { UpdateClient } from '../../../../src/bridge';
import type { Json, UpdateStatus } from '../../../../src/bridge/types';
import { AppStoreProvider, createAppStore } from '../../../../src/features/app-store';
import { I18nProvider } from '../../../../src/features/i18n';
import {
  onboardingDue,
  UpdateOnboarding,
  UpdateStatusItem,
} from '../../../../src/features/updates';
import { memoryStorage } from '../../../../src/lib/storage';
import { watchAnswers } from '../../answers';

// Mounted items listen on the window: each test's are unmounted (by the cleanup after each test,
// which also removes what they showed) before the next one pushes.
afterEach(() => {
  vi.restoreAllMocks();
});

// The core's answers, which the items wait for before they show anything; the updater's are the
// tests' to give.
let answers = watchAnswers();
beforeEach(() => {
  answers = watchAnswers();
});
const flush = () => answers.answered();
const plain = (el: Element | null | undefined) =>
  (el?.textContent ?? '').replace(/[\u2068\u2069]/g, '');

/** A core whose interface records, setting changes and UI state writes land in `log`. */
function loggingCore(mode: 'native' | 'preview', stored: Record<string, Json>, log: string[]) {
  const base = createPreviewCore({ storage: memoryStorage() });
  const core: CoreClient = {
    ...base,
    mode,
    async recordUi(request) {
      log.push(`record ${request.action} ${JSON.stringify(request.details ?? {})}`);
      return base.recordUi(request);
    },
    async settingsSet(key, value) {
      log.push(`setting ${key}=${JSON.stringify(value)}`);
      return base.settingsSet(key, value);
    },
    uiStateGet: async (key) => stored[key] ?? null,
    async uiStateSet(key, value) {
      stored[key] = value;
      log.push(`ui-state ${key}`);
      return null;
    },
  };
  return core;
}

const idle: UpdateStatus = { state: 'idle' };

/** A fake updater whose calls land in the same log as the core's. */
function fakeUpdates(log: string[], healthy: () => Promise<UpdateStatus> = async () => idle) {
  const client: UpdateClient = {
    status: async () => idle,
    checkNow: vi.fn(async () => {
      log.push('checkNow');
      return null;
    }),
    markHealthy: vi.fn(healthy),
  };
  return client;
}

function mount(
  node: (log: string[]) => React.ReactNode,
  mode: 'native' | 'preview' = 'preview',
  stored: Record<string, Json> = {},
) {
  const log: string[] = [];
  const core = answers.watch(loggingCore(mode, stored, log));
  const app = createAppStore({
    core,
    storage: memoryStorage(),
    apply: () => {},
    applyName: () => {},
    watchSystem: () => () => {},
  });
  // As after the shell's start, which loads the settings.
  app.setState({ settingsLoaded: true });
  const root = render(
    <AppStoreProvider store={app}>
      <I18nProvider locale="en">{node(log)}</I18nProvider>
    </AppStoreProvider>,
  );
  return { app, core, log, root };
}

const push = (status: unknown) =>
  fireEvent(window, new CustomEvent('quorvane://update-status', { detail: status }));
const item = () => document.querySelector('[role="status"].statusbar__update');
const card = () => document.querySelector<HTMLElement>('.update-card');
const button = (root: ParentNode | null, label: string) =>
  [...(root?.querySelectorAll('button') ?? [])].find(
    (b) => b.textContent === label || b.getAttribute('aria-label') === label,
  );
const click = async (el: HTMLElement | undefined) => {
  expect(el).toBeDefined();
  fireEvent.click(el!);
  await flush();
};

async function mountItem(healthy?: () => Promise<UpdateStatus>) {
  let client: UpdateClient | null = null;
  const m = mount((log) => {
    client = fakeUpdates(log, healthy);
    return <UpdateStatusItem client={client} />;
  });
  await flush();
  return { ...m, client: client! as UpdateClient };
}

describe('update status item', () => {
  test('turning updates off takes away a failed check; a check asked for afterwards shows', async () => {
    const { app } = await mountItem();
    push({ state: 'failed', stage: 'check', message: 'offline' });
    expect(plain(item())).toContain('Couldn’t check for updates');
    await act(async () => void (await app.getState().setSetting('updates.mode', 'off')));
    expect(item()).toBeNull();
    push({ state: 'failed', stage: 'check', message: 'offline' });
    expect(plain(item())).toContain('Couldn’t check for updates');
  });

  test('turning updates off keeps the news of an update this start confirmed', async () => {
    const { app } = await mountItem(async () => ({ state: 'updated', from: '1.3.0', to: '1.4.0' }));
    await waitFor(() => expect(plain(item())).toContain('Updated to 1.4.0'));
    await act(async () => void (await app.getState().setSetting('updates.mode', 'off')));
    expect(plain(item())).toContain('Updated to 1.4.0');
  });

  test.each([
    [{ state: 'idle' }, null, null, null, null],
    [{ state: 'checking' }, null, null, null, null],
    [
      { state: 'available', version: '1.4.0', notes: 'Faster tabs' },
      'Update 1.4.0 availableInstall',
      'info',
      'Faster tabs',
      'available',
    ],
    [
      { state: 'installed', version: '1.4.0' },
      'Update 1.4.0 is ready and starts the next time you open Quorvane',
      'info',
      null,
      'ready',
    ],
    [
      { state: 'updated', from: '1.3.0', to: '1.4.0', notes: 'Faster tabs' },
      'Updated to 1.4.0×',
      'success',
      'Faster tabs',
      null,
    ],
    [
      { state: 'updated', from: '1.3.0', to: '1.4.0', notes: null },
      'Updated to 1.4.0×',
      'success',
      null,
      null,
    ],
    [
      { state: 'rolledBack', version: '1.4.0' },
      'Version 1.4.0 didn’t start properly, so the previous version was restored×',
      'warning',
      null,
      null,
    ],
    [
      { state: 'failed', stage: 'check', message: 'x' },
      'Couldn’t check for updates×',
      'warning',
      null,
      null,
    ],
    [
      { state: 'failed', stage: 'download', message: 'x' },
      'Couldn’t download the update×',
      'warning',
      null,
      null,
    ],
    [
      { state: 'failed', stage: 'install', message: 'x' },
      'Couldn’t install the update×',
      'warning',
      null,
      null,
    ],
    [
      { state: 'failed', stage: 'unpack', message: 'x' },
      'Couldn’t check for updates×',
      'warning',
      null,
      null,
    ],
    [{ state: 'failed', message: 'x' }, 'Couldn’t check for updates×', 'warning', null, null],
  ])('%j shows %j', async (status, text, tone, tooltip, cardKind) => {
    await mountItem();
    push(status);
    if (text === null) {
      expect(item()).toBeNull();
      expect(card()).toBeNull();
      return;
    }
    expect(plain(item())).toBe(text);
    expect(item()!.classList).toContain(`statusbar__update--${tone}`);
    expect(item()!.getAttribute('title')).toBe(tooltip);
    expect(card()?.dataset.kind ?? null).toBe(cardKind);
  });

  test('takes the answer of markHealthy, ignores unknown statuses, and × shows idle until the next event', async () => {
    await mountItem(async () => ({ state: 'updated', from: '1.3.0', to: '1.4.0', notes: null }));
    await waitFor(() => expect(plain(item())).toBe('Updated to 1.4.0×'));
    for (const junk of [{ state: 'Updated' }, { state: 3 }, 'idle', null, [{ state: 'idle' }]])
      push(junk);
    expect(plain(item())).toBe('Updated to 1.4.0×');
    await click(button(item(), 'Dismiss'));
    expect(item()).toBeNull();
    push({ state: 'rolledBack', version: '1.4.0' });
    expect(item()).not.toBeNull();
  });

  test('a failed markHealthy leaves the item idle and is only logged', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await mountItem(async () => Promise.reject({ code: 'io', message: 'gone' }));
    await waitFor(() => expect(error).toHaveBeenCalled());
    expect(item()).toBeNull();
  });

  test('Later puts off that card only; a newer version brings a new one; a reload brings it back', async () => {
    const { log, root } = await mountItem();
    push({ state: 'available', version: '1.4.0', notes: null });
    await click(button(card(), 'Later'));
    expect(card()).toBeNull();
    expect(plain(item())).toBe('Update 1.4.0 availableInstall');
    expect(log).toContain('record ui.updates.later {"version":"1.4.0","kind":"available"}');
    push({ state: 'available', version: '1.4.0', notes: null });
    expect(card()).toBeNull();
    push({ state: 'available', version: '1.4.1', notes: null });
    expect(card()?.textContent).toContain('1.4.1');

    // A reload starts a new item with nothing put off.
    root.unmount();
    await mountItem();
    push({ state: 'available', version: '1.4.0', notes: null });
    expect(card()?.dataset.kind).toBe('available');
  });

  test('Install records first, then checks once; the installed status turns the card into the ready card', async () => {
    const { log, client } = await mountItem();
    const restarts: Event[] = [];
    const onRestart = (e: Event) => restarts.push(e);
    window.addEventListener('quorvane:restart-requested', onRestart);
    push({ state: 'available', version: '1.4.0', notes: null });
    const install = button(card(), 'Install')!;
    const pressed = new MouseEvent('mousedown', { bubbles: true, cancelable: true });
    install.dispatchEvent(pressed);
    expect(pressed.defaultPrevented).toBe(true);
    await click(install);
    expect(log.slice(-2)).toEqual([
      'record ui.updates.install {"version":"1.4.0","via":"card"}',
      'checkNow',
    ]);
    expect(client.checkNow).toHaveBeenCalledTimes(1);

    push({ state: 'checking' });
    expect(card()).toBeNull();
    expect(item()).toBeNull();
    push({ state: 'installed', version: '1.4.0' });
    expect(card()?.dataset.kind).toBe('ready');
    expect(card()?.getAttribute('role')).toBe('dialog');
    expect(plain(card()?.querySelector('.update-card__title'))).toBe('Quorvane 1.4.0 is ready');
    await click(button(card(), 'Restart now'));
    expect(restarts).toHaveLength(1);
    expect(log.at(-1)).toBe('record ui.updates.restart {"version":"1.4.0"}');
    window.removeEventListener('quorvane:restart-requested', onRestart);
  });

  test('Install in the status bar says so; the menu check records and checks, a failed check is only logged', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { log, client } = await mountItem();
    push({ state: 'available', version: '1.4.0', notes: null });
    await click(button(item(), 'Install'));
    expect(log.slice(-2)).toEqual([
      'record ui.updates.install {"version":"1.4.0","via":"statusbar"}',
      'checkNow',
    ]);

    client.checkNow = vi.fn(async () => Promise.reject({ code: 'io', message: 'offline' }));
    fireEvent(window, new CustomEvent('quorvane:update-check'));
    await flush();
    expect(log.at(-1)).toBe('record ui.updates.check {}');
    expect(client.checkNow).toHaveBeenCalledTimes(1);
    expect(error).toHaveBeenCalledWith('[updates] check failed', expect.anything());
    expect(plain(item())).toBe('Update 1.4.0 availableInstall');
  });

  test('after removal neither a late answer, a status event nor a check request reaches it', async () => {
    let answer: (s: UpdateStatus) => void = () => {};
    const error = vi.spyOn(console, 'error');
    const { root, client, log } = await mountItem(
      () => new Promise<UpdateStatus>((resolve) => (answer = resolve)),
    );
    root.unmount();
    await act(async () => answer({ state: 'updated', from: '1', to: '2', notes: null }));
    push({ state: 'available', version: '2', notes: null });
    fireEvent(window, new CustomEvent('quorvane:update-check'));
    await flush();
    expect(client.checkNow).not.toHaveBeenCalled();
    expect(log.filter((l) => l.includes('ui.updates'))).toEqual([]);
    expect(document.querySelector('.update-card, .statusbar__update')).toBeNull();
    expect(error).not.toHaveBeenCalled();
  });
});

describe('first-run question', () => {
  test.each([
    [null, true],
    ['automatic', true],
    [[], true],
    [{}, true],
    [{ mode: 'sometimes', answeredAt: '2026-01-01T00:00:00.000Z' }, true],
    [{ mode: 'off', answeredAt: '2026-01-01T00:00:00.000Z' }, false],
    [{ mode: 'notify' }, false],
    [{ mode: 'automatic' }, false],
  ])('stored %j is due: %s', (stored, due) => {
    expect(onboardingDue(stored as Json)).toBe(due);
  });

  const dialog = () => document.querySelector<HTMLElement>('.update-onboarding');

  test('the question is not asked over a settings file that did not load, nor before the settings arrive', async () => {
    const { app, log } = mount(() => <UpdateOnboarding />, 'native', {});
    act(() =>
      app.setState({
        settingsLoaded: false,
        settings: { ...app.getState().settings, issues: [] },
      }),
    );
    await flush();
    expect(dialog()).toBeNull();
    act(() =>
      app.setState({
        settingsLoaded: true,
        settings: {
          ...app.getState().settings,
          issues: [
            { key: '', message: 'could not parse the file: parse error at line 3, column 5' },
          ],
        },
      }),
    );
    await flush();
    expect(dialog()).toBeNull();
    expect(log.filter((line) => line.startsWith('setting'))).toEqual([]);
  });

  test('in the window it asks with automatic chosen and Continue focused; Continue sets, stores, records in order', async () => {
    const stored: Record<string, Json> = {};
    const { log, app } = mount(() => <UpdateOnboarding />, 'native', stored);
    await flush();
    const d = dialog()!;
    expect(d.getAttribute('role')).toBe('dialog');
    expect(d.getAttribute('aria-modal')).toBe('true');
    expect(plain(d.querySelector('h2'))).toBe('Keep Quorvane up to date?');
    const choices = [...d.querySelectorAll('.update-onboarding__choice')];
    expect(choices.map((c) => plain(c.querySelector('.update-onboarding__label')))).toEqual([
      'Automatic · recommended',
      'Notify me',
      'Off',
    ]);
    expect(d.querySelector<HTMLInputElement>('input[value="automatic"]')!.checked).toBe(true);
    expect(document.activeElement?.textContent).toBe('Continue');
    // A terminal behind that focuses itself does not take the keys.
    const behind = document.body.appendChild(document.createElement('textarea'));
    act(() => behind.focus());
    expect(document.activeElement?.textContent).toBe('Continue');
    // No way out but an answer.
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(dialog()).not.toBeNull();
    expect(d.querySelectorAll('button')).toHaveLength(1);

    fireEvent.click(d.querySelector('input[value="off"]')!);
    const before = Date.now();
    await click(button(d, 'Continue'));
    expect(dialog()).toBeNull();
    expect(log).toEqual([
      'setting updates.mode="off"',
      'ui-state updates.onboarded',
      'record ui.updates.onboard {"mode":"off"}',
    ]);
    const record = stored['updates.onboarded'] as { mode: string; answeredAt: string };
    expect(record.mode).toBe('off');
    expect(record.answeredAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(Date.parse(record.answeredAt)).toBeGreaterThanOrEqual(before - 1);
    expect(app.getState().settings.values['updates.mode']).toBe('off');
  });

  test.each([
    ['preview', {}],
    ['native', { 'updates.onboarded': { mode: 'off', answeredAt: '2026-01-01T00:00:00.000Z' } }],
  ] as const)('does not ask in %s mode with %j stored', async (mode, stored) => {
    mount(() => <UpdateOnboarding />, mode, { ...stored });
    await flush();
    expect(dialog()).toBeNull();
  });

  test('a setting that cannot be changed keeps the question for the next start', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const stored: Record<string, Json> = {};
    const { core, log } = mount(() => <UpdateOnboarding />, 'native', stored);
    core.settingsSet = async () => Promise.reject({ code: 'io', message: 'read-only' });
    await flush();
    await click(button(dialog(), 'Continue'));
    expect(dialog()).toBeNull();
    expect(stored).toEqual({});
    expect(log).toEqual([]);
  });
});
