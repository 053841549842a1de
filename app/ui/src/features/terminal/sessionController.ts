import type { TerminalClient } from '../../bridge/terminal';
import type {
  AttachReply,
  Block,
  BlockEvent,
  SessionInfo,
  SpawnRequest,
  TerminalHandlers,
} from '../../bridge/types';
import { errorText } from '../../lib/errors';
import type { PaneLaunch } from '../workspace';
import { OutputSkip } from './outputSkip';

// Binds one pane's terminal to one core session. Every spawn or attach starts a new generation;
// answers and channel messages of an older generation are dropped, and a spawn that answers too
// late has its session closed at once, so a quick restart or an unmount never leaves a shell
// running behind the pane.

export type SessionStatus =
  | { kind: 'starting' }
  | { kind: 'running'; info: SessionInfo }
  | { kind: 'exited'; info: SessionInfo; code: number | null }
  | { kind: 'failed'; reason: string };

interface Disposable {
  dispose(): void;
}

/** The part of the terminal widget the controller drives. */
export interface ControlledTerminal {
  readonly cols: number;
  readonly rows: number;
  readonly options: { readonly scrollback?: number };
  /** `parsed` runs once the terminal has parsed the data. */
  write(data: string | Uint8Array, parsed?: () => void): void;
  onData(listener: (data: string) => void): Disposable;
  onResize(listener: () => void): Disposable;
}

export interface ControllerEvents {
  onStatus(status: SessionStatus): void;
  onBlock(event: BlockEvent): void;
  /** Called when a session starts running, before any later output of it is handled. */
  onSession(id: string): void;
  /** A re-attach's replay is about to be written. */
  onReplayStart?(): void;
  /** The replay has been parsed; the session's stored blocks behind it, in seq order. */
  onReplayed?(stored: Block[]): void;
  /** Keys and text on their way to the running session. */
  onInput?(data: string): void;
}

/**
 * A re-attach in progress: its replay is written first, then the blocks the core stored for it
 * (in the reply) are matched to the replayed ones. Reply and channel messages reach the page on
 * different paths, so that waits for both; block events wait too, as they use the stored seqs.
 */
interface Replay {
  started: boolean;
  parsed: boolean;
  stored: Block[] | null;
  held: BlockEvent[] | null;
}

export const resizeDebounceMs = 16;
/**
 * While output streams, parsed output is acknowledged to the core in pieces of this size, or
 * after this much parsing time, whichever comes first: the core keeps only a couple of frames of
 * parsing owed, so a slow page must free the shell often. Once the terminal has parsed everything
 * written to it, the rest is acknowledged at once, so nothing stays owed at rest.
 */
export const ackBytes = 65_536;
/** The largest output message the core sends: a batch of 256 KiB and the last read into it. */
export const messageBytes = 262_144 + 65_536;
export const ackMs = 8;
export const redrawDelayMs = 150;
/**
 * While another pane of the page has output to parse, or any pane, this one too, was typed into
 * within `sharedTypingMs`, output goes to the terminal in writes of at most this size. The
 * terminal gives the page back after a time slice, but looks at the clock only between writes: a
 * 256 KiB message parsed whole holds every pane, and a key's echo and its frame, for as long as it
 * takes. A pane nobody types into keeps whole messages: more slices mean more frames drawn for
 * the same output.
 */
export const writeSliceBytes = 32_768;
export const sharedTypingMs = 1000;
/**
 * A batch of output at least this large floods the terminal: what comes while it is parsed is
 * gathered for the skip (see `gathers`).
 */
export const floodBytes = 65_536;
/**
 * How long output of a flood is gathered at most, and up to how many bytes (the most the core
 * lets a page owe); a gather ends sooner when no output has come for `gatherQuietMs` (the core
 * waits for the page, or the program has paused).
 */
export const gatherMs = 20;
export const gatherQuietMs = 4;
export const gatherBytes = 8_388_608;

/** The page's live controllers, which share its one thread. */
const live = new Set<SessionController>();

/**
 * How fast a terminal parses, from the writes it parsed back to back: the time from one write's
 * end to the next, when the next was already waiting, is all spent on it (its parse, the frames
 * and the other panes' slices between), so it is the terminal's pace while output streams. A
 * write that found the terminal idle says how soon it began, not how fast it went, and is left
 * out. Older figures fade with a half-life of `paceHalfLifeMs` of such time.
 */
export const paceHalfLifeMs = 250;
/** The pace is reported once this much parsing has been timed. */
export const paceMinMs = 16;

export class ParsePace {
  private bytes = 0;
  private ms = 0;
  private timed = 0;

  add(bytes: number, ms: number): void {
    const spent = Math.max(0, ms);
    const kept = 0.5 ** (spent / paceHalfLifeMs);
    this.bytes = this.bytes * kept + bytes;
    this.ms = this.ms * kept + spent;
    this.timed += spent;
  }

  /** Bytes per second, or undefined until enough has been timed. */
  rate(): number | undefined {
    return this.timed >= paceMinMs && this.ms > 0 ? (this.bytes / this.ms) * 1000 : undefined;
  }
}

export class SessionController {
  status: SessionStatus = { kind: 'starting' };
  private generation = 0;
  private disposed = false;
  private cwdOverride: string | undefined;
  private session: SessionInfo | null = null;
  /** An exit that arrived while the current generation's spawn or attach was pending. */
  private pendingExit: { code: number | null } | null = null;
  private pending = false;
  private resizeTimer: ReturnType<typeof setTimeout> | null = null;
  /** The session this generation's parsed output is acknowledged to, once known. */
  private ackId: string | null = null;
  private parsedUnacked = 0;
  /** Parsing time that went into `parsedUnacked`, as far as it was timed. */
  private parsedMs = 0;
  /** This generation's writes to the terminal not yet parsed. */
  private unparsed = 0;
  /**
   * Live output that came while the terminal was still parsing: it waits here rather than in the
   * terminal, so that what the terminal could never show of it is skipped before it is written.
   */
  private held: Uint8Array[] = [];
  /** Writes waiting for the terminal while another pane is typed into (see `write`). */
  private turns: { data: string | Uint8Array; parsed?: () => void }[] = [];
  /** A write of `turns` is in the terminal, not yet parsed. */
  private inTurn = false;
  /** The bytes and line feeds in `held`. */
  private heldBytes = 0;
  private heldLineFeeds = 0;
  /** The batch written last was as large as a flood's. */
  private flooded = false;
  private gatherTimer: ReturnType<typeof setTimeout> | null = null;
  private gatherStart = 0;
  /** Follows everything written to the terminal, and plans what of the held output to skip. */
  private skip = new OutputSkip();
  /** Line feeds the terminal never parsed because the skip left them out, since it was made. */
  skippedLineFeeds = 0;
  /**
   * A batch of this flood left out what could never be seen: told to the core, which then lets
   * the page owe more, as the skip needs more lines at once than the terminal keeps. Until the
   * output pauses, as a gather cut short by its time skips nothing and the next would again.
   */
  private skipping = false;
  private lastParsedAt = 0;
  private pace = new ParsePace();
  /**
   * Whether acknowledgements carry the measured pace, which lets the core shrink the window while
   * keys come during a stream, so their echo waits behind a frame or two of output.
   */
  reportPace = true;
  private subscriptions: Disposable[];
  /** Writes of replayed output not yet parsed: what the terminal answers to them is dropped. */
  private replaying = 0;
  /** When a key was last typed into this pane. */
  private keyAt = -Infinity;
  /** The session the events were last told about, so a re-attach announces it only once. */
  private announced: string | null = null;

  constructor(
    private term: ControlledTerminal,
    private api: TerminalClient,
    private launch: PaneLaunch,
    private events: ControllerEvents,
    private clock: () => number = () => performance.now(),
  ) {
    live.add(this);
    this.subscriptions = [
      term.onData((data) => {
        // Queries in old output were answered when they were live; answering them again would
        // type the answers into the shell.
        if (this.replaying > 0) return;
        this.keyAt = this.clock();
        const id = this.runningId();
        if (!id) return;
        this.events.onInput?.(data);
        this.api.write(id, data).catch(() => {});
      }),
      term.onResize(() => {
        if (this.resizeTimer) clearTimeout(this.resizeTimer);
        this.resizeTimer = setTimeout(() => {
          this.resizeTimer = null;
          const id = this.runningId();
          if (id) this.api.resize(id, this.term.cols, this.term.rows).catch(() => {});
        }, resizeDebounceMs);
      }),
    ];
  }

  private runningId(): string | null {
    return this.status.kind === 'running' ? this.status.info.id : null;
  }

  private setStatus(status: SessionStatus) {
    this.status = status;
    if (status.kind === 'running') this.announce(status.info.id);
    this.events.onStatus(status);
  }

  private announce(id: string) {
    if (this.announced === id) return;
    this.announced = id;
    this.events.onSession(id);
  }

  private current(gen: number) {
    return !this.disposed && gen === this.generation;
  }

  /** Whether another pane has output to parse, or a key was typed into any pane lately. */
  private shared(): boolean {
    const now = this.clock();
    for (const c of live) {
      if (now - c.keyAt < sharedTypingMs || (c !== this && c.unparsed > 0)) return true;
    }
    return false;
  }

  /** Whether a key was typed into another pane lately: its echo then goes before this output. */
  private keysFirst(): boolean {
    const now = this.clock();
    for (const c of live) if (c !== this && now - c.keyAt < sharedTypingMs) return true;
    return false;
  }

  /** Writes output, in slices when the page is shared; `parsed` runs once all is parsed. */
  private writeSliced(data: string | Uint8Array, parsed?: () => void): void {
    let at = 0;
    if (this.shared()) {
      for (; data.length - at > writeSliceBytes; at += writeSliceBytes) {
        this.write(
          typeof data === 'string'
            ? data.slice(at, at + writeSliceBytes)
            : data.subarray(at, at + writeSliceBytes),
        );
      }
    }
    this.write(
      at === 0 ? data : typeof data === 'string' ? data.slice(at) : data.subarray(at),
      parsed,
    );
  }

  /**
   * Writes to the terminal in order. While another pane is typed into, one write at a time: the
   * terminal parses everything it was given until its time slice is spent, so four streams held
   * the page for four slices between a key and its echo. Given one write at a time, each stream
   * takes a write's parse per turn of the page, and the next goes in once that is parsed.
   */
  private write(data: string | Uint8Array, parsed?: () => void): void {
    if (this.turns.length === 0 && !this.inTurn && !this.keysFirst()) {
      this.term.write(data, parsed);
      return;
    }
    this.turns.push({ data, parsed });
    if (!this.inTurn) this.takeTurn();
  }

  private takeTurn() {
    if (this.disposed) return;
    if (!this.keysFirst()) {
      for (const t of this.turns.splice(0)) this.term.write(t.data, t.parsed);
      return;
    }
    const turn = this.turns.shift();
    if (!turn) return;
    this.inTurn = true;
    this.term.write(turn.data, () => {
      turn.parsed?.();
      // The next goes in once the terminal's slice has ended, so it waits for the page's turn.
      queueMicrotask(() => {
        this.inTurn = false;
        this.takeTurn();
      });
    });
  }

  /** Writes output that is not live (a re-attach's replay, restored scrollback). */
  writeReplayed(data: string | Uint8Array, parsed?: () => void): void {
    this.replaying += 1;
    const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
    for (const piece of this.planned([bytes]).pieces) this.writeSliced(piece);
    // Written after the replayed data, so it runs once that has been parsed.
    this.write('', () => {
      this.replaying -= 1;
      parsed?.();
    });
  }

  /** Once the replay is parsed and the stored blocks are known, the replayed blocks take them. */
  private settleReplay(gen: number, replay: Replay) {
    if (!replay.parsed || replay.stored === null || replay.held === null) return;
    const held = replay.held;
    replay.held = null;
    if (!this.current(gen)) return;
    this.events.onReplayed?.(replay.stored);
    for (const event of held) this.events.onBlock(event);
  }

  private handlers(gen: number, replay: Replay | null = null): TerminalHandlers {
    return {
      onData: (bytes) => {
        if (!this.current(gen)) return;
        // An attach's first output message is the replay of the session's kept output.
        if (!replay || replay.started) {
          this.hold(bytes);
          // Output after a pause goes at once; output of a flood being gathered may wait on.
          if (this.unparsed > 0) return;
          if (this.gatherTimer === null) this.writeHeld(gen, false);
          else this.writeHeldOrGather(gen, false);
          return;
        }
        replay.started = true;
        this.unparsed += 1;
        this.events.onReplayStart?.();
        this.writeReplayed(bytes, () => {
          this.parsed(gen, bytes.length, false, 0);
          replay.parsed = true;
          this.settleReplay(gen, replay);
        });
      },
      onBlock: (event) => {
        if (!this.current(gen)) return;
        if (replay?.held) replay.held.push(event);
        else this.events.onBlock(event);
      },
      onExit: (code) => {
        if (!this.current(gen)) return;
        if (this.pending) this.pendingExit = { code };
        else if (this.status.kind === 'running') {
          this.setStatus({ kind: 'exited', info: this.status.info, code });
        }
      },
    };
  }

  /** The skip's plan for output about to be written to this terminal. */
  private planned(chunks: Uint8Array[]) {
    const plan = this.skip.plan(chunks, this.term.rows, this.term.options.scrollback ?? 0);
    this.skippedLineFeeds += plan.skippedLineFeeds;
    return plan;
  }

  private hold(bytes: Uint8Array) {
    this.held.push(bytes);
    this.heldBytes += bytes.length;
    for (let at = bytes.indexOf(0x0a); at !== -1; at = bytes.indexOf(0x0a, at + 1)) {
      this.heldLineFeeds += 1;
    }
  }

  /**
   * Whether held output waits for more. The skip leaves out only what lies beyond the terminal's
   * rows and scrollback; a flood written in batches of what came while the one before was parsed
   * stays near that size, so almost all of it was parsed. Gathered into batches of four times
   * that many lines, three quarters of it are skipped. Only while nobody types into the pane.
   */
  private gathers(): boolean {
    const lines = 4 * (this.term.rows + (this.term.options.scrollback ?? 0));
    return (
      this.flooded &&
      this.clock() - this.keyAt >= sharedTypingMs &&
      this.heldLineFeeds < lines &&
      this.heldBytes < gatherBytes
    );
  }

  private writeHeldOrGather(gen: number, queued: boolean) {
    if (!this.gathers()) {
      this.writeHeld(gen, queued);
      return;
    }
    const now = this.clock();
    if (this.gatherTimer === null) this.gatherStart = now;
    else clearTimeout(this.gatherTimer);
    const left = this.gatherStart + gatherMs - now;
    if (left <= 0) {
      this.writeHeld(gen, false);
      return;
    }
    this.gatherTimer = setTimeout(
      () => {
        this.gatherTimer = null;
        if (this.current(gen) && this.unparsed === 0 && this.held.length > 0) {
          this.writeHeld(gen, false);
        }
      },
      Math.min(gatherQuietMs, left),
    );
  }

  /** The held output, which no longer waits for more. */
  private takeHeld(): Uint8Array[] {
    this.endGather();
    const chunks = this.held;
    this.held = [];
    this.heldBytes = 0;
    this.heldLineFeeds = 0;
    return chunks;
  }

  private endGather() {
    if (this.gatherTimer !== null) clearTimeout(this.gatherTimer);
    this.gatherTimer = null;
  }

  /**
   * Writes the held output, less what the terminal could never show; that part is acknowledged
   * at once. `queued`: the terminal has just finished the write before, so the time to this
   * write's end is all its own.
   */
  private writeHeld(gen: number, queued: boolean) {
    this.flooded = this.heldBytes >= floodBytes;
    const chunks = this.takeHeld();
    const { pieces, carries, skipped } = this.planned(chunks);
    this.skipping = skipped > 0 || (this.skipping && this.flooded);
    if (skipped > 0) {
      this.parsedUnacked += skipped;
      this.acknowledge(true);
    }
    // In writes no larger than the core's largest message, each acknowledged once parsed, so the
    // core hears of the terminal's progress as often as when every message was a write of its own.
    const writes: { data: Uint8Array; carries: number }[] = [];
    pieces.forEach((piece, i) => {
      if (carries[i] === 0) writes.push({ data: piece, carries: 0 });
      else {
        for (let at = 0; at < piece.length; at += messageBytes) {
          const data = piece.subarray(at, at + messageBytes);
          writes.push({ data, carries: data.length });
        }
      }
    });
    this.unparsed += writes.length;
    writes.forEach(({ data, carries: bytes }, i) => {
      const last = i === writes.length - 1;
      this.writeSliced(data, () => this.parsed(gen, bytes, queued || i > 0, last ? skipped : 0));
    });
  }

  /**
   * The core paces the shell by what the terminal has parsed, not by what reached the page, and
   * sizes what it lets the page owe by how fast the terminal parses; skipped output counts as
   * parsed in that pace, as it costs the terminal nothing.
   */
  private parsed(gen: number, count: number, queued: boolean, skipped: number) {
    if (!this.current(gen)) return;
    const now = this.clock();
    this.unparsed -= 1;
    if (queued) {
      this.pace.add(count + skipped, now - this.lastParsedAt);
      this.parsedMs += now - this.lastParsedAt;
    }
    this.lastParsedAt = now;
    this.parsedUnacked += count;
    // What came meanwhile goes next, so the terminal parses it back to back.
    if (this.held.length > 0 && this.unparsed === 0) this.writeHeldOrGather(gen, true);
    this.acknowledge();
  }

  private acknowledge(now = false) {
    if (this.ackId === null || this.parsedUnacked === 0) return;
    const streaming = this.unparsed > 0;
    if (!now && streaming && this.parsedUnacked < ackBytes && this.parsedMs < ackMs) return;
    // Cleared before the call: a client that answers at once with more output must not see
    // these bytes still owed.
    const count = this.parsedUnacked;
    this.parsedUnacked = 0;
    this.parsedMs = 0;
    this.api.acknowledge(
      this.ackId,
      count,
      this.reportPace ? this.pace.rate() : undefined,
      this.reportPace && this.skipping,
    );
  }

  /** Output of a generation that is ending goes to the terminal as it is, owed to no one. */
  private flushHeld() {
    this.flooded = false;
    const chunks = this.takeHeld();
    if (chunks.length > 0) for (const piece of this.planned(chunks).pieces) this.write(piece);
  }

  private begin(): number {
    this.flushHeld();
    this.pending = true;
    this.pendingExit = null;
    this.ackId = null;
    this.parsedUnacked = 0;
    this.parsedMs = 0;
    this.unparsed = 0;
    this.skipping = false;
    this.pace = new ParsePace();
    return ++this.generation;
  }

  /** Writes to the running session (the launch input); errors are ignored. */
  send(data: string): void {
    const id = this.runningId();
    if (!id) return;
    this.events.onInput?.(data);
    this.api.write(id, data).catch(() => {});
  }

  async start(cwd?: string): Promise<void> {
    if (cwd !== undefined) this.cwdOverride = cwd;
    const gen = this.begin();
    this.setStatus({ kind: 'starting' });
    const request: SpawnRequest = { ...this.launch, cols: this.term.cols, rows: this.term.rows };
    delete (request as PaneLaunch).input;
    const folder = this.cwdOverride ?? this.launch.cwd;
    if (folder !== undefined) request.cwd = folder;
    let info: SessionInfo;
    try {
      info = await this.api.spawn(request, this.handlers(gen));
    } catch (error) {
      if (this.current(gen)) {
        this.pending = false;
        this.setStatus({ kind: 'failed', reason: errorText(error) });
      }
      return;
    }
    if (!this.current(gen)) {
      this.api.close(info.id).catch(() => {});
      return;
    }
    this.finish(info, null);
  }

  /** Re-attaches to a live session; answers whether it worked. */
  async attach(id: string): Promise<boolean> {
    const gen = this.begin();
    this.ackId = id;
    // The replayed blocks belong to this session from the first mark on.
    this.announce(id);
    const replay: Replay = { started: false, parsed: false, stored: null, held: [] };
    let reply: AttachReply;
    try {
      reply = await this.api.attach(id, this.term.cols, this.term.rows, this.handlers(gen, replay));
    } catch {
      if (this.current(gen)) this.pending = false;
      return false;
    }
    if (!this.current(gen)) return false;
    const info = reply.session;
    this.finish(info, reply.exited ? { code: reply.code } : null);
    replay.stored = reply.blocks ?? [];
    this.settleReplay(gen, replay);
    if (this.status.kind === 'running') {
      // Full-screen programs redraw only on a size change; nudge one so the replay is complete.
      const { cols, rows } = this.term;
      this.api.resize(info.id, cols, Math.max(1, rows - 1)).catch(() => {});
      setTimeout(() => {
        if (this.current(gen) && this.status.kind === 'running') {
          this.api.resize(info.id, this.term.cols, this.term.rows).catch(() => {});
        }
      }, redrawDelayMs);
    }
    return true;
  }

  private finish(info: SessionInfo, replyExit: { code: number | null } | null) {
    this.pending = false;
    this.session = info;
    // Output parsed before the spawn answered is owed to this session too.
    this.ackId = info.id;
    this.acknowledge();
    this.setStatus({ kind: 'running', info });
    const exit = this.pendingExit ?? replyExit;
    this.pendingExit = null;
    if (exit) this.setStatus({ kind: 'exited', info, code: exit.code });
  }

  async restart(): Promise<void> {
    this.closeSession();
    this.flushHeld();
    this.write('\r\n');
    await this.start();
  }

  private closeSession() {
    const s = this.session;
    this.session = null;
    if (s) this.api.close(s.id).catch(() => {});
  }

  dispose(): void {
    this.disposed = true;
    live.delete(this);
    if (this.resizeTimer) clearTimeout(this.resizeTimer);
    this.endGather();
    for (const d of this.subscriptions) d.dispose();
    this.subscriptions = [];
    this.closeSession();
  }
}
