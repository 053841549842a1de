import { describe, expect, test } from 'vitest';
import {
  createPreviewShell,
  escapeCommandLine,
  promptSequence,
} from '../../../src/bridge/previewShell';
import type { BlockEvent } from '../../../src/bridge/types';

function session() {
  const shell = createPreviewShell({ banner: 'banner' });
  const decoder = new TextDecoder();
  const got = { text: '', events: [] as BlockEvent[], exits: [] as (number | null)[] };
  const handlers = {
    onData: (b: Uint8Array) => (got.text += decoder.decode(b)),
    onExit: (c: number | null) => got.exits.push(c),
    onBlock: (e: BlockEvent) => got.events.push(e),
  };
  return { shell, got, handlers };
}

describe('PreviewShell', () => {
  test('a spawn prints the banner and the prompt, then runs echo as a block', async () => {
    const { shell, got, handlers } = session();
    const info = await shell.spawn({ cols: 80, rows: 24 }, handlers);
    expect(info).toEqual({
      id: 'preview-1',
      shell: 'preview',
      shellId: 'preview',
      cwd: '~',
      pid: null,
      shellIntegration: true,
    });
    await Promise.resolve();
    expect(got.text).toBe(`banner\r\n${promptSequence}`);
    expect(got.events).toEqual([{ kind: 'cwd', path: '/home/preview' }]);

    got.text = '';
    await shell.write(info.id, 'echo hx\x7fi\r');
    expect(got.text).toBe(
      'echo hx\b \bi\r\n\x1b]633;E;echo hi\x07\x1b]133;C\x07hi\r\n\x1b]133;D;0\x07' +
        promptSequence,
    );
    const [, started, finished] = got.events as Extract<BlockEvent, { block: unknown }>[];
    expect(started).toMatchObject({ kind: 'started', seq: 1, block: { state: 'running' } });
    expect(finished).toMatchObject({
      kind: 'finished',
      seq: 1,
      block: { id: 'preview-block-1', command: 'echo hi', exitCode: 0, outputBytes: 4 },
    });
    expect(await shell.blockOutputText('preview-block-1')).toEqual({
      head: 'hi\n',
      tail: '',
      omittedBytes: 0,
    });
  });

  test('unknown commands exit 127; exit ends the session and later writes are refused', async () => {
    const { shell, got, handlers } = session();
    const { id } = await shell.spawn({ cols: 80, rows: 24 }, handlers);
    await shell.write(id, 'ls\r');
    expect(got.text).toContain('preview: ls: not available without a shell\r\n');
    expect(got.events.at(-1)).toMatchObject({ kind: 'finished', block: { exitCode: 127 } });
    await shell.write(id, 'exit\recho lost\r');
    expect(got.exits).toEqual([0]);
    expect(got.text).not.toContain('lost');
    await expect(shell.write(id, 'x')).rejects.toEqual({
      code: 'session-ended',
      message: `session ${id} has ended`,
    });
    await expect(shell.attach(id, 80, 24, handlers)).rejects.toEqual({
      code: 'session-not-found',
      message: `no session ${id}`,
    });
  });

  test('blocks, history, documents and completion answer with fixed shapes', async () => {
    const { shell, handlers } = session();
    const { id } = await shell.spawn({ cols: 80, rows: 24, cwd: '/tmp' }, handlers);
    await shell.write(id, 'true\rfalse\rtrue\r');
    expect((await shell.historyRecent(null, 10)).map((h) => h.command)).toEqual(['true', 'false']);
    expect(await shell.blockLabel('preview-block-1', '  build  ')).toBe('build');
    expect(await shell.blockLabel('preview-block-1', '   ')).toBeNull();
    await expect(shell.blockLabel('preview-block-1', 'x'.repeat(81))).rejects.toEqual({
      code: 'invalid-input',
      message: 'label too long',
    });
    await expect(shell.blockBookmark('nope', true)).rejects.toEqual({
      code: 'not-found',
      message: 'block nope',
    });
    expect(await shell.docRead('/a/Notes.MD', false)).toMatchObject({
      name: 'Notes.MD',
      kind: 'markdown',
      extension: 'md',
    });
    expect((await shell.docRead('/a/b', false)).extension).toBe('');
    expect(await shell.docIsDir('/home/preview/projects/')).toBe(true);
    expect(await shell.docIsDir('/home/preview/notes.txt')).toBe(false);
    expect(await shell.completePaths('/', 'D', true)).toEqual([
      { text: 'Documents/', isDir: true },
      { text: 'Downloads/', isDir: true },
    ]);
    expect(await shell.completePaths('/', 'a/', false)).toEqual([]);
  });

  test.each([
    ['plain', 'plain'],
    ['a;b', 'a\\x3bb'],
    ['back\\slash', 'back\\\\slash'],
    ['tab\there', 'tab\\x09here'],
  ])('escapes %j for the command-line mark', (line, escaped) => {
    expect(escapeCommandLine(line)).toBe(escaped);
  });
});
