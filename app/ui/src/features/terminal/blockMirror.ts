import type { Block, BlockEvent } from '../../bridge/types';
import type { Mark } from './marks';

// The interface's copy of the core's block phase machine. It follows the marks as the terminal
// parses them, so every block knows the buffer lines where its prompt, output and end are, and
// takes ids, branches, labels and interactivity from the core's block events.

/** A line anchor that moves with the buffer; the terminal's markers have this shape. */
export interface LineMarker {
  readonly line: number;
  readonly isDisposed: boolean;
  dispose(): void;
}

/** What the mirror asks of the terminal when a mark arrives. */
export interface MirrorHost {
  /** A marker at the cursor's line, or null when the terminal cannot make one. */
  marker(): LineMarker | null;
  /** A marker at a buffer line, or null when the terminal cannot make one. */
  markerAt(line: number): LineMarker | null;
  cursorColumn(): number;
}

/**
 * An erase in display about to happen: the buffer lines it resets, the cursor's line, and the
 * line where the output of a running block whose start it erases goes on.
 */
export interface Erase {
  from: number;
  to: number;
  cursorLine: number;
  resume: number;
}

export type BlockState = 'running' | 'finished' | 'interrupted';
export type Phase = 'idle' | 'prompt' | 'input' | 'running';

export interface MirroredBlock {
  key: string;
  sessionKey: string;
  seq: number;
  blockId: string | null;
  command: string;
  cwd: string | null;
  gitBranch: string | null;
  state: BlockState;
  exitCode: number | null;
  interactive: boolean;
  bookmarked: boolean;
  label: string | null;
  startedAt: number;
  finishedAt: number | null;
  top: LineMarker | null;
  output: LineMarker | null;
  end: LineMarker | null;
  endInclusive: boolean;
  /** An erase reset every line of it: it stays in the list but is not drawn. */
  erased: boolean;
}

export const maxMirroredBlocks = 2000;

const parseTime = (text: string | null | undefined): number | null => {
  if (!text) return null;
  const ms = Date.parse(text);
  return Number.isNaN(ms) ? null : ms;
};

const controlSequence = new RegExp(String.raw`\x1b\[[0-9;]*[~A-Za-z]`, 'g');

const gone = (m: LineMarker | null) => !m || m.isDisposed || m.line < 0;

export class BlockMirror {
  blocks: MirroredBlock[] = [];
  phase: Phase = 'idle';
  seq = 0;
  sessionKey = 'none';
  cwd: string | null = null;
  /**
   * Prompts the shell has shown. One drawn again where it ends, with no block in between, is
   * the same prompt: readline redraws its prompt on a resize (only the last line of a prompt of
   * several) and fish on every repaint, while a line the shell refused ends on a later line.
   */
  prompts = 0;
  marksSeen = false;
  /**
   * A line sent to the shell at its prompt and not yet started: the shell is still reading it (a
   * heredoc's lines, a long paste). It counts as running; null once a block starts or a prompt
   * comes back.
   */
  reading: { command: string; since: number } | null = null;
  /** What was sent at the prompt since it was drawn, up to the last Enter. */
  private typed = '';
  private pendingPrompt: LineMarker | null = null;
  private pendingLine: string | null = null;
  /** Where the prompt shown ends, until a block starts or ends. */
  private promptEnd: LineMarker | null = null;
  private early = new Map<number, Block>();
  /** Where the blocks of a replay being parsed begin in the list. */
  private replayFrom: number | null = null;
  private listeners = new Set<() => void>();

  constructor(
    private host: MirrorHost,
    private now: () => number = Date.now,
  ) {}

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private changed() {
    for (const l of [...this.listeners]) l();
  }

  /** The last block while it runs. */
  get running(): MirroredBlock | null {
    const last = this.blocks[this.blocks.length - 1];
    return last?.state === 'running' ? last : null;
  }

  /** Input on its way to the shell. */
  noteInput(data: string): void {
    if (this.phase !== 'input') return;
    // The paste brackets and other control sequences are not part of the line.
    this.typed += data.replace(controlSequence, '');
    const enter = this.typed.lastIndexOf('\r');
    if (enter < 0) return;
    const command = this.typed.slice(0, enter).replace(/\r/g, '\n').trim();
    if (command === '' || this.reading) return;
    this.reading = { command: command.split('\n')[0], since: this.now() };
    this.changed();
  }

  apply(mark: Mark): void {
    this.marksSeen = true;
    if (mark.kind !== 'commandLine') {
      this.reading = null;
      this.typed = '';
    }
    switch (mark.kind) {
      case 'promptStart':
        this.close(null, this.host.marker());
        this.pendingPrompt?.dispose();
        this.pendingPrompt = this.host.marker();
        this.pendingLine = null;
        this.phase = 'prompt';
        break;
      case 'commandStart': {
        const at = this.host.marker();
        const again = !gone(this.promptEnd) && at !== null && at.line === this.promptEnd!.line;
        if (!again) this.prompts += 1;
        this.forgetPromptEnd();
        this.promptEnd = at;
        this.phase = 'input';
        break;
      }
      case 'commandLine':
        this.pendingLine = mark.command;
        return;
      case 'commandExecuted':
        if (this.phase !== 'running') this.startBlock();
        break;
      case 'commandFinished':
        this.forgetPromptEnd();
        this.close(mark.exitCode, this.host.marker());
        this.phase = 'idle';
        break;
    }
    this.changed();
  }

  private forgetPromptEnd() {
    this.promptEnd?.dispose();
    this.promptEnd = null;
  }

  private startBlock() {
    this.forgetPromptEnd();
    this.seq += 1;
    const block: MirroredBlock = {
      key: `${this.sessionKey}:${this.seq}`,
      sessionKey: this.sessionKey,
      seq: this.seq,
      blockId: null,
      command: this.pendingLine ?? '',
      cwd: this.cwd,
      gitBranch: null,
      state: 'running',
      exitCode: null,
      interactive: false,
      bookmarked: false,
      label: null,
      startedAt: this.now(),
      finishedAt: null,
      top: this.pendingPrompt,
      output: this.host.marker(),
      end: null,
      endInclusive: false,
      erased: false,
    };
    this.pendingPrompt = null;
    this.pendingLine = null;
    this.phase = 'running';
    this.blocks.push(block);
    const early = this.early.get(this.seq);
    if (early) {
      this.early.delete(this.seq);
      this.merge(block, early);
    }
    this.prune();
  }

  /** Ends the running block; null exit code means interrupted. Disposes an unused end marker. */
  private close(exitCode: number | null, end: LineMarker | null) {
    const block = this.running;
    if (this.phase !== 'running' || !block) {
      end?.dispose();
      return;
    }
    block.state = exitCode === null ? 'interrupted' : 'finished';
    block.exitCode = exitCode;
    // The core's end, when its event came first, is the stored one.
    block.finishedAt ??= this.now();
    block.end = end;
    block.endInclusive = this.host.cursorColumn() > 0;
  }

  /**
   * The terminal is about to erase lines of the screen. What was on them is gone, so blocks
   * keep only the rows that still hold their text: a block wholly inside is erased, one cut by
   * the erase keeps the part outside, and a running block whose start is erased goes on where
   * its output now appears.
   */
  erase(e: Erase): void {
    const inside = (line: number) => line >= e.from && line <= e.to;
    let changed = false;
    if (this.pendingPrompt && inside(this.pendingPrompt.line)) {
      this.pendingPrompt.dispose();
      this.pendingPrompt = null;
    }
    const last = this.running;
    for (const b of this.blocks) {
      if (b.erased) continue;
      const { top, bottom } = blockRange(b, e.cursorLine);
      if (bottom < e.from || top > e.to) continue;
      changed = true;
      if (b === last) {
        if (top < e.from) continue;
        replace(b, 'top', null);
        replace(b, 'output', this.host.markerAt(e.resume));
      } else if (top < e.from) {
        replace(b, 'end', this.host.markerAt(e.from - 1));
        b.endInclusive = true;
      } else if (bottom > e.to) {
        replace(b, 'top', null);
        replace(b, 'output', this.host.markerAt(e.to + 1));
      } else {
        b.erased = true;
      }
    }
    if (changed) this.changed();
  }

  /** A block event of the core's session. */
  coreEvent(event: BlockEvent): void {
    if (event.kind === 'cwd') {
      this.cwd = event.path;
      this.changed();
      return;
    }
    const block = this.blocks.find((b) => b.sessionKey === this.sessionKey && b.seq === event.seq);
    if (!block) {
      this.early.set(event.seq, event.block);
      return;
    }
    this.merge(block, event.block);
    this.changed();
  }

  private merge(block: MirroredBlock, core: Block) {
    block.blockId = core.id;
    if (block.command === '') block.command = core.command;
    if (core.cwd) block.cwd = core.cwd;
    block.gitBranch = core.gitBranch ?? null;
    block.bookmarked = core.bookmarked;
    block.label = core.label ?? null;
    block.interactive = block.interactive || core.interactive;
    block.startedAt = parseTime(core.startedAt) ?? block.startedAt;
    if (core.state !== 'running') {
      block.finishedAt = parseTime(core.finishedAt) ?? block.finishedAt;
      if (block.state === 'running') block.exitCode = core.exitCode;
    }
  }

  /** A re-attach's replay is about to be parsed: the blocks from here on are replayed ones. */
  beginReplay(): void {
    this.replayFrom = this.blocks.length;
  }

  /**
   * The replay has been parsed. Its blocks are the last ones the core stored for the session:
   * each takes the seq, id and times of the stored block it matches, so durations are the
   * stored ones and later core events find their blocks. Matching goes from the end, allowing a
   * block or two recorded on either side while the replay was made, and settles on the shift
   * under which most commands agree.
   */
  endReplay(stored: readonly Block[]): void {
    const from = this.replayFrom ?? this.blocks.length;
    this.replayFrom = null;
    const sorted = [...stored].sort((a, b) => a.seq - b.seq);
    const replayed = this.blocks.slice(from);
    if (sorted.length > 0 && replayed.length > 0) {
      const base = sorted.length - replayed.length;
      const agree = (shift: number) =>
        replayed.filter((b, i) => sorted[i + shift]?.command === b.command).length;
      let shift = base;
      for (const d of [-1, 1, -2, 2]) if (agree(base + d) > agree(shift)) shift = base + d;
      const lastSeq = sorted[sorted.length - 1].seq;
      replayed.forEach((b, i) => {
        const j = i + shift;
        const match = j >= 0 && j < sorted.length ? sorted[j] : null;
        b.seq = match ? match.seq : lastSeq + (j - sorted.length + 1);
        b.sessionKey = this.sessionKey;
        b.key = `${this.sessionKey}:${b.seq}`;
        if (match) this.merge(b, match);
      });
      this.seq = replayed[replayed.length - 1].seq;
    } else if (sorted.length > 0) {
      this.seq = sorted[sorted.length - 1].seq;
    }
    this.changed();
  }

  /** Bookmark and label changes the block interface made, applied to the block with that id. */
  updateBlock(blockId: string, patch: Partial<Pick<MirroredBlock, 'bookmarked' | 'label'>>) {
    const block = this.blocks.find((b) => b.blockId === blockId);
    if (!block) return;
    Object.assign(block, patch);
    this.changed();
  }

  /** Drops blocks whose output left the buffer, and the oldest above the limit. */
  prune(): void {
    const kept: MirroredBlock[] = [];
    for (const b of this.blocks) {
      if (gone(b.output)) disposeBlock(b);
      else kept.push(b);
    }
    while (kept.length > maxMirroredBlocks) disposeBlock(kept.shift()!);
    this.blocks = kept;
  }

  /** Starts following a new session: a block still running is interrupted without an end. */
  reset(sessionKey: string): void {
    this.close(null, null);
    this.sessionKey = sessionKey;
    this.seq = 0;
    this.phase = 'idle';
    this.pendingPrompt?.dispose();
    this.pendingPrompt = null;
    this.pendingLine = null;
    this.forgetPromptEnd();
    this.early.clear();
    this.marksSeen = false;
    this.changed();
  }

  dispose(): void {
    for (const b of this.blocks) disposeBlock(b);
    this.blocks = [];
    this.pendingPrompt?.dispose();
    this.forgetPromptEnd();
    this.listeners.clear();
  }
}

function replace(b: MirroredBlock, which: 'top' | 'output' | 'end', m: LineMarker | null) {
  b[which]?.dispose();
  b[which] = m;
}

function disposeBlock(b: MirroredBlock) {
  b.top?.dispose();
  b.output?.dispose();
  b.end?.dispose();
}

const valid = (m: LineMarker | null): m is LineMarker => !gone(m);

/** The block's lines on screen: its prompt (else output) line down to its last line. */
export function blockRange(b: MirroredBlock, cursorLine: number): { top: number; bottom: number } {
  const top = valid(b.top) ? b.top.line : valid(b.output) ? b.output.line : cursorLine;
  let bottom: number;
  if (valid(b.end)) bottom = b.endInclusive ? b.end.line : b.end.line - 1;
  else bottom = b.state === 'running' ? cursorLine : top;
  return { top, bottom: Math.max(top, bottom) };
}

/**
 * Whether the block still holds rows of the screen: not erased, and not one whose start an erase
 * took and which ended where its output would have begun.
 */
export function drawable(b: MirroredBlock): boolean {
  if (b.erased) return false;
  if (valid(b.top) || !valid(b.output) || !valid(b.end)) return true;
  return (b.endInclusive ? b.end.line : b.end.line - 1) >= b.output.line;
}

/** The rows of the command line (prompt line to the line before the output), when known. */
export function commandRows(b: MirroredBlock): { from: number; to: number } | null {
  if (!valid(b.top) || !valid(b.output)) return null;
  return { from: b.top.line, to: b.output.line - 1 };
}

/** The block's output as text read from the terminal, trailing empty lines dropped. */
export function blockText(
  b: MirroredBlock,
  cursorLine: number,
  lineText: (line: number) => string,
): string {
  if (!valid(b.output)) return '';
  const { bottom } = blockRange(b, cursorLine);
  const lines: string[] = [];
  for (let line = b.output.line; line <= bottom; line++) lines.push(lineText(line));
  while (lines.length > 0 && lines[lines.length - 1].trim() === '') lines.pop();
  return lines.join('\n');
}

/** Scrolls so that the block's top line sits one line below the top of the view. */
export function scrollToBlock(
  b: MirroredBlock,
  cursorLine: number,
  scrollToLine: (line: number) => void,
): void {
  scrollToLine(Math.max(0, blockRange(b, cursorLine).top - 1));
}
