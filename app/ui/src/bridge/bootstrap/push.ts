// The shell's pushes to the page: channel messages and global events, handed over by its page
// extension as an ArrayBuffer of frames: 'j' (u32 length, an item's JSON text) and 'b' (u64
// channel, u32 length, output bytes), integers little-endian, oldest push first.

export interface Channel {
  readonly id: number;
  onmessage: ((message: unknown) => void) | null;
  toJSON(): unknown;
}

export type EventHandler = (event: { event: string; payload: unknown }) => void;

export interface Receivers {
  readonly channels: Map<number, Channel>;
  readonly listeners: Map<string, Map<number, EventHandler>>;
}

// Each delivery is guarded, so one failing handler cannot drop the rest of a batch.
function toChannel(receivers: Receivers, id: number, message: unknown) {
  try {
    const ch = receivers.channels.get(id);
    if (ch && ch.onmessage) ch.onmessage(message);
  } catch (err) {
    console.error('[bridge] delivery failed', err);
  }
}

function deliver(receivers: Receivers, item: unknown[]) {
  if (item[0] === 'c') return toChannel(receivers, item[1] as number, item[3]);
  if (item[0] !== 'e') return;
  try {
    const event = item[1] as string;
    for (const h of [...(receivers.listeners.get(event)?.values() ?? [])])
      h({ event, payload: item[2] });
  } catch (err) {
    console.error('[bridge] delivery failed', err);
  }
}

const utf8 = new TextDecoder();

/** Hands one delivery on. Output is a view of the delivery, never copied or decoded. */
export function unpack(receivers: Receivers, buffer: ArrayBuffer) {
  const view = new DataView(buffer);
  let at = 0;
  while (at < buffer.byteLength) {
    const kind = view.getUint8(at);
    const head = kind === 0x62 ? 13 : 5;
    if (at + head > buffer.byteLength) break;
    const length = view.getUint32(at + head - 4, true);
    if (at + head + length > buffer.byteLength) break;
    const body = new Uint8Array(buffer, at + head, length);
    if (kind === 0x62)
      toChannel(
        receivers,
        view.getUint32(at + 1, true) + view.getUint32(at + 5, true) * 2 ** 32,
        body,
      );
    else {
      let item: unknown;
      try {
        item = JSON.parse(utf8.decode(body));
      } catch (err) {
        console.error('[bridge] bad push', err);
      }
      if (item) deliver(receivers, item as unknown[]);
    }
    at += head + length;
  }
  if (at < buffer.byteLength) console.error('[bridge] truncated push');
}
