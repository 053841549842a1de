import { executeCommand, type CommandContext } from './run';

export type CommandSource = 'key' | 'menu';
export type Dispatch = (id: string, source: CommandSource) => boolean | Promise<boolean>;

/** A monotonic millisecond clock. */
export type Clock = () => number;

// A native menu accelerator and the page's own listener may both catch one key press; the two
// arrive within a few milliseconds of each other, a second real press never does.
export const duplicateWindowMs = 150;

export function createDispatcher(
  ctx: CommandContext,
  clock: Clock = () => performance.now(),
): Dispatch {
  let last: { id: string; source: CommandSource; at: number } | null = null;
  return (id, source) => {
    const now = clock();
    if (last && last.id === id && last.source !== source && now - last.at < duplicateWindowMs) {
      last = null;
      return false;
    }
    last = { id, source, at: now };
    if (ctx.tiles?.isCovered()) return false;
    const app = ctx.app.getState();
    // One modal at a time: a question waits for its answer, and a key aimed at the window
    // while the settings sheet is up does not open a second dialog over it.
    if (app.quitAsking || ctx.workspace.getState().closeRequest !== null) return false;
    if (app.settingsOpen) {
      if (source === 'key') return false;
      app.setSettingsOpen(false);
    }
    const palette = ctx.palette.getState();
    if (palette.paletteOpen) {
      if (id === 'palette.open') {
        palette.setPaletteOpen(false);
        return true;
      }
      if (source === 'key') return false;
      palette.setPaletteOpen(false);
    }
    return executeCommand(id, ctx);
  };
}
