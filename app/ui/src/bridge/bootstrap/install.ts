// The page's one road to the core, installed by the window shell into the top frame of its own
// page before any script of the page runs: `invoke` sends a named command, `listen` registers for
// a global event, `channel` makes a channel argument the core can push messages to. The token is
// known only to this closure, so a frame cannot forge a command.

import { checked, refusals } from './arguments';
import { handOnExternalLinks } from './links';
import { unpack, type Channel, type EventHandler, type Receivers } from './push';

/** What the shell tells the page when it installs the bridge. */
export interface BootstrapConfig {
  /** The secret that the page's command messages must carry. */
  token: string;
  /**
   * GL rasterises on the processor, where WebGL is slower than drawing without it: the page's
   * stand-in for a context that fails for a major performance caveat, which WebKitGTK ignores.
   */
  softwareGraphics: boolean;
  /**
   * Which of the font tokens' named families the system has (null: not looked up), so the page's
   * first layout looks up no family it would skip anyway.
   */
  installedFonts: string[] | null;
}

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown> | undefined;
}

/** The parts of the window the bridge uses: the engine's message handlers and its events. */
export interface BridgeWindow extends Pick<Window, 'addEventListener'> {
  webkit: { messageHandlers: { quorvane: MessageHandler; quorvaneAck: MessageHandler } };
}

interface Envelope {
  ok?: boolean;
  value?: unknown;
  bytes?: string;
  error?: unknown;
}

const toBase64 = (bytes: Uint8Array) => {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
};
// A binary command reply arrives base64-encoded; the engine's own decoder is several times faster
// than atob and a copy loop.
const nativeFromBase64 = (Uint8Array as { fromBase64?: (text: string) => Uint8Array }).fromBase64;
const fromBase64 =
  typeof nativeFromBase64 === 'function'
    ? (text: string) => nativeFromBase64(text)
    : (text: string) => {
        const raw = atob(text);
        const bytes = new Uint8Array(raw.length);
        for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
        return bytes;
      };
const isBytes = (v: unknown): v is Uint8Array | ArrayBuffer =>
  v instanceof Uint8Array || v instanceof ArrayBuffer;

export function installBridge(target: BridgeWindow, config: BootstrapConfig) {
  const { token, softwareGraphics } = config;
  const installedFonts = Object.freeze(config.installedFonts);
  const post = target.webkit.messageHandlers.quorvane;
  const receivers: Receivers = { channels: new Map(), listeners: new Map() };
  // Channel ids differ from one page load to the next, so that a message the core sent to the
  // previous page can never reach a channel of this one.
  const channelBase = (crypto.getRandomValues(new Uint32Array(1))[0] & 0x1fffff) * 2 ** 32;
  let nextChannel = 1;
  let nextListener = 1;

  // A page script that posts to the handlers itself meets the same checks, so a value nested
  // thousands deep never reaches the engine's serialisation, which would end the web process.
  const handlerPrototype = Object.getPrototypeOf(post) as MessageHandler;
  const postMessage = handlerPrototype.postMessage;
  Object.defineProperty(handlerPrototype, 'postMessage', {
    value: function (this: MessageHandler, value: unknown) {
      let safe;
      try {
        safe = checked(value);
      } catch (err) {
        return Promise.reject(refusals.get(err) ?? err);
      }
      return postMessage.call(this, safe);
    },
    writable: false,
    configurable: false,
  });

  // Resolves with the command's value (a Uint8Array for a binary reply) or rejects with the
  // command error {code, message} or the plain-text refusal of the call itself.
  async function invoke(cmd: string, args?: unknown) {
    const message: { token: string; cmd: string; body?: string; args?: unknown } = { token, cmd };
    if (isBytes(args))
      message.body = toBase64(args instanceof Uint8Array ? args : new Uint8Array(args));
    else message.args = args === undefined ? {} : args;
    const envelope = (await postMessage.call(post, checked(message))) as Envelope | undefined;
    if (envelope && envelope.ok)
      return 'bytes' in envelope ? fromBase64(envelope.bytes as string) : envelope.value;
    throw envelope ? envelope.error : 'no reply';
  }

  // A channel argument: serialises as {"__qvChannel": id}; the core's messages reach `onmessage`
  // in the order they were sent (output bytes as a Uint8Array).
  function channel(onmessage?: ((message: unknown) => void) | null) {
    const id = channelBase + nextChannel++;
    const ch: Channel = { id, onmessage: onmessage || null, toJSON: () => ({ __qvChannel: id }) };
    receivers.channels.set(id, ch);
    return ch;
  }

  // The page's terminal has parsed `count` more bytes of a session's output, parses about `rate`
  // bytes per second when it has measured that, and is `skipping` what it could never show; the
  // core paces the session's shell by these acknowledgements. One way: nothing answers them.
  const acks = target.webkit.messageHandlers.quorvaneAck;
  function ack(session: string, count: number, rate?: number, skipping?: boolean) {
    void acks.postMessage({
      token,
      session,
      count,
      ...(rate !== undefined && rate > 0 ? { rate } : {}),
      ...(skipping ? { skipping: true } : {}),
    });
  }

  // Registers for a global event ("quorvane://quit-requested", ...); resolves with a function
  // that removes the handler.
  async function listen(event: string, handler: EventHandler) {
    const id = nextListener++;
    let handlers = receivers.listeners.get(event);
    if (!handlers) receivers.listeners.set(event, (handlers = new Map()));
    handlers.set(id, handler);
    return () => {
      receivers.listeners.get(event)?.delete(id);
    };
  }

  handOnExternalLinks(target, (url) => {
    invoke('plugin:opener|open_url', { url }).catch(() => {});
  });

  Object.defineProperty(target, '__QUORVANE__', {
    value: Object.freeze({
      invoke,
      listen,
      channel,
      ack,
      receive: (buffer: ArrayBuffer) => unpack(receivers, buffer),
      softwareGraphics,
      installedFonts,
      channels: { delete: (id: number) => receivers.channels.delete(id) },
    }),
    writable: false,
    configurable: false,
  });
}
