// What the broker needs of the drawing and playing services. The overlay manager and the tile
// sounds implement these; a host without them answers the calls as not supported.

/** Overlay scenes per tile. Refusals are thrown (`TypeError`, `RateLimitError`). */
export interface TileOverlayService {
  /** Replaces the tile's scene; answers whether it is drawn now. */
  show(tile: string, scene: unknown): boolean;
  /** Changes the tile's scene; answers whether it is drawn now. */
  update(tile: string, changes: unknown): boolean;
  hide(tile: string): void;
  /** Removes the tile's scene without audit, when the tile stops. */
  clear(tile: string): void;
  /** The current layout is what "overlay.layout" answers. */
  readonly store: { getState(): { layout: unknown } };
}

/** Tile sounds. Refusals are thrown (`TypeError`, `RateLimitError`). */
export interface TileSoundService {
  /** Answers whether the sound was handed to the player. */
  play(tile: string, clip: unknown): boolean;
  /** Stops the tile's sound and forgets its rate data, when the tile stops. */
  stop(tile: string): void;
}

/** A tile event to one tile, as the overlay manager sends "overlay.pointer" and the like. */
export type TileNotify = (tile: string, event: string, payload?: unknown) => void;
