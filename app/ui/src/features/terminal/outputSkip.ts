// Output the terminal could never show. A terminal keeps its rows plus its scrollback; a flood of
// plain lines that scrolls more than that through it leaves only its last lines behind, so those
// are all the terminal needs to parse. `OutputSkip` follows every byte on its way to the terminal
// (the parser's state, the screen in use, scroll margins and origin mode) and, in output still
// queued, finds runs of printable text, CR, LF, TAB, SGR and OSC 8 only. Of such a run it keeps
// the last `rows + scrollback` line feeds and what follows, and stands for the part before with
// the cursor on the bottom row and the SGR and link state that part leaves.
//
// Why the result is the same: those sequences change only the cells of the cursor's line, the
// cursor's column and the current attributes; no state outside a line carries over from one line
// to the next. After the cut (just after a CR LF) the cursor is at column 0 of the bottom row in
// both cases, with the same attributes, so every line the kept part creates gets the same cells,
// and once it has created `rows + scrollback` lines every older line has left the buffer.

/** Parser states, as the terminal's escape-sequence parser has them. */
const enum S {
  Ground,
  Escape,
  EscapeIntermediate,
  CsiEntry,
  CsiParam,
  CsiIntermediate,
  CsiIgnore,
  SosPmApc,
  Osc,
  DcsEntry,
  DcsParam,
  DcsIgnore,
  DcsIntermediate,
  DcsPassthrough,
}

const ESC = 0x1b;
const CR = 0x0d;
const LF = 0x0a;
const TAB = 0x09;
const BEL = 0x07;
/** The parser sees code points; every one from here up is printable to it. */
const nonAsciiPrintable = 0xa0;
const cup = new TextEncoder().encode('\x1b[9999;1H');
/** Parameters of a CSI are collected up to this length; longer ones never set a tracked mode. */
const maxParams = 64;

/** What a write of planned output amounts to. */
export interface SkipPlan {
  /** To be written in order: the output that is kept, and what stands for each skipped part. */
  pieces: Uint8Array[];
  /** For each piece, the bytes of output it carries (0 for what stands for a skipped part). */
  carries: number[];
  /** Output bytes that will never reach the terminal. */
  skipped: number;
  /** The line feeds among them. */
  skippedLineFeeds: number;
}

/** Control bytes a run may hold or that the parser must see (ESC, CAN, SUB). */
function startsRun(c: number): boolean {
  return c === CR || c === LF || c === TAB || c === ESC || c === 0x18 || c === 0x1a;
}

function isExecutable(c: number): boolean {
  return c < 0x18 || c === 0x19 || (c >= 0x1c && c < 0x20);
}

/** The parser's next state after code point `c`, as the terminal's own table has it. */
function next(state: S, c: number): S {
  // Anywhere.
  if (c === 0x90) return S.DcsEntry;
  if (c === 0x18 || c === 0x1a || (c >= 0x80 && c < 0x98) || c === 0x99 || c === 0x9a) {
    return S.Ground;
  }
  if (c === 0x9c) return S.Ground;
  if (c === ESC) return S.Escape;
  if (c === 0x9d) return S.Osc;
  if (c === 0x98 || c === 0x9e || c === 0x9f) return S.SosPmApc;
  if (c === 0x9b) return S.CsiEntry;
  const printable = c >= 0x20 && c < 0x7f;
  const wide = c >= nonAsciiPrintable;
  switch (state) {
    case S.Ground:
      return S.Ground;
    case S.Escape:
      if (isExecutable(c) || c === 0x7f) return S.Escape;
      if (c === 0x5d) return S.Osc;
      if (c === 0x5b) return S.CsiEntry;
      if (c === 0x50) return S.DcsEntry;
      if (c === 0x58 || c === 0x5e || c === 0x5f) return S.SosPmApc;
      if (c >= 0x20 && c < 0x30) return S.EscapeIntermediate;
      return S.Ground;
    case S.EscapeIntermediate:
      if (isExecutable(c) || c === 0x7f || (c >= 0x20 && c < 0x30)) return S.EscapeIntermediate;
      return S.Ground;
    case S.CsiEntry:
      if (isExecutable(c) || c === 0x7f) return S.CsiEntry;
      if (c >= 0x30 && c < 0x40) return S.CsiParam;
      if (c >= 0x20 && c < 0x30) return S.CsiIntermediate;
      return S.Ground;
    case S.CsiParam:
      if (isExecutable(c) || c === 0x7f || (c >= 0x30 && c < 0x3c)) return S.CsiParam;
      if (c >= 0x3c && c < 0x40) return S.CsiIgnore;
      if (c >= 0x20 && c < 0x30) return S.CsiIntermediate;
      return S.Ground;
    case S.CsiIntermediate:
      if (isExecutable(c) || c === 0x7f || (c >= 0x20 && c < 0x30)) return S.CsiIntermediate;
      if (c >= 0x30 && c < 0x40) return S.CsiIgnore;
      return S.Ground;
    case S.CsiIgnore:
      if (isExecutable(c) || c === 0x7f || (c >= 0x20 && c < 0x40) || wide) return S.CsiIgnore;
      return S.Ground;
    case S.SosPmApc:
      return isExecutable(c) || printable || c === 0x7f ? S.SosPmApc : S.Ground;
    case S.Osc:
      if (c === BEL) return S.Ground;
      return isExecutable(c) || printable || c === 0x7f || wide ? S.Osc : S.Ground;
    case S.DcsEntry:
      if (isExecutable(c) || c === 0x7f) return S.DcsEntry;
      if (c >= 0x20 && c < 0x30) return S.DcsIntermediate;
      if (c >= 0x30 && c < 0x40) return S.DcsParam;
      return printable ? S.DcsPassthrough : S.Ground;
    case S.DcsParam:
      if (isExecutable(c) || c === 0x7f || (c >= 0x30 && c < 0x3c)) return S.DcsParam;
      if (c >= 0x3c && c < 0x40) return S.DcsIgnore;
      if (c >= 0x20 && c < 0x30) return S.DcsIntermediate;
      return printable ? S.DcsPassthrough : S.Ground;
    case S.DcsIgnore:
      return isExecutable(c) || printable || c === 0x7f || wide ? S.DcsIgnore : S.Ground;
    case S.DcsIntermediate:
      if (isExecutable(c) || c === 0x7f || (c >= 0x20 && c < 0x30)) return S.DcsIntermediate;
      if (c >= 0x30 && c < 0x40) return S.DcsIgnore;
      return printable ? S.DcsPassthrough : S.Ground;
    case S.DcsPassthrough:
      return isExecutable(c) || printable || c === 0x7f || wide ? S.DcsPassthrough : S.Ground;
  }
}

/** Length of the well-formed UTF-8 sequence of code point >= 0xA0 at `i`, or 0 (none or cut). */
function utf8Length(d: Uint8Array, i: number, end: number): number {
  const b = d[i];
  let n: number;
  let lo = 0x80;
  let hi = 0xbf;
  if (b >= 0xc2 && b <= 0xdf) {
    n = 2;
    if (b === 0xc2) lo = 0xa0;
  } else if (b >= 0xe0 && b <= 0xef) {
    n = 3;
    if (b === 0xe0) lo = 0xa0;
    else if (b === 0xed) hi = 0x9f;
  } else if (b >= 0xf0 && b <= 0xf4) {
    n = 4;
    if (b === 0xf0) lo = 0x90;
    else if (b === 0xf4) hi = 0x8f;
  } else {
    return 0;
  }
  if (i + n > end) return 0;
  const b1 = d[i + 1];
  if (b1 < lo || b1 > hi) return 0;
  for (let k = 2; k < n; k++) if ((d[i + k] & 0xc0) !== 0x80) return 0;
  return n;
}

/** Length of an SGR sequence (ESC [ digits, ":" and ";" only, m) at `i`, or 0. */
function sgrLength(d: Uint8Array, i: number, end: number): number {
  if (i + 2 >= end || d[i + 1] !== 0x5b) return 0;
  for (let k = i + 2; k < end; k++) {
    const c = d[k];
    if (c === 0x6d) return k + 1 - i;
    if (c < 0x30 || c > 0x3b) return 0;
  }
  return 0;
}

/** Length of an OSC 8 link (ESC ] 8 ; printable ASCII, BEL or ESC \) at `i`, or 0. */
function linkLength(d: Uint8Array, i: number, end: number): number {
  if (i + 3 >= end || d[i + 1] !== 0x5d || d[i + 2] !== 0x38 || d[i + 3] !== 0x3b) return 0;
  for (let k = i + 4; k < end; k++) {
    const c = d[k];
    if (c === BEL) return k + 1 - i;
    if (c === ESC) return k + 1 < end && d[k + 1] === 0x5c ? k + 2 - i : 0;
    if (c < 0x20 || c > 0x7e) return 0;
  }
  return 0;
}

/** Whether an SGR sequence's parameters start with a full reset ("", "0" or "0;..."). */
function resetsAll(d: Uint8Array, at: number, length: number): boolean {
  const first = d[at + 2];
  return length === 3 || (first === 0x30 && (length === 4 || d[at + 3] === 0x3b));
}

export class OutputSkip {
  private state = S.Ground;
  /** Continuation bytes the UTF-8 decoder still waits for, and the bytes it holds. */
  private pending = 0;
  private cp = 0;
  private lo = 0x80;
  private hi = 0xbf;
  /**
   * The terminal's decoder may read malformed UTF-8 otherwise than this follows it; until an ESC,
   * CAN or SUB (which reset the parser from any state) nothing is skipped.
   */
  private unsure = false;
  private altScreen = false;
  private originMode = false;
  private margins = false;
  private csiPrivate = 0;
  private csiIntermediate = 0;
  private csiParams = '';
  /** Line feed offsets and sequence bounds of the run being looked at, reused between runs. */
  private run: Run = { end: 0, lineFeeds: [], sequences: [] };

  /**
   * Plans how to write `chunks`, the output queued for a terminal of `rows` rows and `scrollback`
   * lines of scrollback, in arrival order; every byte of them is taken as written once planned.
   */
  plan(chunks: readonly Uint8Array[], rows: number, scrollback: number): SkipPlan {
    const data = chunks.length === 1 ? chunks[0] : concat(chunks);
    const end = data.length;
    const keep = rows + scrollback;
    const pieces: Uint8Array[] = [];
    const carries: number[] = [];
    const put = (piece: Uint8Array, carried: number) => {
      pieces.push(piece);
      carries.push(carried);
    };
    let skipped = 0;
    let skippedLineFeeds = 0;
    let from = 0;
    let i = 0;
    while (i < end) {
      const skippable = this.canSkip();
      if (skippable) {
        const run = scanRun(data, i, end, this.run);
        if (run.lineFeeds.length > 0) {
          const cut = cutPoint(data, i, run.lineFeeds, rows, keep);
          if (cut > 0) {
            if (i > from) put(data.subarray(from, i), i - from);
            put(restore(data, run.sequences, cut), 0);
            skipped += cut - i;
            let feeds = 0;
            while (feeds < run.lineFeeds.length && run.lineFeeds[feeds] < cut) feeds++;
            skippedLineFeeds += feeds;
            from = cut;
          }
        }
        if (run.end > i) {
          i = run.end;
          continue;
        }
      }
      i = this.step(data, i, end, rows, !skippable);
    }
    if (from === 0) put(data, end);
    else if (from < end) put(data.subarray(from), end - from);
    return { pieces, carries, skipped, skippedLineFeeds };
  }

  private canSkip(): boolean {
    return (
      this.state === S.Ground &&
      this.pending === 0 &&
      !this.unsure &&
      !this.altScreen &&
      !this.originMode &&
      !this.margins
    );
  }

  /**
   * Follows the byte at `i` (and, with `ahead`, the plain text after it, where no run is looked
   * for); answers where to go on.
   */
  private step(d: Uint8Array, i: number, end: number, rows: number, ahead: boolean): number {
    const b = d[i];
    if (this.pending > 0) {
      if (b < this.lo || b > this.hi) {
        // A malformed sequence: the byte starts over, as the terminal's decoder reads it.
        this.pending = 0;
        this.unsure = true;
        return i;
      }
      this.lo = 0x80;
      this.hi = 0xbf;
      this.cp = (this.cp << 6) | (b & 0x3f);
      if (--this.pending === 0 && this.cp !== 0xfeff) this.feed(this.cp, rows);
      return i + 1;
    }
    if (b < 0x80) {
      if (this.unsure && (b === ESC || b === 0x18 || b === 0x1a)) this.unsure = false;
      if (this.state === S.Ground && b !== ESC && b !== 0x18 && b !== 0x1a) {
        // Plain text and controls: nothing here can change what is followed. Where runs are
        // looked for, only up to the next byte that may start one.
        let k = i + 1;
        if (ahead) {
          while (k < end && d[k] < 0x80 && d[k] !== ESC && d[k] !== 0x18 && d[k] !== 0x1a) k++;
        } else {
          while (k < end && (d[k] < 0x20 || d[k] === 0x7f) && !startsRun(d[k])) k++;
        }
        return k;
      }
      this.feed(b, rows);
      return i + 1;
    }
    if (b >= 0xc2 && b <= 0xf4) {
      this.pending = b < 0xe0 ? 1 : b < 0xf0 ? 2 : 3;
      this.cp = b & (b < 0xe0 ? 0x1f : b < 0xf0 ? 0x0f : 0x07);
      this.lo = b === 0xe0 ? 0xa0 : b === 0xf0 ? 0x90 : 0x80;
      this.hi = b === 0xed ? 0x9f : b === 0xf4 ? 0x8f : 0xbf;
      return i + 1;
    }
    this.unsure = true;
    return i + 1;
  }

  /** One code point through the parser's states, noting the modes its sequences set. */
  private feed(c: number, rows: number): void {
    const before = this.state;
    const after = next(before, c);
    if (after === S.CsiEntry && (before !== S.CsiEntry || c === 0x9b)) {
      this.csiPrivate = 0;
      this.csiIntermediate = 0;
      this.csiParams = '';
    }
    switch (before) {
      case S.CsiEntry:
      case S.CsiParam:
      case S.CsiIntermediate:
        if (after === S.Ground && c >= 0x40 && c < 0x7f) this.dispatchCsi(c, rows);
        else if (after === S.CsiParam && before === S.CsiEntry && c >= 0x3c) this.csiPrivate = c;
        else if (after === S.CsiParam && c >= 0x30 && c < 0x3c) {
          if (this.csiParams.length < maxParams) this.csiParams += String.fromCharCode(c);
          else this.csiPrivate = -1;
        } else if (after === S.CsiIntermediate && c >= 0x20 && c < 0x30) {
          this.csiIntermediate = this.csiIntermediate === 0 ? c : -1;
        }
        break;
      case S.Escape:
        if (after === S.Ground && c === 0x63) {
          // Full reset.
          this.altScreen = false;
          this.originMode = false;
          this.margins = false;
        }
        break;
    }
    this.state = after;
  }

  private dispatchCsi(final: number, rows: number): void {
    const params = this.csiParams;
    if (
      this.csiPrivate === 0x3f &&
      this.csiIntermediate === 0 &&
      (final === 0x68 || final === 0x6c)
    ) {
      const on = final === 0x68;
      for (const p of params.split(';')) {
        if (p === '6') this.originMode = on;
        else if (p === '47' || p === '1047' || p === '1049') this.altScreen = on;
      }
    } else if (this.csiPrivate === 0 && this.csiIntermediate === 0 && final === 0x72) {
      // Margins count only on the normal screen's buffer, which keeps its own.
      if (this.altScreen) return;
      const [t = 0, b = 0] = params.split(';').map((p) => Number(p.split(':')[0] || 0));
      const top = t || 1;
      const bottom = b === 0 || b > rows ? rows : b;
      // The terminal ignores a region without room.
      if (bottom > top) this.margins = !(top === 1 && bottom === rows);
    } else if (this.csiPrivate === 0 && this.csiIntermediate === 0x21 && final === 0x70) {
      // Soft reset.
      this.originMode = false;
      if (!this.altScreen) this.margins = false;
    }
  }
}

interface Run {
  end: number;
  /** Offsets of the run's line feeds. */
  lineFeeds: number[];
  /** Start and end offsets of its SGR and link sequences, in pairs. */
  sequences: number[];
}

/** The run of skippable output that starts at `i` (empty when none does), into `run`. */
function scanRun(d: Uint8Array, i: number, end: number, run: Run): Run {
  const { lineFeeds, sequences } = run;
  lineFeeds.length = 0;
  sequences.length = 0;
  let k = i;
  while (k < end) {
    const b = d[k];
    if (b >= 0x20 && b < 0x7f) {
      k++;
    } else if (b === LF) {
      lineFeeds.push(k);
      k++;
    } else if (b === CR || b === TAB) {
      k++;
    } else if (b === ESC) {
      const n = sgrLength(d, k, end) || linkLength(d, k, end);
      if (n === 0) break;
      sequences.push(k, k + n);
      k += n;
    } else if (b >= 0x80) {
      const n = utf8Length(d, k, end);
      if (n === 0) break;
      k += n;
    } else {
      break;
    }
  }
  run.end = k;
  return run;
}

/**
 * Where the terminal should start parsing a run: just after the latest CR LF that leaves at least
 * `keep` line feeds after it and at least `rows` before it (which bring the cursor to the bottom
 * row however the run began). 0 when there is none.
 */
function cutPoint(
  d: Uint8Array,
  start: number,
  lineFeeds: number[],
  rows: number,
  keep: number,
): number {
  for (let n = lineFeeds.length - keep - 1; n >= rows - 1; n--) {
    const at = lineFeeds[n];
    if (at > start && d[at - 1] === CR) return at + 1;
  }
  return 0;
}

/** What stands for a run's output before `cut`: the cursor on the bottom row, and its state. */
function restore(d: Uint8Array, sequences: number[], cut: number): Uint8Array {
  let sgrFrom = 0;
  let link = -1;
  let count = 0;
  for (; count < sequences.length && sequences[count] < cut; count += 2) {
    const at = sequences[count];
    const length = sequences[count + 1] - at;
    if (d[at + 1] === 0x5d) link = count;
    else if (resetsAll(d, at, length)) sgrFrom = count;
  }
  const parts: Uint8Array[] = [cup];
  for (let s = sgrFrom; s < count; s += 2) {
    if (d[sequences[s] + 1] === 0x5b) parts.push(d.subarray(sequences[s], sequences[s + 1]));
  }
  if (link >= 0) parts.push(d.subarray(sequences[link], sequences[link + 1]));
  return concat(parts);
}

function concat(chunks: readonly Uint8Array[]): Uint8Array {
  let length = 0;
  for (const c of chunks) length += c.length;
  const out = new Uint8Array(length);
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.length;
  }
  return out;
}
