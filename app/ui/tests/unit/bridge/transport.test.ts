import { describe, expect, test, vi } from 'vitest';
import {
  installBridge,
  type BootstrapConfig,
  type BridgeWindow,
} from '../../../src/bridge/bootstrap/install';
import { createCoreApi } from '../../../src/bridge/core';
import { createTerminalApi, toBytes } from '../../../src/bridge/terminal';
import { createNativeTransport, type ShellIpc } from '../../../src/bridge/transport';

// The window shell's own bootstrap, installed on a page with a fake message handler: the
// interface's clients are tested against the real page-side bridge, not a copy of it.
const config: BootstrapConfig = { token: 'tkn', softwareGraphics: false, installedFonts: null };

type Posted = { token: string; cmd: string; args?: Record<string, unknown>; body?: string };

// A message handler as the engine makes it: its postMessage lives on the handlers' prototype,
// which the bootstrap guards. A class of its own per page, as each page gets its own.
function messageHandler(post: (m: never) => unknown) {
  class UserMessageHandler {
    postMessage(m: never) {
      return post(m);
    }
  }
  return new UserMessageHandler();
}

function shell(reply: (m: Posted) => unknown, settings = config) {
  const posted: Posted[] = [];
  const acks: unknown[] = [];
  const page: Record<string, unknown> = {
    webkit: {
      messageHandlers: {
        quorvane: messageHandler(async (m: Posted) => {
          posted.push(m);
          return reply(m);
        }),
        quorvaneAck: messageHandler((m: unknown) => void acks.push(m)),
      },
    },
    addEventListener: () => {},
  };
  installBridge(page as unknown as BridgeWindow, settings);
  const ipc = page.__QUORVANE__ as ShellIpc & { receive(frames: ArrayBuffer): void };
  return { ipc, posted, acks, transport: createNativeTransport(ipc) };
}

// A delivery as the window shell encodes it: 'j' frames carry an item's JSON text, 'b' frames a
// channel's output bytes; lengths and channel ids little-endian.
type Frame = unknown[] | { channel: number; bytes: number[] };
function encode(frames: Frame[]): ArrayBuffer {
  const parts = frames.map((f) => {
    if (Array.isArray(f)) {
      const body = new TextEncoder().encode(JSON.stringify(f));
      const out = new Uint8Array(5 + body.length);
      out[0] = 0x6a;
      new DataView(out.buffer).setUint32(1, body.length, true);
      out.set(body, 5);
      return out;
    }
    const out = new Uint8Array(13 + f.bytes.length);
    const view = new DataView(out.buffer);
    out[0] = 0x62;
    view.setUint32(1, f.channel % 2 ** 32, true);
    view.setUint32(5, Math.floor(f.channel / 2 ** 32), true);
    view.setUint32(9, f.bytes.length, true);
    out.set(f.bytes, 13);
    return out;
  });
  const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  parts.reduce((at, p) => (all.set(p, at), at + p.length), 0);
  return all.buffer;
}

describe('native transport over the shell bootstrap', () => {
  test('commands carry camelCase arguments and resolve with the value', async () => {
    const { transport, posted } = shell((m) =>
      m.cmd === 'app_info' ? { ok: true, value: { schemaVersion: 7 } } : { ok: true, value: null },
    );
    const core = createCoreApi(transport);
    expect(await core.appInfo()).toEqual({ schemaVersion: 7 });
    await core.settingsSet('terminal.fontSize', 14);
    await core.recordUi({ action: 'ui.x', targetType: 'pane', targetId: 'p' });
    expect(posted.map(({ cmd, args }) => [cmd, args])).toEqual([
      ['app_info', {}],
      ['settings_set', { key: 'terminal.fontSize', value: 14 }],
      ['audit_record', { request: { action: 'ui.x', targetType: 'pane', targetId: 'p' } }],
    ]);
    expect(posted.every((m) => m.token === 'tkn')).toBe(true);
  });

  test('the command error and a plain-text refusal reach the caller unchanged', async () => {
    const error = { code: 'invalid-input', message: 'ui.* actions only' };
    const replies = [
      { ok: false, error },
      { ok: false, error: 'Command nope not found' },
    ];
    const { transport } = shell(() => replies.shift());
    await expect(transport.invoke('audit_record')).rejects.toEqual(error);
    await expect(transport.invoke('nope')).rejects.toBe('Command nope not found');
  });

  test('raw bodies go as base64 and byte replies come back as bytes', async () => {
    const { transport, posted } = shell((m) =>
      m.cmd === 'doc_image' ? { ok: true, bytes: 'iVBORw==' } : { ok: true, value: '/tmp/a.png' },
    );
    const terminals = createTerminalApi(transport);
    expect(await terminals.saveAttachment(new Uint8Array([0, 255, 10]))).toBe('/tmp/a.png');
    expect(posted[0].body).toBe('AP8K');
    expect([...(await terminals.docImage('/x.png'))]).toEqual([137, 80, 78, 71]);
  });

  test('spawn passes three channels; pushes reach the handlers in order, each once', async () => {
    const { transport, posted, ipc } = shell(() => ({ ok: true, value: { id: 's1' } }));
    const terminals = createTerminalApi(transport);
    const got: unknown[] = [];
    await terminals.spawn(
      { cols: 80, rows: 24 },
      {
        onData: (b) => got.push(['data', [...b]]),
        onExit: (c) => got.push(['exit', c]),
        onBlock: (e) => got.push(['block', e.kind]),
      },
    );
    const args = posted[0].args as Record<string, { __qvChannel: number }>;
    expect(Object.keys(args)).toEqual(['request', 'onData', 'onExit', 'onBlock']);
    const [data, exit, block] = [args.onData, args.onExit, args.onBlock].map((c) => c.__qvChannel);
    ipc.receive(
      encode([
        { channel: data, bytes: [104, 105] },
        ['c', data, 'j', [1, 2]],
        ['c', block, 'j', { kind: 'cwd', path: '/' }],
        ['c', data, 'j', 'not bytes'],
        ['c', exit, 'j', { code: 3 }],
        ['c', 12345, 'j', 'dropped'],
        { channel: 12345, bytes: [1] },
      ]),
    );
    expect(got).toEqual([
      ['data', [104, 105]],
      ['data', [1, 2]],
      ['block', 'cwd'],
      ['data', []],
      ['exit', 3],
    ]);
  });

  test('an acknowledgement goes one way with the token, the session, the count, a measured pace and a skip', () => {
    const { posted, acks, transport } = shell(() => ({ ok: true, value: null }));
    const api = createTerminalApi(transport);
    api.acknowledge('s1', 65536);
    api.acknowledge('s1', 100, 2.5e6);
    api.acknowledge('s1', 100, 2.5e6, true);
    api.acknowledge('s1', 100, 2.5e6, false);
    expect(acks).toEqual([
      { token: 'tkn', session: 's1', count: 65536 },
      { token: 'tkn', session: 's1', count: 100, rate: 2.5e6 },
      { token: 'tkn', session: 's1', count: 100, rate: 2.5e6, skipping: true },
      { token: 'tkn', session: 's1', count: 100, rate: 2.5e6 },
    ]);
    expect(posted).toEqual([]);
  });

  test('a closed channel hears nothing more; events reach listeners until they unlisten', async () => {
    const { transport, ipc } = shell(() => ({ ok: true, value: null }));
    const got: unknown[] = [];
    const ch = transport.channel((m) => got.push(m));
    const id = (ch.toJSON() as { __qvChannel: number }).__qvChannel;
    ch.close();
    ipc.receive(encode([['c', id, 'j', 'late'], { channel: id, bytes: [1] }]));
    const off = await transport.listen('quorvane://update-status', (e) => got.push(e.payload));
    ipc.receive(
      encode([
        ['e', 'quorvane://update-status', { state: 'idle' }],
        ['e', 'quorvane://quit-requested', null],
      ]),
    );
    off();
    ipc.receive(encode([['e', 'quorvane://update-status', { state: 'checking' }]]));
    expect(got).toEqual([{ state: 'idle' }]);
  });

  test('a damaged frame is reported and skipped; the frames before and after it still arrive', () => {
    const { transport, ipc } = shell(() => ({ ok: true, value: null }));
    const got: unknown[] = [];
    const ch = transport.channel((m) => got.push(m));
    const id = (ch.toJSON() as { __qvChannel: number }).__qvChannel;
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const parts = [
      encode([['c', id, 'j', 'before']]),
      new Uint8Array([0x6a, 1, 0, 0, 0, 0x7b]).buffer,
      encode([['c', id, 'j', 'after']]),
      encode([{ channel: id, bytes: [1, 2, 3] }]).slice(0, 15),
    ].map((b) => new Uint8Array(b));
    const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    parts.reduce((at, p) => (all.set(p, at), at + p.length), 0);
    ipc.receive(all.buffer);
    expect(got).toEqual(['before', 'after']);
    expect(errors).toHaveBeenCalledTimes(2);
    errors.mockRestore();
  });
});

test('the fonts the shell found installed reach the page frozen; not looked up, they are null', () => {
  const { ipc } = shell(() => null, { ...config, installedFonts: ['Noto Sans', 'DejaVu Sans'] });
  expect(ipc.installedFonts).toEqual(['Noto Sans', 'DejaVu Sans']);
  expect(Object.isFrozen(ipc.installedFonts)).toBe(true);
  expect(shell(() => null).ipc.installedFonts).toBeNull();
});

describe('nesting bound of every call', () => {
  const deep = (levels: number): unknown => {
    let v: unknown = 1;
    for (let i = 0; i < levels; i++) v = [v];
    return v;
  };
  const refusal = {
    code: 'invalid-input',
    message: 'command arguments may nest at most 64 levels deep',
  };

  test.each([
    ['34,000 levels', { d: deep(34_000) }],
    ['65 levels below the arguments', { d: deep(64) }],
  ])(
    '%s are refused by the interface and by the page bridge, and nothing is sent',
    async (_what, args) => {
      const { ipc, posted, transport } = shell(() => ({ ok: true, value: null }));
      await expect(transport.invoke('tile_audit', args)).rejects.toEqual(refusal);
      await expect(ipc.invoke('no_such_command', args)).rejects.toEqual(refusal);
      expect(posted).toEqual([]);
    },
  );

  test('64 levels, and brackets inside texts, go through', async () => {
    const { ipc, posted, transport } = shell(() => ({ ok: true, value: 7 }));
    await expect(transport.invoke('x', { d: deep(63) })).resolves.toBe(7);
    await expect(ipc.invoke('x', { t: '['.repeat(100) + '"\\'.repeat(10) })).resolves.toBe(7);
    expect(posted).toHaveLength(2);
  });

  test('a value that contains itself is refused; a value that does not serialise keeps its own error', async () => {
    const { ipc, posted, transport } = shell(() => ({ ok: true, value: null }));
    const cyclic: Record<string, unknown> = {};
    cyclic.self = { back: cyclic };
    await expect(transport.invoke('x', cyclic)).rejects.toEqual(refusal);
    await expect(ipc.invoke('x', { big: 1n })).rejects.toBeInstanceOf(TypeError);
    expect(posted).toEqual([]);
  });
});

describe('toBytes', () => {
  const buffer = new Uint8Array([5, 6, 7, 8]).buffer;
  test.each<[string, unknown, number[]]>([
    ['a byte array', new Uint8Array([1, 2]), [1, 2]],
    ['a buffer', buffer, [5, 6, 7, 8]],
    ['a typed view over part of a buffer', new Uint16Array(buffer, 2, 1), [7, 8]],
    ['a plain array of numbers', [65, 66], [65, 66]],
    ['text', 'hi', []],
    ['null', null, []],
    ['a mixed array', [1, 'a'], []],
  ])('%s', (_name, input, expected) => {
    expect([...toBytes(input)]).toEqual(expected);
  });

  test('a byte array is passed as it is, without a copy', () => {
    const bytes = new Uint8Array([1]);
    expect(toBytes(bytes)).toBe(bytes);
  });
});
