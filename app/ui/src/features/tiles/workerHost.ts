// The host side of a tile's worker: starting it, the dry run that learns what a tile registers,
// and the live host that starts lazily, runs handlers under time limits and ends on a crash.
import type { TileCatalog } from './catalog';
import {
  checkRegistration,
  collectRegistrations,
  sameRegistrations,
  type TileRegistration,
  type TileRegistrations,
} from './registrations';

export interface TileWorkerHandle {
  postMessage(message: unknown): void;
  terminate(): void;
  onmessage: ((event: { data: unknown }) => void) | null;
  onerror: ((event: { message: string }) => void) | null;
}

export type SpawnTileWorker = (script: string, name: string) => TileWorkerHandle;

export interface TileTimeouts {
  /** From the spawn to the worker's first sign of life: the browser's and the machine's time. */
  boot: number;
  dryRun: number;
  activate: number;
  event: number;
  command: number;
}

export const tileTimeouts: Readonly<TileTimeouts> = Object.freeze({
  boot: 30000,
  dryRun: 2000,
  activate: 2000,
  event: 500,
  command: 10000,
});

export interface TileInit {
  messages: TileCatalog;
  locale: string;
  settings: Record<string, unknown>;
}

export type DryRunResult =
  | { ok: true; lock: TileRegistrations }
  | { ok: false; error: string; stage: 'timeout' | 'start' | 'script' | 'register' };

export type InvokeOutcome = 'ok' | 'error' | 'timeout';
export type TileLogLevel = 'info' | 'warn' | 'error';
export type TileBrokerCall = (method: string, args: unknown[]) => Promise<unknown>;

/** Messages a worker may send in one second; calls past it are dropped, with a log line. */
export const messagesPerSecond = 200;
/** Past this many in one second the tile is ended as a crash: it floods the page. */
export const floodPerSecond = 2000;
/**
 * How much longer than its limit the page waits for a handler's result before it asks the worker
 * for a sign of life. The worker measures the handler's time itself and reports a timeout at the
 * limit; the page's clock only catches a worker that holds its thread and cannot report anything.
 */
export const backstopGraceMs = 1000;
/**
 * How long the page waits for a worker to answer that sign of life. The answer queues behind
 * whatever the page is busy with, such as another tile's flood, so this is generous.
 */
export const silenceMs = 5000;

/**
 * Calls `fire` after `ms` of time in which the page ran, not counting time while `paused`
 * answers true. The page's own stalls (a long task, a loaded machine) are counted as at most a
 * short step, so they are not charged to a tile whose answer waits behind them.
 */
export function pageTimer(ms: number, fire: () => void, paused: () => boolean = () => false) {
  const stepMs = 100;
  const longestStepMs = 250;
  let used = 0;
  let last = Date.now();
  let timer: ReturnType<typeof setTimeout>;
  const step = () => {
    const now = Date.now();
    if (!paused()) used += Math.min(Math.max(0, now - last), longestStepMs);
    last = now;
    if (used >= ms) fire();
    else timer = setTimeout(step, Math.min(stepMs, ms - used));
  };
  timer = setTimeout(step, Math.min(stepMs, ms));
  return () => clearTimeout(timer);
}

/**
 * A deadline that charges a worker only for holding its thread: after `ms` of page time `ping`
 * asks the worker for a sign of life, and `hung` is called when none comes within `silenceMs` of
 * page time more. `alive` (any sign) starts the wait again.
 */
function threadWatch(
  ms: number,
  ping: () => void,
  hung: () => void,
  paused: () => boolean = () => false,
) {
  const ask = () => {
    ping();
    stop = pageTimer(silenceMs, hung, paused);
  };
  let stop = pageTimer(ms, ask, paused);
  return {
    alive() {
      stop();
      stop = pageTimer(ms, ask, paused);
    },
    stop: () => stop(),
  };
}

type ThreadWatch = ReturnType<typeof threadWatch>;

/**
 * The deadline of a worker's start. Until the worker's runtime says it is up, the time is the
 * browser's and the machine's (`boot`); from then on the worker reports the start's own time with
 * "ready", and the page's clock only catches a worker that holds its thread.
 */
function startWatch(
  limits: Pick<TileTimeouts, 'boot'>,
  limit: number,
  ping: () => void,
  fail: () => void,
) {
  let watch: ThreadWatch | null = null;
  const stopBoot = pageTimer(limits.boot, fail);
  return {
    /** Whether a message of the worker ends the start as too slow; also notes signs of life. */
    tooSlow(message: Record<string, unknown>): boolean {
      if (message.type === 'alive' && watch === null) {
        stopBoot();
        watch = threadWatch(limit, ping, fail);
      } else if (message.type === 'pong') {
        watch?.alive();
      }
      return message.type === 'ready' && typeof message.took === 'number' && message.took > limit;
    },
    stop() {
      stopBoot();
      watch?.stop();
    },
  };
}

const ping = (worker: TileWorkerHandle | null) => () => {
  try {
    worker?.postMessage({ type: 'ping' });
  } catch {
    // A worker that cannot be asked gives no sign of life.
  }
};

const tooLongToStart = 'the tile took too long to start';

/** Counts one worker's messages per second: what is let through, dropped, or a flood. */
class MessageMeter {
  private windowStart = Number.NEGATIVE_INFINITY;
  private count = 0;

  /** "pass", "drop" (the first drop of a second is "first-drop") or "flood". */
  take(): 'pass' | 'drop' | 'first-drop' | 'flood' {
    const now = Date.now();
    if (now - this.windowStart >= 1000) {
      this.windowStart = now;
      this.count = 0;
    }
    this.count += 1;
    if (this.count > floodPerSecond) return 'flood';
    if (this.count > messagesPerSecond) {
      return this.count === messagesPerSecond + 1 ? 'first-drop' : 'drop';
    }
    return 'pass';
  }
}

const droppedText = `the tile sends too many messages: past ${messagesPerSecond} in a second they are dropped`;
const floodText = 'the tile sent too many messages';

/** Texts from a worker, cut as the worker cuts them; a missing one has a text of its own. */
export function workerText(value: unknown): string {
  if (value === undefined || value === null || value === '') return 'unknown error';
  return String(value).slice(0, 500);
}

const messageOf = (data: unknown): Record<string, unknown> | null =>
  typeof data === 'object' && data !== null && !Array.isArray(data)
    ? (data as Record<string, unknown>)
    : null;

/** A classic worker from the script text; its errors reach `onerror`, never the page's handler. */
export const spawnTileWorker: SpawnTileWorker = (script, name) => {
  const url = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
  let worker: Worker;
  try {
    worker = new Worker(url, { name, type: 'classic' });
  } finally {
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
  const handle: TileWorkerHandle = {
    postMessage: (message) => worker.postMessage(message),
    terminate: () => worker.terminate(),
    onmessage: null,
    onerror: null,
  };
  worker.onmessage = (event) => handle.onmessage?.({ data: event.data });
  worker.onerror = (event) => {
    event.preventDefault();
    handle.onerror?.({ message: event.message || 'the tile stopped with an error' });
  };
  return handle;
};

/** Runs the tile once in dry mode and answers what it registered; never rejects. */
export function dryRunTile(
  spawn: SpawnTileWorker,
  script: string,
  tileId: string,
  init: TileInit,
  limit: number = tileTimeouts.dryRun,
  boot: number = tileTimeouts.boot,
): Promise<DryRunResult> {
  return new Promise((resolve) => {
    let worker: TileWorkerHandle | null = null;
    let done = false;
    const collected: TileRegistration[] = [];
    let late = false;
    const meter = new MessageMeter();
    const finish = (result: DryRunResult) => {
      if (done) return;
      done = true;
      watch.stop();
      worker?.terminate();
      resolve(result);
    };
    const timedOut = () => finish({ ok: false, error: tooLongToStart, stage: 'timeout' });
    const watch = startWatch({ boot }, limit, () => ping(worker)(), timedOut);
    try {
      worker = spawn(script, `${tileId} (dry run)`);
    } catch (error) {
      const reason = workerText(error instanceof Error ? error.message : error);
      finish({ ok: false, error: `could not start the tile: ${reason}`, stage: 'start' });
      return;
    }
    worker.onerror = (event) =>
      finish({ ok: false, error: workerText(event.message), stage: 'script' });
    worker.onmessage = ({ data }) => {
      if (done) return;
      if (meter.take() === 'flood') {
        finish({ ok: false, error: floodText, stage: 'script' });
        return;
      }
      const message = messageOf(data);
      if (!message) return;
      if (watch.tooSlow(message)) {
        timedOut();
        return;
      }
      if (message.type === 'register') {
        const checked = checkRegistration(message.reg);
        if (typeof checked === 'string') {
          finish({ ok: false, error: checked, stage: 'register' });
          return;
        }
        if (messageOf(message.reg)?.late === true) late = true;
        collected.push(checked);
      } else if (message.type === 'ready') {
        const lock = collectRegistrations(collected, late);
        finish(
          typeof lock === 'string'
            ? { ok: false, error: lock, stage: 'register' }
            : { ok: true, lock },
        );
      } else if (message.type === 'error') {
        finish({ ok: false, error: workerText(message.message), stage: 'script' });
      }
    };
    worker.postMessage({ type: 'init', mode: 'dry', ...init });
  });
}

export interface TileWorkerHostOptions {
  id: string;
  source: string;
  spawn: SpawnTileWorker;
  lock: TileRegistrations;
  init: () => TileInit;
  broker: TileBrokerCall;
  onCrash: (text: string) => void;
  onLog: (level: TileLogLevel, text: string) => void;
  timeouts?: Partial<TileTimeouts>;
}

interface Waiting {
  finish: (outcome: InvokeOutcome) => void;
  timedOut: () => void;
}

const errorName = (error: unknown) => (error instanceof Error ? error.name : 'Error');
function failureText(error: unknown): string {
  if (error instanceof Error) return workerText(error.message);
  const message = messageOf(error)?.message;
  return workerText(typeof message === 'string' ? message : error);
}

/** One tile's live worker: started at its first use, checked against its dry run, ended on a crash. */
export class TileWorkerHost {
  readonly id: string;
  private readonly options: TileWorkerHostOptions;
  private readonly limits: TileTimeouts;
  private worker: TileWorkerHandle | null = null;
  private starting: Promise<void> | null = null;
  private ready = false;
  private invokes = 0;
  private readonly waiting = new Map<number, Waiting>();
  private readonly watches = new Set<ThreadWatch>();
  /** The worker's calls the broker is still answering: time the page, not the tile, spends. */
  private answering = 0;
  private meter = new MessageMeter();

  constructor(options: TileWorkerHostOptions) {
    this.id = options.id;
    this.options = options;
    this.limits = { ...tileTimeouts, ...options.timeouts };
  }

  get active(): boolean {
    return this.worker !== null && this.ready;
  }

  activate(): Promise<void> {
    if (this.active) return Promise.resolve();
    this.starting ??= this.start().finally(() => {
      this.starting = null;
    });
    return this.starting;
  }

  private start(): Promise<void> {
    return new Promise<void>((resolve, reject) => {
      let settled = false;
      const received: TileRegistration[] = [];
      const fail = (text: string) => {
        if (settled) return;
        settled = true;
        watch.stop();
        this.stop();
        reject(new Error(text));
      };
      const watch = startWatch(
        this.limits,
        this.limits.activate,
        () => ping(this.worker)(),
        () => fail(tooLongToStart),
      );
      let worker: TileWorkerHandle;
      try {
        worker = this.options.spawn(this.options.source, this.id);
      } catch (error) {
        fail(`could not start the tile: ${failureText(error)}`);
        return;
      }
      this.worker = worker;
      this.ready = false;
      this.meter = new MessageMeter();
      worker.onerror = (event) => {
        if (worker !== this.worker) return;
        if (!settled) fail(workerText(event.message));
        else this.crash(workerText(event.message));
      };
      worker.onmessage = ({ data }) => {
        if (worker !== this.worker) return;
        const message = messageOf(data);
        const taken = this.admit(message);
        if (taken === 'flood') {
          if (settled) this.crash(floodText);
          else fail(floodText);
          return;
        }
        if (!taken || !message) return;
        if (message.type === 'pong') this.alive();
        if (!settled && watch.tooSlow(message)) {
          fail(tooLongToStart);
          return;
        }
        if (!settled && message.type === 'ready') {
          watch.stop();
          const lock = collectRegistrations(received, false);
          if (typeof lock === 'string' || !sameRegistrations(lock, this.options.lock)) {
            fail('the tile registered different things than when it was checked');
            return;
          }
          settled = true;
          this.ready = true;
          resolve();
          return;
        }
        if (!settled && message.type === 'error') {
          fail(workerText(message.message));
          return;
        }
        this.handle(worker, message, received);
      };
      worker.postMessage({ type: 'init', mode: 'live', ...this.options.init() });
    });
  }

  /**
   * Whether a message of the current worker is taken. Past the per-second limit calls and other
   * requests are dropped (results still count, so handlers are not charged); "flood" ends the
   * worker as a crash of this tile.
   */
  private admit(message: Record<string, unknown> | null): boolean | 'flood' {
    const verdict = this.meter.take();
    if (verdict === 'pass') return true;
    if (verdict === 'flood') return 'flood';
    if (verdict === 'first-drop') this.options.onLog('warn', droppedText);
    const type = message?.type;
    if (type === 'result' || type === 'ready' || type === 'alive' || type === 'pong') return true;
    // The worker stops counting its wait for an answer that will not come.
    if (type === 'call' && typeof message?.callId === 'number') {
      this.worker?.postMessage({ type: 'dropped', callId: message.callId });
    }
    return false;
  }

  /** The worker answered a sign-of-life request: it does not hold its thread. */
  private alive() {
    for (const watch of this.watches) watch.alive();
  }

  private handle(
    worker: TileWorkerHandle,
    message: Record<string, unknown>,
    received: TileRegistration[],
  ) {
    switch (message.type) {
      case 'register': {
        if (this.ready) {
          this.options.onLog('warn', 'registrations made after start are ignored in this version');
          return;
        }
        const checked = checkRegistration(message.reg);
        if (typeof checked === 'string') this.options.onLog('error', checked);
        else received.push(checked);
        return;
      }
      case 'result': {
        if (typeof message.callId !== 'number') return;
        const waiting = this.waiting.get(message.callId);
        if (!waiting) return;
        this.waiting.delete(message.callId);
        if (message.timeout === true) {
          waiting.timedOut();
        } else if (message.ok === true) {
          waiting.finish('ok');
        } else {
          this.options.onLog('error', workerText(message.error));
          waiting.finish('error');
        }
        return;
      }
      case 'call':
        if (typeof message.callId === 'number') this.answer(worker, message.callId, message);
        return;
      case 'error':
        this.options.onLog('error', workerText(message.message));
        return;
      default:
        return;
    }
  }

  private answer(worker: TileWorkerHandle, callId: number, message: Record<string, unknown>) {
    const reply = (answer: Record<string, unknown>) => {
      if (worker !== this.worker) return;
      try {
        worker.postMessage({ type: 'reply', callId, ...answer });
      } catch (error) {
        console.error('[tiles] could not answer a call', this.id, error);
      }
    };
    const { method, args } = message;
    if (typeof method !== 'string' || !Array.isArray(args)) {
      reply({ ok: false, name: 'TypeError', error: 'malformed call' });
      return;
    }
    let pending: Promise<unknown>;
    try {
      pending = Promise.resolve(this.options.broker(method, args));
    } catch (error) {
      pending = Promise.reject(error);
    }
    this.answering += 1;
    pending
      .finally(() => {
        if (worker === this.worker) this.answering -= 1;
      })
      .then(
        (value) => reply({ ok: true, value: value === undefined ? null : value }),
        (error: unknown) => reply({ ok: false, name: errorName(error), error: failureText(error) }),
      );
  }

  /** Runs one handler; "timeout" also ends the worker as a crash. Never rejects. */
  async invoke(reg: string, payload: unknown, limit: number): Promise<InvokeOutcome> {
    try {
      await this.activate();
    } catch (error) {
      this.options.onCrash(failureText(error));
      return 'error';
    }
    const worker = this.worker;
    if (!worker) return 'error';
    this.invokes += 1;
    const callId = this.invokes;
    return new Promise<InvokeOutcome>((resolve) => {
      const unwatch = () => {
        watch.stop();
        this.watches.delete(watch);
      };
      const timedOut = () => {
        unwatch();
        this.waiting.delete(callId);
        resolve('timeout');
        this.crash('a handler ran longer than allowed');
      };
      const watch = threadWatch(
        limit + backstopGraceMs,
        ping(worker),
        timedOut,
        () => this.answering > 0,
      );
      this.watches.add(watch);
      this.waiting.set(callId, {
        finish: (outcome) => {
          unwatch();
          resolve(outcome);
        },
        timedOut,
      });
      worker.postMessage({ type: 'invoke', reg, callId, payload: payload ?? null, limit });
    });
  }

  /** Also during a start: its "init" went first and held the values of before this change. */
  setSetting(key: string, value: unknown) {
    this.worker?.postMessage({ type: 'setting', key, value });
  }

  stop() {
    const worker = this.worker;
    this.worker = null;
    this.ready = false;
    this.answering = 0;
    worker?.terminate();
    const waiting = [...this.waiting.values()];
    this.waiting.clear();
    for (const w of waiting) w.finish('error');
  }

  crash(text: string) {
    if (!this.worker) return;
    this.stop();
    this.options.onCrash(text);
  }
}
