import type { TerminalClient } from './terminal';
import type { Block, BlockEvent, Doc, TerminalHandlers } from './types';

// The terminal client's browser twin: one tiny fake shell per pane that prints the same
// shell-integration marks an integrated shell prints, so that the terminal view, its block mirror
// and the sidebar can be exercised in an ordinary browser.

export const previewPrompt = 'preview $ ';
export const previewCwd = '/home/preview';
const entries = ['Documents/', 'Downloads/', 'projects/', 'notes.txt', 'README.md'];
const shellCommands = ['git status', 'git log --oneline', 'npm run dev', 'ls -la'];

const ESC = '\x1b';
const BEL = '\x07';
const osc = (body: string) => `${ESC}]${body}${BEL}`;

/** OSC 7 with the folder, then the prompt between the prompt-start and command-start marks. */
export const promptSequence =
  osc(`7;file://preview${previewCwd}`) + osc('133;A') + previewPrompt + osc('133;B');

/** A command line as OSC 633 E carries it: "\" doubled, ";" and control characters as \xNN. */
export function escapeCommandLine(line: string): string {
  let out = '';
  for (const c of line) {
    if (c === '\\') out += '\\\\';
    else if (c === ';' || c.charCodeAt(0) < 32) {
      out += `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`;
    } else out += c;
  }
  return out;
}

interface Session {
  handlers: TerminalHandlers;
  line: string;
  ended: boolean;
  seq: number;
}

interface KeptBlock {
  command: string;
  output: string;
  bookmarked: boolean;
}

function evaluate(command: string): { output: string; code: number } {
  if (command === 'true') return { output: '', code: 0 };
  if (command === 'false') return { output: '', code: 1 };
  if (command === 'echo' || command.startsWith('echo ')) {
    return { output: `${command.slice(5)}\r\n`, code: 0 };
  }
  return { output: `preview: ${command}: not available without a shell\r\n`, code: 127 };
}

const lastSegment = (path: string) => {
  const parts = path.split('/').filter((p) => p !== '');
  return parts[parts.length - 1] ?? '';
};

const reject = (code: string, message: string) => Promise.reject({ code, message });

export interface PreviewShellOptions {
  /** The first line every preview session prints, in the locale the page started with. */
  banner: string;
  now?: () => Date;
}

export function createPreviewShell(options: PreviewShellOptions): TerminalClient {
  const now = options.now ?? (() => new Date());
  const encoder = new TextEncoder();
  const sessions = new Map<string, Session>();
  const blocks = new Map<string, KeptBlock>();
  let nextSession = 1;
  let nextBlock = 1;

  const out = (s: Session, text: string) => s.handlers.onData(encoder.encode(text));
  const event = (s: Session, e: BlockEvent) => s.handlers.onBlock?.(e);

  const run = (id: string, s: Session, command: string) => {
    s.seq += 1;
    const blockId = `preview-block-${nextBlock++}`;
    const block: Block = {
      id: blockId,
      sessionId: id,
      seq: s.seq,
      command,
      commandSource: 'shell',
      cwd: previewCwd,
      gitBranch: null,
      startedAt: now().toISOString(),
      finishedAt: null,
      exitCode: null,
      state: 'running',
      interactive: false,
      outputBytes: 0,
      bookmarked: false,
    };
    out(s, `\r\n${osc(`633;E;${escapeCommandLine(command)}`)}${osc('133;C')}`);
    event(s, { kind: 'started', seq: s.seq, block });
    const { output, code } = evaluate(command);
    out(s, `${output}${osc(`133;D;${code}`)}`);
    event(s, {
      kind: 'finished',
      seq: s.seq,
      block: {
        ...block,
        state: 'finished',
        exitCode: code,
        finishedAt: now().toISOString(),
        outputBytes: output.length,
      },
    });
    blocks.set(blockId, { command, output: output.replace(/\r\n/g, '\n'), bookmarked: false });
    out(s, promptSequence);
  };

  const block = (id: string): Promise<KeptBlock> => {
    const b = blocks.get(id);
    return b ? Promise.resolve(b) : reject('not-found', `block ${id}`);
  };

  const write = async (id: string, data: string): Promise<null> => {
    const s = sessions.get(id);
    if (!s || s.ended) return reject('session-ended', `session ${id} has ended`);
    for (const c of data) {
      if (c === '\r') {
        const line = s.line.trim();
        s.line = '';
        if (line === 'exit') {
          s.ended = true;
          out(s, '\r\n');
          s.handlers.onExit(0);
          return null;
        }
        if (line === '') out(s, `\r\n${promptSequence}`);
        else run(id, s, line);
      } else if (c === '\x7f') {
        if (s.line !== '') {
          s.line = [...s.line].slice(0, -1).join('');
          out(s, '\b \b');
        }
      } else if (c >= ' ') {
        s.line += c;
        out(s, c);
      }
    }
    return null;
  };

  const docRead = async (path: string): Promise<Doc> => {
    const name = lastSegment(path);
    const dot = name.lastIndexOf('.');
    const extension = dot >= 0 ? name.slice(dot + 1).toLowerCase() : '';
    const markdown = /\.(md|markdown)$/i.test(path);
    const text = markdown
      ? '# Preview document\n\nThe browser preview shows this stand-in instead of real files.\n'
      : 'Plain text from the browser preview.\n';
    return {
      path,
      name,
      kind: markdown ? 'markdown' : 'text',
      text,
      extension,
      stat: { size: text.length, modifiedMs: 1 },
    };
  };

  return {
    mode: 'preview',
    shells: async () => ({ defaultShell: 'preview', shells: [{ id: 'preview', path: 'preview' }] }),
    async spawn(request, handlers) {
      const id = `preview-${nextSession++}`;
      const s: Session = { handlers, line: '', ended: false, seq: 0 };
      sessions.set(id, s);
      queueMicrotask(() => {
        if (sessions.get(id) !== s) return;
        out(s, `${options.banner}\r\n${promptSequence}`);
        event(s, { kind: 'cwd', path: previewCwd });
      });
      return {
        id,
        shell: 'preview',
        shellId: 'preview',
        cwd: request.cwd || '~',
        pid: null,
        shellIntegration: true,
      };
    },
    begin: async () => 0,
    attach: (id) => reject('session-not-found', `no session ${id}`),
    reap: async () => 0,
    write,
    // The preview's output is written at once; there is no shell to pace.
    acknowledge: () => {},
    atPrompt: async () => null,
    resize: async () => null,
    async close(id) {
      sessions.delete(id);
      return null;
    },
    blockOutputText: (id) => block(id).then((b) => ({ head: b.output, tail: '', omittedBytes: 0 })),
    blockBookmark: (id, on) =>
      block(id).then((b) => {
        b.bookmarked = on;
        return null;
      }),
    blockLabel: (id, label) =>
      block(id).then((): Promise<string | null> | string | null => {
        const trimmed = label.trim();
        if ([...trimmed].length > 80) return reject('invalid-input', 'label too long');
        return trimmed === '' ? null : trimmed;
      }),
    blockRerun: (sessionId, id) => block(id).then((b) => write(sessionId, `${b.command}\r`)),
    async historyRecent(_cwd, limit) {
      const commands = new Set([...blocks.values()].reverse().map((b) => b.command));
      return [...commands]
        .slice(0, limit)
        .map((command) => ({ command, lastUsedAt: '', uses: 1, here: true }));
    },
    shellHistory: async (limit) => shellCommands.slice(0, limit),
    gitBranch: async () => null,
    saveAttachment: async (bytes) => `${previewCwd}/attachments/pasted-${bytes.length}.png`,
    pickAttachments: async () => [`${previewCwd}/Documents/notes.md`],
    openAttachmentsFolder: async () => null,
    docRead,
    docImage: async () => new Uint8Array(0),
    docStat: async () => ({ size: 1, modifiedMs: 1 }),
    docIsDir: async (path) => {
      const last = lastSegment(path);
      return last !== '' && !last.includes('.');
    },
    docPick: async () => `${previewCwd}/README.md`,
    async completePaths(_cwd, partial, dirsOnly) {
      if (partial.includes('/')) return [];
      return entries
        .filter((e) => e.startsWith(partial))
        .map((text) => ({ text, isDir: text.endsWith('/') }))
        .filter((e) => !dirsOnly || e.isDir);
    },
    completeGenerator: async () => [],
  };
}
