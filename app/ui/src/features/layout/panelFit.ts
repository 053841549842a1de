/** What a side panel of the main area asks for: its width, the least it can work with, when it opened. */
export interface PanelNeed {
  id: string;
  want: number;
  min: number;
  /** Larger for a panel opened later. */
  opened: number;
}

/** The drawers at the end of the main area (Activity, folds): their width and the least they take. */
export const drawerWidth = 360;
export const minDrawerWidth = 300;

/** Columns under which a terminal stops being usable for a shell or an agent's output. */
export const minTerminalColumns = 40;
/** A monospace cell is about this share of the font size wide (Menlo, DejaVu Sans Mono: 0.6). */
const cellWidthRatio = 0.62;
/** Pane padding, scroll bar and borders beside the cells, and a cell to spare for wider fonts. */
const paneChrome = 48;

/** The width the panes keep before any side panel takes more, for the terminal font size. */
export function terminalFloor(fontSize: number): number {
  return Math.ceil(minTerminalColumns * fontSize * cellWidthRatio) + paneChrome;
}

/**
 * Widths for the open side panels in a row `space` wide so the panes keep `floor`: panels shrink
 * towards their least width, the one opened longest ago first; when even their least widths take
 * too much, the oldest panels fold (null) until the rest fit. The panel opened last never folds:
 * it is what the user asked for just now, shown at its least width when nothing else gives way.
 */
export function fitPanels(
  space: number,
  floor: number,
  panels: readonly PanelNeed[],
): Map<string, number | null> {
  const widths = new Map<string, number | null>(panels.map((p) => [p.id, null]));
  const room = Math.max(0, space - floor);
  const leastOf = (p: PanelNeed) => Math.min(p.min, p.want);
  let shown = [...panels].sort((a, b) => a.opened - b.opened);
  let least = shown.reduce((sum, p) => sum + leastOf(p), 0);
  while (shown.length > 1 && least > room) {
    least -= leastOf(shown[0]);
    shown = shown.slice(1);
  }
  let excess = shown.reduce((sum, p) => sum + p.want, 0) - room;
  for (const p of shown) {
    const give = Math.min(Math.max(0, excess), p.want - leastOf(p));
    widths.set(p.id, p.want - give);
    excess -= give;
  }
  return widths;
}
