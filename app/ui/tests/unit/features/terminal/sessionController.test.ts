import { afterEach, describe, expect, test, vi } from 'vitest';
import type { TerminalClient } from '../../../../src/bridge/terminal';
import type {
  AttachReply,
  Block,
  SessionInfo,
  TerminalHandlers,
} from '../../../../src/bridge/types';
import {
  SessionController,
  type SessionStatus,
  floodBytes,
  gatherMs,
  gatherQuietMs,
  sharedTypingMs,
  writeSliceBytes,
} from '../../../../src/features/terminal/sessionController';

// Controllers share the page: each test's are disposed so they do not count as other panes.
const made: SessionController[] = [];
afterEach(() => {
  vi.useRealTimers();
  for (const c of made.splice(0)) c.dispose();
});

const info = (id: string): SessionInfo => ({
  id,
  shell: '/bin/bash',
  shellId: 'bash',
  cwd: '/',
  pid: 1,
  shellIntegration: true,
});

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** A terminal and a core whose spawn and attach answer when the test says so. */
function setup(launch = {}, clock?: () => number) {
  const written: (string | Uint8Array)[] = [];
  const parsed: (() => void)[] = [];
  // Like the terminal, parses everything written, also what is written while it parses.
  const parse = () => {
    while (parsed.length > 0) parsed.shift()?.();
  };
  const parseOne = () => parsed.shift()?.();
  const listeners = { data: [] as ((d: string) => void)[], resize: [] as (() => void)[] };
  const term = {
    cols: 80,
    rows: 24,
    options: { scrollback: 1000 },
    // Like the terminal, parses later: a write's callback runs when `parse` is called.
    write: (d: string | Uint8Array, callback?: () => void) => {
      written.push(d);
      if (callback) parsed.push(callback);
    },
    onData: (l: (d: string) => void) => {
      listeners.data.push(l);
      return { dispose: () => (listeners.data = listeners.data.filter((x) => x !== l)) };
    },
    onResize: (l: () => void) => {
      listeners.resize.push(l);
      return { dispose: () => (listeners.resize = listeners.resize.filter((x) => x !== l)) };
    },
  };
  const spawns: {
    request: unknown;
    handlers: TerminalHandlers;
    answer: ReturnType<typeof deferred<SessionInfo>>;
  }[] = [];
  const attaches: {
    handlers: TerminalHandlers;
    answer: ReturnType<typeof deferred<AttachReply>>;
  }[] = [];
  const api = {
    spawn: vi.fn((request: unknown, handlers: TerminalHandlers) => {
      const answer = deferred<SessionInfo>();
      spawns.push({ request, handlers, answer });
      return answer.promise;
    }),
    attach: vi.fn((_id: string, _c: number, _r: number, handlers: TerminalHandlers) => {
      const answer = deferred<AttachReply>();
      attaches.push({ handlers, answer });
      return answer.promise;
    }),
    write: vi.fn(async () => null),
    acknowledge: vi.fn(),
    resize: vi.fn(async () => null),
    close: vi.fn(async () => null),
  };
  const statuses: SessionStatus['kind'][] = [];
  const sessions: string[] = [];
  const blocks: string[] = [];
  const controller = new SessionController(
    term,
    api as unknown as TerminalClient,
    launch,
    {
      onStatus: (s) => statuses.push(s.kind),
      onBlock: (e) => blocks.push(`live:${e.kind}`),
      onSession: (id) => sessions.push(id),
      onReplayStart: () => blocks.push('replay'),
      onReplayed: (stored) => blocks.push(`replayed:${stored.map((b) => b.command).join(',')}`),
    },
    clock,
  );
  made.push(controller);
  return {
    controller,
    api,
    spawns,
    attaches,
    statuses,
    sessions,
    written,
    listeners,
    term,
    parse,
    parseOne,
    blocks,
  };
}

describe('SessionController', () => {
  test('spawns without the launch input, then writes keys and debounced resizes', async () => {
    vi.useFakeTimers();
    const s = setup({ shell: '/bin/zsh', cwd: '/p', input: 'claude' });
    const started = s.controller.start();
    expect(s.spawns[0].request).toEqual({ shell: '/bin/zsh', cwd: '/p', cols: 80, rows: 24 });
    s.spawns[0].answer.resolve(info('a'));
    await started;
    expect(s.statuses).toEqual(['starting', 'running']);
    expect(s.sessions).toEqual(['a']);
    s.spawns[0].handlers.onData(new Uint8Array([104]));
    expect(s.written).toEqual([new Uint8Array([104])]);
    s.listeners.data[0]('ls\r');
    expect(s.api.write).toHaveBeenCalledWith('a', 'ls\r');
    s.listeners.resize.forEach((l) => l());
    s.listeners.resize.forEach((l) => l());
    vi.advanceTimersByTime(16);
    expect(s.api.resize).toHaveBeenCalledTimes(1);
    s.spawns[0].handlers.onExit(2);
    expect(s.statuses.at(-1)).toBe('exited');
  });

  test('a spawn that answers after dispose, or after a newer start, is closed at once', async () => {
    const s = setup();
    const first = s.controller.start();
    const second = s.controller.start('/x');
    s.spawns[0].answer.resolve(info('old'));
    await first;
    expect(s.api.close).toHaveBeenCalledWith('old');
    expect(s.spawns[1].request).toMatchObject({ cwd: '/x' });
    s.spawns[0].handlers.onData(new Uint8Array([1]));
    expect(s.written).toEqual([]);
    s.controller.dispose();
    s.spawns[1].answer.resolve(info('late'));
    await second;
    expect(s.api.close).toHaveBeenCalledWith('late');
    expect(s.statuses).not.toContain('running');
  });

  test('an exit before the spawn answers leaves the pane exited; a failure shows failed', async () => {
    const s = setup();
    const started = s.controller.start();
    s.spawns[0].handlers.onExit(7);
    s.spawns[0].answer.resolve(info('a'));
    await started;
    expect(s.controller.status).toMatchObject({ kind: 'exited', code: 7 });

    const again = s.controller.restart();
    expect(s.api.close).toHaveBeenCalledWith('a');
    expect(s.written).toEqual(['\r\n']);
    expect(s.spawns[1].request).toEqual({ cols: 80, rows: 24 });
    s.spawns[1].answer.reject({ code: 'session-spawn', message: 'no such shell' });
    await again;
    expect(s.controller.status).toEqual({ kind: 'failed', reason: 'no such shell' });
  });

  test('attach redraws with a one-row-smaller size, and answers false on failure', async () => {
    vi.useFakeTimers();
    const s = setup();
    const ok = s.controller.attach('a');
    s.attaches[0].answer.resolve({ session: info('a'), exited: false, code: null });
    expect(await ok).toBe(true);
    expect(s.api.resize).toHaveBeenLastCalledWith('a', 80, 23);
    vi.advanceTimersByTime(150);
    expect(s.api.resize).toHaveBeenLastCalledWith('a', 80, 24);

    const exited = setup();
    const done = exited.controller.attach('b');
    exited.attaches[0].answer.resolve({ session: info('b'), exited: true, code: 5 });
    expect(await done).toBe(true);
    expect(exited.controller.status).toMatchObject({ kind: 'exited', code: 5 });

    const gone = setup();
    const failed = gone.controller.attach('c');
    gone.attaches[0].answer.reject({ code: 'session-not-found', message: 'no session c' });
    expect(await failed).toBe(false);
    expect(gone.statuses).toEqual([]);
  });

  test('what the terminal answers to a replay never reaches the shell; live answers do', async () => {
    const s = setup();
    const ok = s.controller.attach('a');
    s.attaches[0].answer.resolve({ session: info('a'), exited: false, code: null });
    await ok;
    const h = s.attaches[0].handlers;
    const cwd = { kind: 'cwd' as const, path: '/tmp' };
    h.onData(new TextEncoder().encode('\x1b[c\x1b[6n'));
    h.onBlock?.(cwd);
    // The terminal parses the replay and answers its queries; then live output follows.
    s.listeners.data.forEach((l) => l('\x1b[?1;2c\x1b[24;1R'));
    expect(s.blocks).toEqual(['replay']);
    s.parse();
    expect(s.blocks).toEqual(['replay', 'replayed:', 'live:cwd']);
    h.onData(new TextEncoder().encode('\x1b[6n'));
    h.onBlock?.(cwd);
    s.listeners.data.forEach((l) => l('\x1b[24;1R'));
    expect(s.blocks.at(-1)).toBe('live:cwd');
    expect(s.api.write).toHaveBeenCalledTimes(1);
    expect(s.api.write).toHaveBeenCalledWith('a', '\x1b[24;1R');
  });

  test('the stored blocks of the reply meet the parsed replay whichever comes first', async () => {
    const stored = [{ seq: 1, command: 'ls' } as Block, { seq: 2, command: 'vim' } as Block];
    const cwd = { kind: 'cwd' as const, path: '/tmp' };
    // The replay parsed, and block events in, before the reply.
    const early = setup();
    const ok = early.controller.attach('a');
    expect(early.sessions).toEqual(['a']);
    const h = early.attaches[0].handlers;
    h.onData(new Uint8Array([65]));
    h.onBlock?.(cwd);
    early.parse();
    h.onBlock?.(cwd);
    expect(early.blocks).toEqual(['replay']);
    early.attaches[0].answer.resolve({
      session: info('a'),
      exited: false,
      code: null,
      blocks: stored,
    });
    await ok;
    expect(early.blocks).toEqual(['replay', 'replayed:ls,vim', 'live:cwd', 'live:cwd']);
    expect(early.sessions).toEqual(['a']);

    // The reply before the replay's message.
    const late = setup();
    const done = late.controller.attach('b');
    late.attaches[0].answer.resolve({
      session: info('b'),
      exited: false,
      code: null,
      blocks: stored,
    });
    await done;
    late.attaches[0].handlers.onData(new Uint8Array([65]));
    expect(late.blocks).toEqual(['replay']);
    late.parse();
    expect(late.blocks).toEqual(['replay', 'replayed:ls,vim']);
    expect(late.sessions).toEqual(['b']);
  });

  test('a client that answers an acknowledgement with more output at once is owed each byte once', async () => {
    const s = setup({}, () => 0);
    const started = s.controller.start();
    s.spawns[0].answer.resolve(info('a'));
    await started;
    // Lines enough that most of the flood is skipped, and acknowledged as it is skipped.
    const lines: string[] = [];
    for (let i = 1; i <= 60_000; i++) lines.push(String(i));
    const flood = new TextEncoder().encode(lines.join('\r\n') + '\r\n');
    let at = 0;
    let acked = 0;
    const feed = () => {
      while (at < flood.length && at - acked < 200_000) {
        const piece = flood.subarray(at, at + 65_536);
        at += piece.length;
        s.spawns[0].handlers.onData(piece);
      }
    };
    s.api.acknowledge.mockImplementation((_id: string, count: number) => {
      acked += count;
      feed();
    });
    feed();
    s.parse();
    expect(at).toBe(flood.length);
    expect(acked).toBe(flood.length);
  });

  test('acknowledges what the terminal parsed to the current session only, all of it at rest', async () => {
    const s = setup({}, () => 0);
    const piece = new Uint8Array(40_000);
    const started = s.controller.start();
    // Output may arrive before the spawn answers; it is owed to the session it names.
    s.spawns[0].handlers.onData(piece);
    s.spawns[0].handlers.onData(piece);
    s.parse();
    expect(s.api.acknowledge).not.toHaveBeenCalled();
    s.spawns[0].answer.resolve(info('a'));
    await started;
    expect(s.api.acknowledge).toHaveBeenCalledWith('a', 80_000, undefined, false);

    // A last small piece is not left owed once the terminal has nothing more to parse.
    s.spawns[0].handlers.onData(new Uint8Array(1));
    s.parse();
    expect(s.api.acknowledge).toHaveBeenLastCalledWith('a', 1, undefined, false);

    // Parsing that finishes after a newer session began is not owed to anyone.
    s.spawns[0].handlers.onData(new Uint8Array(70_000));
    const attached = s.controller.attach('b');
    s.parse();
    s.attaches[0].handlers.onData(new Uint8Array(65_536));
    s.parse();
    s.attaches[0].answer.resolve({ session: info('b'), exited: false, code: null });
    await attached;
    expect(s.api.acknowledge.mock.calls.map((c) => c.slice(0, 2))).toEqual([
      ['a', 80_000],
      ['a', 1],
      ['b', 65_536],
    ]);
  });

  test('a large message goes in slices while another pane streams or a pane was typed into', async () => {
    let now = 0;
    const s = setup({}, () => now);
    const other = setup({}, () => now);
    for (const x of [s, other]) {
      const started = x.controller.start();
      x.spawns[0].answer.resolve(info('a'));
      await started;
    }
    const message = Uint8Array.from({ length: 3 * writeSliceBytes + 1000 }, (_, i) => i % 251);
    const lengths = () => s.written.splice(0).map((w) => w.length);
    // Alone, the message goes whole.
    s.spawns[0].handlers.onData(message);
    expect(lengths()).toEqual([message.length]);
    s.parseOne();

    // Sliced while the other pane has output to parse, in order, acknowledged whole.
    other.spawns[0].handlers.onData(new Uint8Array(10));
    s.spawns[0].handlers.onData(message);
    const slices = s.written.slice() as Uint8Array[];
    expect(lengths()).toEqual([writeSliceBytes, writeSliceBytes, writeSliceBytes, 1000]);
    const joined = new Uint8Array(message.length);
    let at = 0;
    for (const w of slices) {
      joined.set(w, at);
      at += w.length;
    }
    expect(joined).toEqual(message);
    s.parseOne();
    expect(s.api.acknowledge).toHaveBeenLastCalledWith('a', message.length, undefined, false);
    other.parse();

    // And for a second after a key was typed into the other pane, a slice at a time: the next
    // goes in once the one before is parsed, after the terminal has given the page back.
    other.listeners.data[0]('x');
    now = sharedTypingMs - 1;
    s.spawns[0].handlers.onData(message);
    const turns: number[] = [];
    for (let turn = 0; turn < 4; turn++) {
      turns.push(...lengths());
      s.parseOne();
      expect(s.written).toEqual([]);
      await Promise.resolve();
    }
    expect(turns).toEqual([writeSliceBytes, writeSliceBytes, writeSliceBytes, 1000]);
    expect(s.api.acknowledge).toHaveBeenLastCalledWith('a', message.length, undefined, false);
    // Once nobody types, what still waits goes in at once.
    s.spawns[0].handlers.onData(message);
    expect(lengths()).toEqual([writeSliceBytes]);
    now = sharedTypingMs;
    s.parseOne();
    await Promise.resolve();
    expect(lengths()).toEqual([writeSliceBytes, writeSliceBytes, 1000]);
    s.parse();
    s.spawns[0].handlers.onData(message);
    expect(lengths()).toEqual([message.length]);
    s.parse();

    // A key typed into the streaming pane itself waits for its echo behind the same writes.
    s.listeners.data[0]('x');
    s.spawns[0].handlers.onData(message);
    expect(lengths()).toHaveLength(4);
    s.parse();
    now = 2 * sharedTypingMs;
    s.spawns[0].handlers.onData(message);
    expect(lengths()).toEqual([message.length]);
  });

  test('while output streams, acknowledges every 64 KiB or 8 ms of parsing with the pace it measured', async () => {
    let now = 0;
    const s = setup({}, () => now);
    const started = s.controller.start();
    s.spawns[0].answer.resolve(info('a'));
    await started;
    const feed = (n: number, size: number) => {
      for (let i = 0; i < n; i++) s.spawns[0].handlers.onData(new Uint8Array(size));
    };
    // The first write finds the terminal idle: how long it waited says nothing of the pace.
    // Each message comes while the one before is parsed.
    feed(2, 10_000);
    now = 50;
    s.parseOne();
    expect(s.api.acknowledge).not.toHaveBeenCalled();
    // Back to back, 10 kB every 4 ms (2.5 MB/s): 8 ms of parsing is one acknowledgement, the
    // last piece one of its own, and the pace is known once 16 ms of it have been timed.
    for (let i = 0; i < 5; i++) {
      if (i < 4) feed(1, 10_000);
      now += 4;
      s.parseOne();
    }
    expect(s.api.acknowledge.mock.calls).toEqual([
      ['a', 30_000, undefined, false],
      ['a', 20_000, 2_500_000, false],
      ['a', 10_000, 2_500_000, false],
    ]);

    // Fast parsing (40 kB a millisecond) is acknowledged by size instead, and the pace follows it.
    s.api.acknowledge.mockClear();
    feed(1, 40_000);
    for (let i = 0; i < 9; i++) {
      feed(1, 40_000);
      now += 1;
      s.parseOne();
    }
    expect(s.api.acknowledge.mock.calls.map((c) => c[1])).toEqual([80_000, 80_000, 80_000, 80_000]);
    expect(s.api.acknowledge.mock.calls[3][2]).toBeGreaterThan(5_000_000);
  });
  test('output that waits behind the parser loses what cannot be seen, acknowledged at once', async () => {
    let now = 0;
    const s = setup({}, () => now);
    const started = s.controller.start();
    s.spawns[0].answer.resolve(info('a'));
    await started;
    const line = new TextEncoder().encode('line\r\n');
    const lines = (n: number) => {
      const out = new Uint8Array(n * line.length);
      for (let i = 0; i < n; i++) out.set(line, i * line.length);
      return out;
    };
    s.spawns[0].handlers.onData(lines(1));
    // Two messages come while the first is parsed: 3,000 lines in all for a terminal that keeps
    // 24 rows and 1,000 lines of scrollback.
    s.spawns[0].handlers.onData(lines(1000));
    s.spawns[0].handlers.onData(lines(2000));
    expect(s.written).toHaveLength(1);
    now = 10;
    s.parseOne();
    const kept = 1024 * line.length;
    const skipped = 3000 * line.length - kept;
    // It tells the core it skips, so that the core may let it owe more.
    expect(s.api.acknowledge.mock.calls).toEqual([['a', line.length + skipped, undefined, true]]);
    const written = s.written.slice(1).reduce((n, w) => n + w.length, 0);
    expect(written).toBeLessThan(kept + 100);
    now = 30;
    s.parse();
    // The pace counts the skipped output as parsed: all 3,000 lines in the write's 20 ms.
    expect(s.api.acknowledge).toHaveBeenLastCalledWith(
      'a',
      kept,
      (3000 * line.length) / 0.02,
      true,
    );
    // Until the output pauses: a flood's batch that skips nothing still says it skips.
    s.spawns[0].handlers.onData(new Uint8Array(floodBytes));
    s.parse();
    expect(s.api.acknowledge.mock.lastCall?.[3]).toBe(true);
    // After a pause the next batch skips nothing, and says so.
    s.spawns[0].handlers.onData(lines(1));
    s.parse();
    expect(s.api.acknowledge.mock.lastCall?.[3]).toBe(false);
  });

  test('a flood is gathered for the skip until it holds enough lines, pauses, or has waited', async () => {
    vi.useFakeTimers();
    const s = setup({}, () => Date.now());
    const started = s.controller.start();
    s.spawns[0].answer.resolve(info('a'));
    await started;
    const lines = (n: number) => new TextEncoder().encode('line\r\n'.repeat(n));
    const sizes = () => s.written.splice(0).map((w) => w.length);
    // 24 rows and 1,000 lines of scrollback: four times that is a batch worth gathering.
    const enough = 4 * 1024;
    const flood = () => {
      s.spawns[0].handlers.onData(new Uint8Array(floodBytes));
      s.spawns[0].handlers.onData(lines(10));
      s.parseOne();
    };

    // What comes while a flood's batch is parsed waits while more keeps coming.
    flood();
    expect(sizes()).toEqual([floodBytes]);
    s.spawns[0].handlers.onData(lines(10));
    vi.advanceTimersByTime(gatherQuietMs - 1);
    s.spawns[0].handlers.onData(lines(10));
    vi.advanceTimersByTime(gatherQuietMs - 1);
    expect(sizes()).toEqual([]);
    // Once the output pauses it goes as one batch, at once after a pause.
    vi.advanceTimersByTime(1);
    expect(sizes()).toEqual([30 * 6]);
    s.parse();
    s.spawns[0].handlers.onData(lines(1));
    expect(sizes()).toEqual([6]);
    s.parse();

    // Enough lines go at once, the skip leaving out what cannot be seen.
    flood();
    sizes();
    s.spawns[0].handlers.onData(lines(enough));
    expect(sizes().reduce((a, b) => a + b, 0)).toBeLessThan(1100 * 6);
    s.parse();

    // A flood that never pauses is gathered for a while only.
    flood();
    sizes();
    for (let t = 0; t < gatherMs; t += gatherQuietMs - 1) {
      s.spawns[0].handlers.onData(lines(1));
      vi.advanceTimersByTime(gatherQuietMs - 1);
    }
    expect(sizes()).toHaveLength(1);
    s.parse();

    // Nothing waits in a pane typed into (its output goes in slices).
    s.listeners.data[0]('x');
    flood();
    expect(sizes()).toEqual([writeSliceBytes, writeSliceBytes, 10 * 6]);
  });
});
