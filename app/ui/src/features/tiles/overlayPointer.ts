// Turns presses, moves and releases on one overlay item into the tile's pointer events.
import type { OverlayPointer, OverlayPointerType } from './overlays';

/** Distance from the press (px) at which a press becomes a drag. */
export const dragThreshold = 4;
/** Shortest time (ms) between two "drag" events. */
export const dragIntervalMs = 33;

export interface PointerTracker {
  down(x: number, y: number): void;
  move(x: number, y: number): void;
  up(x: number, y: number): void;
  cancel(): void;
}

export function createPointerTracker(
  item: string,
  send: (event: OverlayPointer) => void,
  now: () => number = performance.now.bind(performance),
): PointerTracker {
  let press: { x: number; y: number } | null = null;
  let dragging = false;
  let lastDrag = -Infinity;
  const emit = (type: OverlayPointerType, x: number, y: number) =>
    send({ item, type, x: Math.round(x), y: Math.round(y) });
  return {
    down(x, y) {
      press = { x, y };
      dragging = false;
    },
    move(x, y) {
      if (!press) return;
      if (!dragging) {
        if (Math.hypot(x - press.x, y - press.y) < dragThreshold) return;
        dragging = true;
        emit('dragstart', press.x, press.y);
        lastDrag = now();
        return;
      }
      const at = now();
      if (at - lastDrag < dragIntervalMs) return;
      lastDrag = at;
      emit('drag', x, y);
    },
    up(x, y) {
      if (!press) return;
      emit(dragging ? 'drop' : 'click', x, y);
      press = null;
      dragging = false;
    },
    cancel() {
      press = null;
      dragging = false;
    },
  };
}
