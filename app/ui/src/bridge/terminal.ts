import type { Transport } from './transport';
import type {
  AttachReply,
  BlockEvent,
  BlockOutput,
  ClientMode,
  Doc,
  DocStat,
  ExitPayload,
  HistoryEntry,
  Json,
  PathCompletion,
  SessionInfo,
  ShellList,
  SpawnRequest,
  TerminalHandlers,
} from './types';

/** The core's terminal sessions: start, attach, write, resize, close. */
export interface SessionClient {
  readonly mode: ClientMode;
  shells(): Promise<ShellList>;
  spawn(request: SpawnRequest, handlers: TerminalHandlers): Promise<SessionInfo>;
  begin(): Promise<number>;
  attach(id: string, cols: number, rows: number, handlers: TerminalHandlers): Promise<AttachReply>;
  reap(): Promise<number>;
  write(id: string, data: string): Promise<null>;
  /**
   * The terminal has parsed `count` more bytes of the session's output, parses about `rate`
   * bytes per second when it has measured that, and is `skipping` what it could never show
   * (see Transport).
   */
  acknowledge(id: string, count: number, rate?: number, skipping?: boolean): void;
  atPrompt(id: string): Promise<boolean | null>;
  resize(id: string, cols: number, rows: number): Promise<null>;
  close(id: string): Promise<null>;
}

/** The stored command blocks of a session. */
export interface BlockClient {
  blockOutputText(id: string): Promise<BlockOutput>;
  blockBookmark(id: string, on: boolean): Promise<null>;
  blockLabel(id: string, label: string): Promise<string | null>;
  blockRerun(sessionId: string, id: string): Promise<null>;
}

/** Earlier commands, and the folder's branch the composer shows. */
export interface HistoryClient {
  historyRecent(cwd: string | null, limit: number): Promise<HistoryEntry[]>;
  shellHistory(limit: number): Promise<string[]>;
  gitBranch(path: string): Promise<string | null>;
}

/** Files attached to a command. */
export interface AttachmentClient {
  saveAttachment(bytes: Uint8Array): Promise<string>;
  pickAttachments(): Promise<string[]>;
  openAttachmentsFolder(): Promise<null>;
}

/** The documents the viewer reads. */
export interface DocumentClient {
  docRead(path: string, reload: boolean): Promise<Doc>;
  docImage(path: string): Promise<Uint8Array>;
  docStat(path: string): Promise<DocStat>;
  docIsDir(path: string): Promise<boolean>;
  /** Opens the chooser in `folder` when that is a folder. */
  docPick(folder: string | null): Promise<string | null>;
}

/** Completion's questions to the core: paths and the specs' generators. */
export interface CompletionClient {
  completePaths(cwd: string, partial: string, dirsOnly: boolean): Promise<PathCompletion[]>;
  completeGenerator(cwd: string, generator: Json, timeoutMs: number): Promise<Json>;
}

/** The terminal command family as the core serves it, one client over one transport. */
export interface TerminalClient
  extends
    SessionClient,
    BlockClient,
    HistoryClient,
    AttachmentClient,
    DocumentClient,
    CompletionClient {}

/**
 * Output as bytes whatever form the channel delivered it in: a byte array as it is, a buffer or
 * typed view over the same memory, a plain array of numbers copied, anything else empty.
 */
export function toBytes(message: unknown): Uint8Array {
  if (message instanceof Uint8Array) return message;
  if (message instanceof ArrayBuffer) return new Uint8Array(message);
  if (ArrayBuffer.isView(message)) {
    return new Uint8Array(message.buffer, message.byteOffset, message.byteLength);
  }
  if (Array.isArray(message) && message.every((n) => typeof n === 'number')) {
    return Uint8Array.from(message as number[]);
  }
  return new Uint8Array(0);
}

function channels(t: Transport, handlers: TerminalHandlers) {
  return {
    onData: t.channel((m) => handlers.onData(toBytes(m))),
    onExit: t.channel<ExitPayload>((m) => handlers.onExit(m?.code ?? null)),
    onBlock: t.channel<BlockEvent>((m) => handlers.onBlock?.(m)),
  };
}

export function createTerminalApi(t: Transport): TerminalClient {
  return {
    mode: 'native',
    shells: () => t.invoke('terminal_shells'),
    spawn: (request, handlers) => t.invoke('terminal_spawn', { request, ...channels(t, handlers) }),
    begin: () => t.invoke('terminal_begin'),
    attach: (id, cols, rows, handlers) =>
      t.invoke('terminal_attach', { id, cols, rows, ...channels(t, handlers) }),
    reap: () => t.invoke('terminal_reap'),
    write: (id, data) => t.invoke('terminal_write', { id, data }),
    acknowledge: (id, count, rate, skipping) => t.acknowledge(id, count, rate, skipping),
    atPrompt: (id) => t.invoke('terminal_at_prompt', { id }),
    resize: (id, cols, rows) => t.invoke('terminal_resize', { id, cols, rows }),
    close: (id) => t.invoke('terminal_close', { id }),
    blockOutputText: (id) => t.invoke('block_output_text', { id }),
    blockBookmark: (id, on) => t.invoke('block_bookmark', { id, on }),
    blockLabel: (id, label) => t.invoke('block_label', { id, label }),
    blockRerun: (sessionId, id) => t.invoke('block_rerun', { sessionId, id }),
    historyRecent: (cwd, limit) => t.invoke('history_recent', { cwd, limit }),
    shellHistory: (limit) => t.invoke('shell_history', { limit }),
    gitBranch: (path) => t.invoke('git_branch', { path }),
    saveAttachment: (bytes) => t.invokeRaw('save_attachment', bytes),
    pickAttachments: () => t.invoke('pick_attachments'),
    openAttachmentsFolder: () => t.invoke('open_attachments_folder'),
    docRead: (path, reload) => t.invoke('doc_read', { path, reload }),
    docImage: (path) => t.invoke<Uint8Array>('doc_image', { path }).then(toBytes),
    docStat: (path) => t.invoke('doc_stat', { path }),
    docIsDir: (path) => t.invoke('doc_is_dir', { path }),
    docPick: (folder) => t.invoke('doc_pick', { folder }),
    completePaths: (cwd, partial, dirsOnly) =>
      t.invoke('complete_paths', { cwd, partial, dirsOnly }),
    completeGenerator: (cwd, generator, timeoutMs) =>
      t.invoke('complete_generator', { cwd, generator, timeoutMs }),
  };
}
