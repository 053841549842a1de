import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import type { TerminalClient } from '../../../../src/bridge/terminal';
import type { SessionInfo, TerminalHandlers } from '../../../../src/bridge/types';
import { uiEvents } from '../../../../src/lib/events';
import { scrollbackOf } from '../../../../src/features/workspace';
import {
  PaneTerminal,
  type PaneTerminalProps,
} from '../../../../src/features/terminal/PaneTerminal';

// The real widget in jsdom: it draws nothing, but parses, keeps its buffer and raises its events.
beforeAll(() => {
  vi.stubGlobal(
    'matchMedia',
    (media: string) =>
      ({
        matches: false,
        media,
        addEventListener: () => {},
        removeEventListener: () => {},
        addListener: () => {},
        removeListener: () => {},
      }) as unknown as MediaQueryList,
  );
  vi.stubGlobal(
    'ResizeObserver',
    class {
      observe() {}
      unobserve() {}
      disconnect() {}
    },
  );
  HTMLCanvasElement.prototype.getContext = (() => null) as never;
  // As under Xvfb: the default renderer, no WebGL.
  window.__QUORVANE__ = { ...window.__QUORVANE__, softwareGraphics: true } as never;
});

const made: PaneTerminal[] = [];
afterEach(async () => {
  // The widget syncs its scroll area on the turn after it opens; one made and gone in the same
  // turn would find no renderer.
  await new Promise((r) => setTimeout(r, 0));
  for (const p of made.splice(0)) p.dispose();
  document.body.replaceChildren();
});

const info = (id: string): SessionInfo => ({
  id,
  shell: '/bin/bash',
  shellId: 'bash',
  cwd: '/',
  pid: 1,
  shellIntegration: true,
});

/** A core whose sessions start at once; what the shell prints goes through `print`. */
function core() {
  const sessions: TerminalHandlers[] = [];
  const api = {
    spawn: vi.fn(async (_request: unknown, handlers: TerminalHandlers) => {
      sessions.push(handlers);
      return info(`s${sessions.length}`);
    }),
    attach: vi.fn(async () => null),
    write: vi.fn(async () => null),
    acknowledge: vi.fn(),
    resize: vi.fn(async () => null),
    close: vi.fn(async () => null),
    gitBranch: vi.fn(async () => 'main'),
    docIsDir: vi.fn(async () => true),
    docStat: vi.fn(async () => null),
  };
  const print = (text: string) => sessions.at(-1)!.onData(new TextEncoder().encode(text));
  return { api, sessions, print };
}

function props(api: unknown, over: Partial<PaneTerminalProps> = {}): PaneTerminalProps {
  return {
    paneId: 'p1',
    launch: {},
    focused: false,
    restored: null,
    api: api as TerminalClient,
    settings: {},
    themeKey: 'dark:default',
    t: (id) => id,
    locale: 'en',
    record: vi.fn(),
    onTitle: vi.fn(),
    onStatus: vi.fn(),
    onFocus: vi.fn(),
    onActivity: vi.fn(),
    onBell: vi.fn(),
    onRestoredStart: vi.fn(),
    onWaiting: vi.fn(),
    onFind: vi.fn(),
    ...over,
  };
}

function pane(over: Partial<PaneTerminalProps> = {}) {
  const c = core();
  const parent = document.createElement('div');
  const el = document.createElement('div');
  parent.append(el);
  document.body.append(parent);
  const first = props(c.api, over);
  const p = new PaneTerminal(el, first);
  made.push(p);
  return { p, el, first, ...c };
}

const prompt = '\x1b]133;A\x07$ \x1b]133;B\x07';

const screen = (p: PaneTerminal) => p.terminal.buffer.active.getLine(0)?.translateToString(true);

describe('PaneTerminal', () => {
  test('starts its shell and reports through the props given last', async () => {
    const s = pane();
    await vi.waitFor(() => expect(s.sessions).toHaveLength(1));
    expect(s.first.onStatus).toHaveBeenCalledWith(expect.objectContaining({ kind: 'running' }));

    const next = props(s.api);
    s.p.update(next);
    s.print('\x1b]0;build\x07');
    s.sessions[0].onBlock?.({ kind: 'cwd', path: '/srv/app' });
    await vi.waitFor(() => expect(next.onTitle).toHaveBeenCalledWith('build'));
    expect(s.first.onTitle).not.toHaveBeenCalled();
    expect(next.onActivity).toHaveBeenCalledWith(expect.objectContaining({ cwd: '/srv/app' }));
    // The branch of the new folder follows when git answers.
    await vi.waitFor(() => expect(next.onActivity).toHaveBeenCalledWith({ branch: 'main' }));
    expect(s.api.gitBranch).toHaveBeenCalledWith('/srv/app');
    expect(s.el.quorvanePane?.mirror).toBe(s.p.mirror);
  });

  test("types the launch's input once the shell first waits for a command", async () => {
    const s = pane({ launch: { input: 'claude' } });
    await vi.waitFor(() => expect(s.sessions).toHaveLength(1));
    expect(s.api.write).not.toHaveBeenCalled();
    s.print(prompt);
    await vi.waitFor(() => expect(s.api.write).toHaveBeenCalledWith('s1', 'claude\r'));
    s.print(prompt);
    await new Promise<void>((r) => s.p.terminal.write('', r));
    expect(s.api.write).toHaveBeenCalledTimes(1);
  });

  test('settings reach the live terminal, unchanged ones leave it be', () => {
    const s = pane({ settings: { 'terminal.scrollback': 500 } });
    expect(s.p.terminal.options.scrollback).toBe(500);
    s.p.update(props(s.api, { settings: { 'terminal.scrollback': 2000 } }));
    expect(s.p.terminal.options.scrollback).toBe(2000);
  });

  test('the window asks for the find bar only of the focused pane', () => {
    const s = pane({ focused: false });
    window.dispatchEvent(new Event(uiEvents.find));
    expect(s.first.onFind).not.toHaveBeenCalled();
    const focused = props(s.api, { focused: true });
    s.p.update(focused);
    window.dispatchEvent(new Event(uiEvents.find));
    expect(focused.onFind).toHaveBeenCalledTimes(1);
    expect(focused.record).toHaveBeenCalledWith(
      expect.objectContaining({ action: 'ui.find.open', targetId: 'p1' }),
    );
  });

  test('a restored program waits for Enter, then starts in its last folder', async () => {
    const s = pane({
      launch: { shell: '/usr/bin/claude' },
      restored: { scrollback: 'old output\r\n', savedAt: 'x', cwd: '/srv/app', session: null },
    });
    await vi.waitFor(() => expect(s.first.onWaiting).toHaveBeenCalledWith(expect.any(Function)));
    await vi.waitFor(() => expect(screen(s.p)).toBe('old output'));
    expect(s.api.spawn).not.toHaveBeenCalled();

    s.p.terminal.input('\r');
    await vi.waitFor(() => expect(s.api.spawn).toHaveBeenCalledTimes(1));
    expect(s.first.onWaiting).toHaveBeenLastCalledWith(null);
    expect(s.api.spawn.mock.calls[0][0]).toEqual(expect.objectContaining({ cwd: '/srv/app' }));
    // Looked at once, when Enter came.
    expect(s.api.docIsDir).toHaveBeenCalledTimes(1);
    expect(s.first.onRestoredStart).toHaveBeenCalled();
    expect(s.first.record).toHaveBeenCalledWith(
      expect.objectContaining({
        action: 'ui.terminal.restore',
        details: expect.objectContaining({ auto: false, folder: 'last' }),
      }),
    );
  });

  test('a shell whose session is gone starts in its last folder, looked at beside the re-attach', async () => {
    let gone!: (reason: Error) => void;
    const s = pane({
      restored: { scrollback: '', savedAt: 'x', cwd: '/srv/app', session: 's0' },
      api: {
        ...core().api,
        attach: vi.fn(() => new Promise((_, reject) => (gone = reject))),
      } as unknown as TerminalClient,
    });
    const api = s.first.api as unknown as ReturnType<typeof core>['api'];
    await vi.waitFor(() => expect(api.attach).toHaveBeenCalled());
    await vi.waitFor(() => expect(api.docIsDir).toHaveBeenCalledWith('/srv/app'));
    expect(api.spawn).not.toHaveBeenCalled();

    gone(new Error('no such session'));
    await vi.waitFor(() => expect(api.spawn).toHaveBeenCalledTimes(1));
    expect(api.spawn.mock.calls[0][0]).toEqual(expect.objectContaining({ cwd: '/srv/app' }));
    expect(api.docIsDir).toHaveBeenCalledTimes(1);
  });

  test('dispose releases the session, the listeners and the pane handle', async () => {
    const s = pane({ focused: true });
    await vi.waitFor(() => expect(s.sessions).toHaveLength(1));
    s.print('output');
    await new Promise<void>((r) => s.p.terminal.write('', r));
    expect(scrollbackOf('p1')).toContain('output');
    s.p.dispose();
    expect(s.api.close).toHaveBeenCalledWith('s1');
    expect(s.el.quorvanePane).toBeUndefined();
    expect(scrollbackOf('p1')).toBe('');
    window.dispatchEvent(new Event(uiEvents.find));
    expect(s.first.onFind).not.toHaveBeenCalled();
  });
});
