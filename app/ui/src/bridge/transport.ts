// The page side of the window shell's bridge. Every command, channel and core event passes
// through here; nothing else in the interface touches the shell's IPC object.
//
// The window shell injects `window.__QUORVANE__` into its own page before any page script runs
// (src/bridge/bootstrap/): `invoke(cmd, args | bytes)` resolves with the command's value
// or rejects with the command error unchanged; `channel(onmessage)` makes an argument value the
// core pushes to, in sending order (output bytes as a Uint8Array); `listen(event, handler)`
// resolves to an unlisten function and calls the handler with {event, payload}.

import { maxCallNesting, nestedDeeperThan } from '../lib/jsonDepth';
import type { Json } from './types';

export interface ShellChannel {
  readonly id: number;
  onmessage: ((message: unknown) => void) | null;
  toJSON(): unknown;
}

/** The window shell's IPC object, as the injected bootstrap defines it. */
export interface ShellIpc {
  invoke(cmd: string, args?: object | Uint8Array): Promise<unknown>;
  listen(
    event: string,
    handler: (event: { event: string; payload: unknown }) => void,
  ): Promise<() => void>;
  channel(onmessage: (message: unknown) => void): ShellChannel;
  channels?: { delete(id: number): boolean };
  /** One way: the page's terminal has parsed `count` more bytes of the session's output. */
  ack?(session: string, count: number, rate?: number, skipping?: boolean): void;
  /** The display's GL rasterises on the processor. */
  softwareGraphics?: boolean;
  /** Which of the font tokens' named families the system has, looked up before the page loaded. */
  installedFonts?: readonly string[] | null;
}

declare global {
  interface Window {
    __QUORVANE__?: ShellIpc;
  }
}

export interface Channel {
  readonly id: number;
  /** Stops delivery; later messages for this channel are dropped. */
  close(): void;
  toJSON(): unknown;
}

export interface CoreEvent<T = unknown> {
  payload: T;
}

export interface Transport {
  invoke<T = Json>(cmd: string, args?: object): Promise<T>;
  invokeRaw<T = Json>(cmd: string, body: Uint8Array): Promise<T>;
  channel<T = unknown>(onMessage: (message: T) => void): Channel;
  listen<T = unknown>(event: string, handler: (event: CoreEvent<T>) => void): Promise<() => void>;
  /**
   * Tells the core that the terminal has parsed `count` more bytes of a session's output, and
   * parses about `rate` bytes per second when it has measured that; the core paces the session's
   * shell by it and keeps about two frames of that pace owed. `skipping`: the terminal leaves out
   * output it could never show, so it may be owed more. Not a command: nothing answers it.
   */
  acknowledge(session: string, count: number, rate?: number, skipping?: boolean): void;
}

/** True when the page runs inside the desktop window (the shell's IPC object is present). */
export function hasNativeBridge(): boolean {
  return typeof window !== 'undefined' && typeof window.__QUORVANE__?.invoke === 'function';
}

/** True when the desktop window reports that GL is a software rasteriser. */
export function hasSoftwareGraphics(): boolean {
  return typeof window !== 'undefined' && window.__QUORVANE__?.softwareGraphics === true;
}

/** The font tokens' families the desktop window found installed; null outside it. */
export function installedFonts(): readonly string[] | null {
  if (typeof window === 'undefined') return null;
  const fonts = window.__QUORVANE__?.installedFonts;
  return Array.isArray(fonts) && fonts.every((f) => typeof f === 'string') ? fonts : null;
}

/**
 * The refusal of a call whose arguments nest deeper than the bridge carries: the web engine's
 * own serialisation of the message overflows its stack on values nested thousands deep.
 */
export const tooDeepError = {
  code: 'invalid-input',
  message: `command arguments may nest at most ${maxCallNesting} levels deep`,
} as const;

export function createNativeTransport(ipc: ShellIpc): Transport {
  return {
    invoke: <T>(cmd: string, args: object = {}) =>
      nestedDeeperThan(args, maxCallNesting)
        ? Promise.reject({ ...tooDeepError })
        : (ipc.invoke(cmd, args) as Promise<T>),
    invokeRaw: <T>(cmd: string, body: Uint8Array) => ipc.invoke(cmd, body) as Promise<T>,
    channel<T>(onMessage: (message: T) => void): Channel {
      const ch = ipc.channel(onMessage as (message: unknown) => void);
      return {
        id: ch.id,
        close() {
          ch.onmessage = null;
          ipc.channels?.delete(ch.id);
        },
        toJSON: () => ch.toJSON(),
      };
    },
    listen: <T>(event: string, handler: (event: CoreEvent<T>) => void) =>
      ipc.listen(event, (e) => handler({ payload: e.payload as T })),
    acknowledge: (session, count, rate, skipping) => ipc.ack?.(session, count, rate, skipping),
  };
}

let shared: Transport | null = null;

/** The page's one native transport; throws in the browser preview, where the twins stand in. */
export function nativeTransport(): Transport {
  if (shared) return shared;
  const ipc = window.__QUORVANE__;
  if (!ipc) throw new Error('the native bridge is not available on this page');
  shared = createNativeTransport(ipc);
  return shared;
}

/**
 * Listens to a core event natively, and always to the window event of the same name, which is
 * how the browser preview raises it. The window event's payload is its detail.
 */
export function listenCoreEvent<T>(
  event: string,
  handler: (payload: T | null) => void,
): () => void {
  const onWindow = (e: Event) => handler(((e as CustomEvent).detail ?? null) as T | null);
  window.addEventListener(event, onWindow);
  let unlisten: (() => void) | null = null;
  let stopped = false;
  if (hasNativeBridge()) {
    nativeTransport()
      .listen<T>(event, (e) => handler(e.payload ?? null))
      .then((off) => {
        if (stopped) off();
        else unlisten = off;
      })
      .catch((error: unknown) => console.error('[bridge] could not listen', event, error));
  }
  return () => {
    stopped = true;
    window.removeEventListener(event, onWindow);
    unlisten?.();
  };
}
