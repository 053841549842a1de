import type { IDisposable, IMarker, Terminal } from '@xterm/xterm';

import type { Erase, LineMarker } from './blockMirror';

// Line anchors for the block mirror that only go when their line leaves the buffer. The
// terminal's own markers also go when a program erases their line (a full-screen program that
// clears the normal screen, such as top); an anchor caught by such an erase holds on to a
// scrollback line above the screen, which no erase reaches, at its distance from it, and is put
// back on its own line once the write has been parsed. Whoever draws over those lines hears of
// each erase first, as it is what tells whose text a line still holds.

/**
 * The buffer lines an erase in display (ED, DECSED) with this parameter resets, and where output
 * goes on after it: the screen's top after a whole-screen erase, else the cursor's line.
 */
export function erasedLines(
  mode: number,
  baseY: number,
  cursorY: number,
  rows: number,
): Erase | null {
  const cursorLine = baseY + cursorY;
  switch (mode) {
    case 0:
      return { from: cursorLine + 1, to: baseY + rows - 1, cursorLine, resume: cursorLine };
    case 1:
      return { from: baseY, to: cursorLine - 1, cursorLine, resume: cursorLine };
    case 2:
      return { from: baseY, to: baseY + rows - 1, cursorLine, resume: baseY };
    default:
      return null;
  }
}

class SteadyMarker implements LineMarker {
  isDisposed = false;
  /** Set just before an erase that resets this anchor's line: the line it was on. */
  erasedFrom: number | null = null;
  private inner: IMarker | null = null;
  private offset = 0;
  private loose: number | null = null;
  private watch: IDisposable | null = null;

  constructor(
    private owner: SteadyMarkers,
    inner: IMarker,
  ) {
    this.hold(inner, 0);
  }

  get line(): number {
    if (this.isDisposed) return -1;
    if (this.loose !== null) return this.loose;
    return this.inner && !this.inner.isDisposed ? this.inner.line + this.offset : -1;
  }

  get displaced(): boolean {
    return this.loose !== null || this.offset !== 0;
  }

  private hold(inner: IMarker, offset: number) {
    this.watch?.dispose();
    const old = this.inner;
    this.inner = inner;
    this.offset = offset;
    this.loose = null;
    this.watch = inner.onDispose(() => this.lost());
    if (old && old !== inner) old.dispose();
  }

  private lost() {
    const line = this.erasedFrom;
    this.erasedFrom = null;
    if (line === null || this.isDisposed) return;
    const anchor = this.owner.anchorLine();
    const held = anchor === null ? undefined : this.owner.markerAt(anchor);
    this.watch = null;
    this.inner = null;
    if (held && anchor !== null) this.hold(held, line - anchor);
    else this.loose = line;
  }

  /** Back on its own line, when the anchor is displaced and its line is still in the buffer. */
  settle() {
    if (!this.displaced) return;
    const line = this.line;
    if (line < 0 || line >= this.owner.length()) {
      this.dispose();
      return;
    }
    const own = this.owner.markerAt(line);
    if (own) this.hold(own, 0);
  }

  dispose() {
    if (this.isDisposed) return;
    this.isDisposed = true;
    this.watch?.dispose();
    this.inner?.dispose();
    this.owner.forget(this);
  }
}

export class SteadyMarkers {
  private live = new Set<SteadyMarker>();
  private subs: IDisposable[];

  constructor(
    private term: Terminal,
    onErase: (erase: Erase) => void = () => {},
  ) {
    const beforeErase = (params: (number | number[])[]) => {
      const buf = term.buffer.active;
      if (buf.type !== 'normal') return false;
      const first = params[0];
      const mode = typeof first === 'number' ? first : 0;
      // Erasing the scrollback drops the anchor lines: anchors held there go back to their own
      // lines first.
      if (mode === 3) for (const m of [...this.live]) m.settle();
      const range = erasedLines(mode, buf.baseY, buf.cursorY, term.rows);
      if (range && range.from <= range.to) onErase(range);
      for (const m of this.live) {
        const line = m.line;
        m.erasedFrom = range && line >= range.from && line <= range.to ? line : null;
      }
      // The terminal's own handler erases next.
      return false;
    };
    this.subs = [
      term.parser.registerCsiHandler({ final: 'J' }, beforeErase),
      term.parser.registerCsiHandler({ prefix: '?', final: 'J' }, beforeErase),
      term.onWriteParsed(() => {
        if (term.buffer.active.type !== 'normal') return;
        for (const m of [...this.live]) m.settle();
      }),
    ];
  }

  /** A marker at the cursor's line, or null when the terminal cannot make one. */
  marker(): LineMarker | null {
    return this.steady(this.term.registerMarker(0));
  }

  /** A marker at a buffer line of the normal screen, or null when it cannot be made. */
  markerAtLine(line: number): LineMarker | null {
    return this.steady(this.markerAt(line));
  }

  private steady(inner: IMarker | undefined): LineMarker | null {
    if (!inner) return null;
    const m = new SteadyMarker(this, inner);
    this.live.add(m);
    return m;
  }

  /** A terminal marker at a buffer line of the normal screen, while that screen is shown. */
  markerAt(line: number): IMarker | undefined {
    const buf = this.term.buffer.active;
    if (buf.type !== 'normal') return undefined;
    return this.term.registerMarker(line - (buf.baseY + buf.cursorY));
  }

  /** The last scrollback line above the screen, which no erase in display resets. */
  anchorLine(): number | null {
    const base = this.term.buffer.normal.baseY;
    return base > 0 && this.term.buffer.active.type === 'normal' ? base - 1 : null;
  }

  length(): number {
    return this.term.buffer.normal.length;
  }

  forget(m: SteadyMarker) {
    this.live.delete(m);
  }

  dispose() {
    for (const s of this.subs) s.dispose();
    for (const m of [...this.live]) m.dispose();
  }
}
