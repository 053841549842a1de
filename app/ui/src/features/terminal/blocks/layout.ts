import { blockRange, commandRows, drawable, type MirroredBlock } from '../blockMirror';

// Where each block lies on screen, in rows relative to the first visible line. Rows may fall
// outside 0 .. rows-1: a block whose prompt scrolled away still draws its stripe over the part
// that is visible, and its bar sticks to the top row. Every row above the view counts as -1 and
// every row below it as `rows`, as all draw alike: while output streams, the block it goes into
// lays out the same from frame to frame, and nothing is drawn anew.

export interface ScreenFrame {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface BlockLayout {
  key: string;
  topRow: number;
  bottomRow: number;
  sticky: boolean;
  commandRows: { from: number; to: number } | null;
  /**
   * Where the bar goes: the first row of the block's command lines with room beside the text,
   * and the column where that room starts; null when no visible command row has room.
   */
  barAt: { row: number; column: number } | null;
}

export interface OverlayLayout {
  frame: ScreenFrame;
  cellHeight: number;
  cellWidth: number;
  rows: number;
  blocks: BlockLayout[];
  /** The column where a sticky bar starts beside the first row's text; null without room. */
  stickyColumn: number | null;
  /** Where the pane's own tool buttons sit over the screen's top-right corner, if anywhere. */
  corner?: { bottom: number; left: number } | null;
}

export interface ViewLines {
  /** Buffer line shown on the first row. */
  viewportY: number;
  rows: number;
  cols: number;
  /** Buffer line of the cursor. */
  cursorLine: number;
  /** The column after the last non-blank cell of a buffer line (0 for an empty line). */
  textEnd(line: number): number;
}

/** The fewest free cells a bar needs beside the command: a gap and the status glyph. */
export const minBarCells = 3;

/** The column after a row's text and a gap, when a bar has room there. */
function roomAt(row: number, view: ViewLines): number | null {
  const column = view.textEnd(view.viewportY + row) + 1;
  return view.cols - column >= minBarCells - 1 ? column : null;
}

// The bar sits on the block's top row beside the command, never over it. A command that fills
// its first line (a wrapped one, or a narrow pane) moves the bar down to the first of its lines
// with room.
function placeBar(
  topRow: number,
  cmd: { from: number; to: number } | null,
  view: ViewLines,
): { row: number; column: number } | null {
  if (topRow < 0 || topRow >= view.rows) return null;
  const last = cmd ? Math.min(Math.max(cmd.to, topRow), view.rows - 1) : topRow;
  for (let row = topRow; row <= last; row++) {
    const column = roomAt(row, view);
    if (column !== null) return { row, column };
  }
  return null;
}

/** The layout, or null when there is nothing to draw on (no rows, or a screen without height). */
export function layoutBlocks(
  blocks: readonly MirroredBlock[],
  view: ViewLines,
  frame: ScreenFrame,
): OverlayLayout | null {
  if (view.rows <= 0 || frame.height <= 0) return null;
  const out: BlockLayout[] = [];
  const row = (line: number) => Math.min(Math.max(line - view.viewportY, -1), view.rows);
  for (const b of blocks) {
    if (!drawable(b)) continue;
    const range = blockRange(b, view.cursorLine);
    const topRow = row(range.top);
    const bottomRow = row(range.bottom);
    if (bottomRow < 0 || topRow >= view.rows) continue;
    const cmd = commandRows(b);
    // Command lines an erase cut off the block are no longer its own.
    const rows = cmd && { from: row(cmd.from), to: row(Math.min(cmd.to, range.bottom)) };
    out.push({
      key: b.key,
      topRow,
      bottomRow,
      sticky: topRow < 0 && bottomRow >= 1,
      commandRows: rows,
      barAt: placeBar(topRow, rows, view),
    });
  }
  return {
    frame,
    cellHeight: frame.height / view.rows,
    cellWidth: view.cols > 0 ? frame.width / view.cols : 0,
    rows: view.rows,
    blocks: out,
    // The sticky bar is pinned to the first row, beside what that row shows.
    stickyColumn: out.some((b) => b.sticky) ? roomAt(0, view) : null,
  };
}

/**
 * The bars that have no room beside the text: a block whose top row (and every command row) is
 * full, and the first sticky block when the first row is. Such a bar goes over its row, but only
 * while the pointer or the keyboard is on that block, so the text shows the rest of the time.
 */
export function crowdedBars(
  layout: OverlayLayout,
): { key: string; row: number; sticky: boolean }[] {
  const out: { key: string; row: number; sticky: boolean }[] = [];
  const sticky = layout.blocks.find((b) => b.sticky);
  for (const b of layout.blocks) {
    if (!b.barAt && b.topRow >= 0 && b.topRow < layout.rows)
      out.push({ key: b.key, row: b.topRow, sticky: false });
  }
  if (sticky && layout.stickyColumn === null) out.push({ key: sticky.key, row: 0, sticky: true });
  return out;
}

/**
 * Whether text lies under a rectangle over the screen (the pane's tool buttons), given in cells:
 * rows `from` to `to` of the view, from column `column` to the end of each.
 */
export function textUnder(
  view: Pick<ViewLines, 'viewportY' | 'rows' | 'textEnd'>,
  from: number,
  to: number,
  column: number,
): boolean {
  for (let row = Math.max(0, from); row <= Math.min(view.rows - 1, to); row++) {
    if (view.textEnd(view.viewportY + row) > column) return true;
  }
  return false;
}

/** A row span clamped to the view, or null when none of it is visible. */
export function clampRows(from: number, to: number, rows: number) {
  const a = Math.max(0, from);
  const b = Math.min(rows - 1, to);
  return a <= b ? { from: a, to: b, cut: from < 0 } : null;
}
