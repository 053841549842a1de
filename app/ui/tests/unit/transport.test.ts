import { describe, expect, test } from 'vitest';
import { createCoreApi } from '../../src/bridge/core';
import { createTerminalApi, toBytes } from '../../src/bridge/terminal';
import { bytesToBase64, createNativeTransport } from '../../src/bridge/transport';

type Reply = (message: { cmd: string; args?: unknown; body?: string }) => unknown;

function fakeWebkit(reply: Reply) {
  const sent: { cmd: string; args?: unknown; body?: string }[] = [];
  const handler = {
    postMessage: async (message: unknown) => {
      const m = message as { cmd: string; args?: unknown; body?: string };
      sent.push(m);
      return reply(m);
    },
  };
  return { handler, sent };
}

describe('native transport', () => {
  test('sends {cmd, args} and opens the envelope, as object or JSON text', async () => {
    const { handler, sent } = fakeWebkit((m) =>
      m.cmd === 'app_info'
        ? JSON.stringify({ ok: true, value: { schemaVersion: 7 } })
        : { ok: true, value: null },
    );
    const core = createCoreApi(createNativeTransport(handler));
    expect(await core.appInfo()).toEqual({ schemaVersion: 7 });
    await core.settingsSet('terminal.fontSize', 14);
    await core.restartConfirm(true);
    expect(sent).toEqual([
      { cmd: 'app_info', args: {} },
      { cmd: 'settings_set', args: { key: 'terminal.fontSize', value: 14 } },
      { cmd: 'restart_confirm', args: { asked: true } },
    ]);
  });

  test('rejects with the command error unchanged, and with plain call failures', async () => {
    const error = { code: 'invalid-input', message: 'ui.* actions only' };
    const replies: unknown[] = [
      { ok: false, error },
      { ok: false, error: 'Command nope not found' },
      'not json',
      42,
    ];
    const { handler } = fakeWebkit(() => replies.shift());
    const t = createNativeTransport(handler);
    await expect(t.invoke('audit_record')).rejects.toBe(error);
    await expect(t.invoke('nope')).rejects.toBe('Command nope not found');
    await expect(t.invoke('x')).rejects.toMatchObject({ code: 'bridge' });
    await expect(t.invoke('x')).rejects.toMatchObject({ code: 'bridge' });
  });

  test('raw bodies and byte replies travel as base64', async () => {
    const { handler, sent } = fakeWebkit((m) =>
      m.cmd === 'doc_image'
        ? { ok: true, bytes: bytesToBase64(new Uint8Array([137, 80, 78, 71])) }
        : { ok: true, value: '/tmp/a.png' },
    );
    const terminals = createTerminalApi(createNativeTransport(handler));
    expect(await terminals.saveAttachment(new Uint8Array([0, 255, 10]))).toBe('/tmp/a.png');
    expect(sent[0]).toEqual({ cmd: 'save_attachment', body: 'AP8K' });
    expect([...(await terminals.docImage('/x.png'))]).toEqual([137, 80, 78, 71]);
  });

  test('spawn passes three channels; deliveries reach the handlers in order', async () => {
    const { handler, sent } = fakeWebkit(() => ({ ok: true, value: { id: 's1' } }));
    const page = {} as Window;
    const terminals = createTerminalApi(createNativeTransport(handler, page));
    const got: unknown[] = [];
    await terminals.spawn(
      { cols: 80, rows: 24 },
      {
        onData: (b) => got.push(['data', [...b]]),
        onExit: (c) => got.push(['exit', c]),
        onBlock: (e) => got.push(['block', e.kind]),
      },
    );
    const args = sent[0].args as Record<string, { $channel: number }>;
    expect(Object.keys(args)).toEqual(['request', 'onData', 'onExit', 'onBlock']);
    const bridge = page.__quorvane!;
    bridge.deliverBytes(args.onData.$channel, 'aGk=');
    bridge.deliver(args.onData.$channel, [1, 2]);
    bridge.deliver(args.onBlock.$channel, { kind: 'cwd', path: '/' });
    bridge.deliverBytes(args.onData.$channel, '%%%');
    bridge.deliver(args.onExit.$channel, { code: 3 });
    bridge.deliver(999, 'dropped');
    expect(got).toEqual([
      ['data', [104, 105]],
      ['data', [1, 2]],
      ['block', 'cwd'],
      ['data', []],
      ['exit', 3],
    ]);
  });

  test('events reach their listeners until they unlisten', async () => {
    const page = {} as Window;
    const t = createNativeTransport(fakeWebkit(() => null).handler, page);
    const got: unknown[] = [];
    const off = await t.listen('quorvane://update-status', (e) => got.push(e.payload));
    page.__quorvane!.emit('quorvane://update-status', { state: 'idle' });
    page.__quorvane!.emit('quorvane://quit-requested', null);
    off();
    page.__quorvane!.emit('quorvane://update-status', { state: 'checking' });
    expect(got).toEqual([{ state: 'idle' }]);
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
