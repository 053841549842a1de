// Overlay scenes: small pictures a tile asks the host to draw above the panes. Everything a tile
// hands over is checked and clamped here; the layer only ever draws checked items.
import { createStore, type StoreApi } from 'zustand/vanilla';
import type { UiAuditRequest } from '../../bridge/types';
import { RateLimitError } from './broker';
import type { TileOverlayService } from './services';

export const overlayLimits = Object.freeze({
  items: 8,
  side: 256,
  text: 80,
  imageChars: 1_000_000,
  moveMs: 20_000,
  frames: 64,
  fps: 30,
  changesPerSecond: 60,
});

export const overlayAnims = ['none', 'breathe', 'bob', 'bounce', 'shake', 'spin'] as const;
export type OverlayAnim = (typeof overlayAnims)[number];
export type OverlayCursor = 'default' | 'pointer' | 'grab';

export interface OverlayItem {
  id: string;
  image: string;
  x: number;
  y: number;
  w: number;
  h: number;
  flip: boolean;
  sheet: { frames: number; fps: number } | null;
  anim: OverlayAnim;
  moveMs: number;
  bubble: string | null;
  hit: boolean;
  cursor: OverlayCursor;
  label: string | null;
  opacity: number;
}

export interface OverlayScene {
  items: OverlayItem[];
}

export interface OverlayRect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface OverlayPaneLayout extends OverlayRect {
  id: string;
  focused: boolean;
  composer: OverlayRect | null;
}

export interface OverlayLayout {
  content: { w: number; h: number };
  panes: OverlayPaneLayout[];
}

export interface OverlayState {
  /** Tile id -> scene, in the order of each tile's first scene. */
  scenes: Record<string, OverlayScene>;
  hidden: boolean;
  blocked: string[];
  layout: OverlayLayout;
}

export const emptyLayout: OverlayLayout = Object.freeze({
  content: Object.freeze({ w: 0, h: 0 }),
  panes: [],
}) as OverlayLayout;

const itemId = /^[A-Za-z0-9_-]{1,32}$/;
const imageUrl = /^data:image\/(png|gif|webp|jpeg|svg\+xml)(;charset=[^;,]*)?(;base64)?,/i;
const isRecord = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

/** A number clamped to the range; anything but a finite number gives the fallback. */
function held(value: unknown, min: number, max: number, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value)
    ? Math.min(max, Math.max(min, value))
    : fallback;
}

/** A short text on one line: white space runs made one space, trimmed, cut; null when empty. */
function shortText(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const text = value.replace(/\s+/g, ' ').trim().slice(0, overlayLimits.text);
  return text === '' ? null : text;
}

function sheetOf(value: unknown): OverlayItem['sheet'] {
  if (!isRecord(value)) return null;
  return {
    frames: Math.round(held(value.frames, 1, overlayLimits.frames, 1)),
    fps: held(value.fps, 1, overlayLimits.fps, 8),
  };
}

const quoted = (text: string) => `"${text}"`;

/** One item checked against the item with its id before (for updates); a text on refusal. */
export function checkItem(raw: unknown, before?: OverlayItem): OverlayItem | string {
  if (!isRecord(raw)) return 'an item must be an object';
  const id = raw.id;
  if (typeof id !== 'string' || !itemId.test(id)) {
    return 'an item needs an id of 1–32 letters, digits, - or _';
  }
  const image = raw.image === undefined && before ? before.image : raw.image;
  if (typeof image !== 'string' || !imageUrl.test(image)) {
    return `item ${quoted(id)} needs an image as a data:image/… URL (png, gif, webp, jpeg or svg)`;
  }
  if ('sheet' in raw && raw.sheet !== null && !isRecord(raw.sheet)) {
    return `item ${quoted(id)}: a sheet needs frames and fps`;
  }
  const has = (key: string) => Object.hasOwn(raw, key);
  const pick = <T>(key: keyof OverlayItem, take: (v: unknown, keep: T) => T, fallback: T): T => {
    const keep = before ? (before[key] as T) : fallback;
    return has(key) ? take(raw[key], keep) : keep;
  };
  const num = (min: number, max: number) => (v: unknown, keep: number) => held(v, min, max, keep);
  return {
    id,
    image,
    x: pick('x', num(-256, 100_000), 0),
    y: pick('y', num(-256, 100_000), 0),
    w: pick('w', num(1, overlayLimits.side), 48),
    h: pick('h', num(1, overlayLimits.side), 48),
    flip: pick('flip', (v, keep) => (typeof v === 'boolean' ? v : keep), false),
    sheet: pick('sheet', (v) => sheetOf(v), null),
    anim: pick(
      'anim',
      (v) => ((overlayAnims as readonly unknown[]).includes(v) ? (v as OverlayAnim) : 'none'),
      'none',
    ),
    moveMs: pick('moveMs', (v, keep) => Math.round(held(v, 0, overlayLimits.moveMs, keep)), 0),
    bubble: pick('bubble', (v) => shortText(v), null),
    hit: pick('hit', (v, keep) => (typeof v === 'boolean' ? v : keep), false),
    cursor: pick(
      'cursor',
      (v) => (v === 'default' || v === 'pointer' || v === 'grab' ? v : 'pointer'),
      'pointer',
    ),
    label: pick('label', (v) => shortText(v), null),
    opacity: pick('opacity', num(0, 1), 1),
  };
}

/** Total characters of the distinct images of a scene. */
function imageChars(items: readonly OverlayItem[]): number {
  let total = 0;
  for (const image of new Set(items.map((i) => i.image))) total += image.length;
  return total;
}

function checkScene(items: OverlayItem[]): void {
  if (items.length > overlayLimits.items) {
    throw new TypeError(`a scene may have at most ${overlayLimits.items} items`);
  }
  if (imageChars(items) > overlayLimits.imageChars) {
    throw new TypeError(
      `a scene's images may total at most ${overlayLimits.imageChars.toLocaleString('en-US')} characters`,
    );
  }
}

function checked(raw: unknown, before?: OverlayItem): OverlayItem {
  const item = checkItem(raw, before);
  if (typeof item === 'string') throw new TypeError(item);
  return item;
}

export type OverlayPointerType = 'click' | 'dblclick' | 'dragstart' | 'drag' | 'drop';

export interface OverlayPointer {
  item: string;
  type: OverlayPointerType;
  x: number;
  y: number;
}

export type OverlayNotify = (tile: string, event: string, payload: unknown) => void;

/** Holds every tile's scene, the user's hiding and the pane layout tiles are told about. */
export class OverlayManager implements TileOverlayService {
  readonly store: StoreApi<OverlayState>;
  private readonly changes = new Map<string, number[]>();
  private readonly paneNames = new Map<string, string>();
  private sentLayout = '';

  constructor(
    private readonly record: (request: UiAuditRequest) => unknown,
    private readonly notify: OverlayNotify,
    hidden = false,
    private readonly now: () => number = Date.now,
  ) {
    this.store = createStore<OverlayState>()(() => ({
      scenes: {},
      hidden,
      blocked: [],
      layout: emptyLayout,
    }));
  }

  private audit(action: string, details: UiAuditRequest['details']) {
    try {
      void Promise.resolve(this.record({ action, details })).catch(() => {});
    } catch {
      // Best effort, as every interface audit.
    }
  }

  /** Counts a change of the tile's scene; the 61st within a second is refused. */
  private rate(tile: string) {
    const now = this.now();
    const recent = (this.changes.get(tile) ?? []).filter((t) => now - t < 1000);
    if (recent.length >= overlayLimits.changesPerSecond) {
      this.changes.set(tile, recent);
      throw new RateLimitError('too many overlay updates');
    }
    recent.push(now);
    this.changes.set(tile, recent);
  }

  private setScene(tile: string, scene: OverlayScene | null) {
    this.store.setState((s) => {
      const scenes = { ...s.scenes };
      if (scene) scenes[tile] = scene;
      else delete scenes[tile];
      return { scenes };
    });
  }

  isDrawn(tile: string): boolean {
    const s = this.store.getState();
    return Object.hasOwn(s.scenes, tile) && !s.hidden && !s.blocked.includes(tile);
  }

  show(tile: string, scene: unknown): boolean {
    this.rate(tile);
    if (!isRecord(scene) || !Array.isArray(scene.items)) {
      throw new TypeError('a scene needs an items list');
    }
    if (scene.items.length > overlayLimits.items) {
      throw new TypeError(`a scene may have at most ${overlayLimits.items} items`);
    }
    const items: OverlayItem[] = [];
    for (const raw of scene.items) {
      const item = checked(raw);
      if (items.some((i) => i.id === item.id)) {
        throw new TypeError(`two items share the id ${quoted(item.id)}`);
      }
      items.push(item);
    }
    checkScene(items);
    const first = !Object.hasOwn(this.store.getState().scenes, tile);
    this.setScene(tile, { items });
    if (first) this.audit('ui.tile.overlay', { tile, on: true });
    return this.isDrawn(tile);
  }

  update(tile: string, changes: unknown): boolean {
    this.rate(tile);
    const current = this.store.getState().scenes[tile];
    if (!current) throw new TypeError('show the overlay before updating it');
    if (!isRecord(changes)) throw new TypeError('an update must be an object');
    const given = changes.items ?? [];
    if (!Array.isArray(given)) throw new TypeError("an update's items must be a list");
    const removed = new Set(
      Array.isArray(changes.remove)
        ? changes.remove.filter((r): r is string => typeof r === 'string')
        : [],
    );
    const items = current.items.filter((i) => !removed.has(i.id));
    for (const raw of given) {
      const id = isRecord(raw) ? raw.id : undefined;
      const at = items.findIndex((i) => i.id === id);
      if (at >= 0) items[at] = checked(raw, items[at]);
      else items.push(checked(raw));
    }
    checkScene(items);
    this.setScene(tile, { items });
    return this.isDrawn(tile);
  }

  hide(tile: string) {
    if (!Object.hasOwn(this.store.getState().scenes, tile)) return;
    this.setScene(tile, null);
    this.audit('ui.tile.overlay', { tile, on: false });
  }

  /** Removes a stopped tile's scene without a trace in the audit log. */
  clear(tile: string) {
    this.changes.delete(tile);
    if (Object.hasOwn(this.store.getState().scenes, tile)) this.setScene(tile, null);
  }

  setHidden(hidden: boolean) {
    const s = this.store.getState();
    if (s.hidden === hidden) return;
    this.store.setState(hidden ? { hidden } : { hidden, blocked: [] });
    this.audit('ui.overlays.hidden', { hidden });
    if (!hidden) return;
    for (const tile of Object.keys(s.scenes)) this.notify(tile, 'overlay.hidden', { by: 'user' });
  }

  hideTile(tile: string) {
    if (!this.isDrawn(tile)) return;
    this.store.setState((s) => ({ blocked: [...s.blocked, tile] }));
    this.audit('ui.overlays.hidden', { tile, hidden: true });
    this.notify(tile, 'overlay.hidden', { by: 'user' });
  }

  /**
   * Stores a new measurement and tells each drawn tile, but only when the layout or the set of
   * drawn tiles differs from what was sent last.
   */
  setLayout(layout: OverlayLayout) {
    this.store.setState({ layout });
    const drawn = this.drawnTiles();
    const key = JSON.stringify([layout, drawn]);
    if (key === this.sentLayout) return;
    this.sentLayout = key;
    for (const tile of drawn) this.notify(tile, 'overlay.layout', structuredClone(layout));
  }

  /** The opaque name tiles know a pane by: p1, p2 ... in the order first seen. */
  paneName(paneId: string): string {
    let name = this.paneNames.get(paneId);
    if (!name) {
      name = `p${this.paneNames.size + 1}`;
      this.paneNames.set(paneId, name);
    }
    return name;
  }

  /** A click or drag on one of the tile's own items. */
  pointer(tile: string, payload: OverlayPointer) {
    if (this.isDrawn(tile)) this.notify(tile, 'overlay.pointer', payload);
  }

  /** Tiles whose scene is drawn now, in the order of their first scenes. */
  drawnTiles(): string[] {
    return Object.keys(this.store.getState().scenes).filter((t) => this.isDrawn(t));
  }
}
