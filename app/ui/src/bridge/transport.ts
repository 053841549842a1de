// The page side of the window shell's bridge. Every command, channel and core event passes
// through here; nothing else in the interface touches window.webkit or the global the core calls.
//
// Contract with the native side (documented in docs/architecture.md):
// - invoke: window.webkit.messageHandlers.quorvane.postMessage({cmd, args}) or, for a raw byte
//   body, postMessage({cmd, body: <base64 text>}); it resolves to the envelope {ok: true, value},
//   {ok: true, bytes: <base64 text>} or {ok: false, error}, as an object or as its JSON text.
// - a channel passed as an argument value is sent as {"$channel": <id>}; the core delivers to it
//   by evaluating window.__quorvane.deliver(id, message) or window.__quorvane.deliverBytes(id,
//   base64), in sending order.
// - events: window.__quorvane.emit(name, payload).

import type { Json } from './types';

interface WebkitHandler {
  postMessage(message: unknown): Promise<unknown>;
}

/** What the core calls in the page; installed once when the transport is created. */
export interface PageBridge {
  deliver(channelId: number, message: unknown): void;
  deliverBytes(channelId: number, base64: string): void;
  emit(event: string, payload: unknown): void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { quorvane?: WebkitHandler } };
    __quorvane?: PageBridge;
  }
}

export interface Channel {
  readonly id: number;
  /** Stops delivery; later messages for this channel are dropped. */
  close(): void;
  toJSON(): { $channel: number };
}

export interface CoreEvent<T = unknown> {
  payload: T;
}

export interface Transport {
  invoke<T = Json>(cmd: string, args?: object): Promise<T>;
  invokeRaw<T = Json>(cmd: string, body: Uint8Array): Promise<T>;
  channel<T = unknown>(onMessage: (message: T) => void): Channel;
  listen<T = unknown>(event: string, handler: (event: CoreEvent<T>) => void): Promise<() => void>;
}

/** True when the page runs inside the desktop window (its message handler is present). */
export function hasNativeBridge(): boolean {
  return (
    typeof window !== 'undefined' &&
    typeof window.webkit?.messageHandlers?.quorvane?.postMessage === 'function'
  );
}

export function bytesToBase64(bytes: Uint8Array): string {
  let text = '';
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) {
    text += String.fromCharCode(...bytes.subarray(i, i + step));
  }
  return btoa(text);
}

export function base64ToBytes(base64: string): Uint8Array {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

type Envelope = { ok: true; value?: unknown; bytes?: string } | { ok: false; error: unknown };

function openEnvelope(reply: unknown): unknown {
  let envelope = reply;
  if (typeof envelope === 'string') {
    try {
      envelope = JSON.parse(envelope);
    } catch {
      throw { code: 'bridge', message: 'unreadable reply from the core' };
    }
  }
  if (typeof envelope !== 'object' || envelope === null || !('ok' in envelope)) {
    throw { code: 'bridge', message: 'unreadable reply from the core' };
  }
  const e = envelope as Envelope;
  if (!e.ok) throw e.error;
  if (typeof e.bytes === 'string') return base64ToBytes(e.bytes);
  return e.value ?? null;
}

// Channels and arguments cross as JSON: a channel becomes {"$channel": id} through toJSON.
function plainArgs(args: object): Json {
  return JSON.parse(JSON.stringify(args)) as Json;
}

export function createNativeTransport(handler: WebkitHandler, target: Window = window): Transport {
  const channels = new Map<number, (message: unknown) => void>();
  const listeners = new Map<string, Set<(event: CoreEvent) => void>>();
  let nextChannel = 1;

  target.__quorvane = {
    deliver(channelId, message) {
      channels.get(channelId)?.(message);
    },
    deliverBytes(channelId, base64) {
      const onMessage = channels.get(channelId);
      if (!onMessage) return;
      let bytes: Uint8Array;
      try {
        bytes = base64ToBytes(base64);
      } catch {
        bytes = new Uint8Array(0);
      }
      onMessage(bytes);
    },
    emit(event, payload) {
      for (const listener of [...(listeners.get(event) ?? [])]) listener({ payload });
    },
  };

  return {
    async invoke<T>(cmd: string, args: object = {}) {
      const reply = await handler.postMessage({ cmd, args: plainArgs(args) });
      return openEnvelope(reply) as T;
    },
    async invokeRaw<T>(cmd: string, body: Uint8Array) {
      const reply = await handler.postMessage({ cmd, body: bytesToBase64(body) });
      return openEnvelope(reply) as T;
    },
    channel<T>(onMessage: (message: T) => void): Channel {
      const id = nextChannel++;
      channels.set(id, onMessage as (message: unknown) => void);
      return { id, close: () => channels.delete(id), toJSON: () => ({ $channel: id }) };
    },
    async listen<T>(event: string, handler: (event: CoreEvent<T>) => void) {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set);
      const h = handler as (event: CoreEvent) => void;
      set.add(h);
      return () => {
        set.delete(h);
      };
    },
  };
}

let shared: Transport | null = null;

/** The page's one native transport; throws in the browser preview, where the twins stand in. */
export function nativeTransport(): Transport {
  if (shared) return shared;
  const handler = window.webkit?.messageHandlers?.quorvane;
  if (!handler) throw new Error('the native bridge is not available on this page');
  shared = createNativeTransport(handler);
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
