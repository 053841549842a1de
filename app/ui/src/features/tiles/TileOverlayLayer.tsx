import { useEffect, useMemo, useRef, useState, type CSSProperties } from 'react';
import { useStore } from 'zustand';
import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { useWorkspace } from '../workspace';
import { useTileHost } from './host';
import { createPointerTracker } from './overlayPointer';
import type { OverlayItem, OverlayLayout, OverlayManager, OverlayRect } from './overlays';
import './overlayLayer.css';

/** Quiet time (ms) before the panes are measured again. */
export const layoutDebounceMs = 100;
/** Items take no clicks for this long (ms) after the last key press. */
export const typingBlockMs = 2000;
/** Animations pause after the window has been in the background this long (ms). */
export const backgroundPauseMs = 60_000;

/** An image URL as a CSS url() value: white space and quoting characters escaped. */
export function cssUrl(url: string): string {
  const escaped = url.replace(/[\s"'()\\]/g, (c) =>
    /\s/.test(c) ? '%20' : `%${c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}`,
  );
  return `url("${escaped}")`;
}

const rectOf = (el: Element): OverlayRect => {
  const r = el.getBoundingClientRect();
  return {
    x: Math.round(r.left),
    y: Math.round(r.top),
    w: Math.round(r.width),
    h: Math.round(r.height),
  };
};

const overlaps = (a: OverlayRect, b: OverlayRect) =>
  a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

/** The panes as tiles see them and the rectangles no clickable item may lie over. */
function measure(
  overlays: OverlayManager,
  activePane: string | null,
): { layout: OverlayLayout; obstacles: OverlayRect[] } {
  const panes: OverlayLayout['panes'] = [];
  const obstacles: OverlayRect[] = [];
  for (const el of document.querySelectorAll<HTMLElement>('.pane[data-pane-id]')) {
    const rect = rectOf(el);
    if (rect.w === 0 || rect.h === 0) continue;
    const composerEl = el.querySelector('.composer');
    const composer = composerEl ? rectOf(composerEl) : null;
    if (composer) obstacles.push(composer);
    const paneId = el.dataset.paneId!;
    panes.push({
      id: overlays.paneName(paneId),
      ...rect,
      focused: paneId === activePane,
      composer,
    });
  }
  for (const el of document.querySelectorAll('.tabbar, .titlebar')) obstacles.push(rectOf(el));
  return {
    layout: {
      content: { w: Math.round(window.innerWidth), h: Math.round(window.innerHeight) },
      panes,
    },
    obstacles,
  };
}

function Item({
  tile,
  item,
  clickable,
  overlays,
  onMenu,
}: {
  tile: string;
  item: OverlayItem;
  clickable: boolean;
  overlays: OverlayManager;
  onMenu: (tile: string, x: number, y: number) => void;
}) {
  const tracker = useMemo(
    () => createPointerTracker(item.id, (event) => overlays.pointer(tile, event)),
    [item.id, overlays, tile],
  );
  const box: CSSProperties = {
    width: item.w,
    height: item.h,
    transform: `translate(${item.x}px, ${item.y}px)`,
    transition: item.moveMs > 0 ? `transform ${item.moveMs}ms linear` : undefined,
    opacity: item.opacity,
    pointerEvents: clickable ? 'auto' : 'none',
    cursor: clickable ? item.cursor : undefined,
  };
  const flip: CSSProperties | undefined = item.flip ? { transform: 'scaleX(-1)' } : undefined;
  const picture = item.sheet ? (
    <div
      className="tile-overlay__sheet"
      style={
        {
          ...flip,
          backgroundImage: cssUrl(item.image),
          backgroundSize: `${item.sheet.frames * 100}% 100%`,
          '--sheet-end': `${-item.w * item.sheet.frames}px`,
          animationDuration: `${item.sheet.frames / item.sheet.fps}s`,
          animationTimingFunction: `steps(${item.sheet.frames})`,
        } as CSSProperties
      }
    />
  ) : (
    // Drawn as an image only: script inside an SVG never runs in an <img>.
    <img className="tile-overlay__img" src={item.image} alt="" draggable={false} style={flip} />
  );
  return (
    <div
      className="tile-overlay__item"
      data-item={item.id}
      data-tile={tile}
      data-clickable={clickable ? '' : undefined}
      style={box}
      role={item.label ? 'img' : undefined}
      aria-label={item.label ?? undefined}
      aria-hidden={item.label ? undefined : true}
      onPointerDown={(e) => {
        if (e.button !== 0) return;
        e.currentTarget.setPointerCapture?.(e.pointerId);
        tracker.down(e.clientX, e.clientY);
      }}
      onPointerMove={(e) => tracker.move(e.clientX, e.clientY)}
      onPointerUp={(e) => tracker.up(e.clientX, e.clientY)}
      onPointerCancel={() => tracker.cancel()}
      onDoubleClick={(e) =>
        overlays.pointer(tile, {
          item: item.id,
          type: 'dblclick',
          x: Math.round(e.clientX),
          y: Math.round(e.clientY),
        })
      }
      onContextMenu={(e) => {
        e.preventDefault();
        onMenu(tile, e.clientX, e.clientY);
      }}
    >
      <div className="tile-overlay__anim" data-anim={item.anim}>
        {picture}
      </div>
      {item.bubble && <div className="tile-overlay__bubble">{item.bubble}</div>}
    </div>
  );
}

function OverlayMenu({
  name,
  x,
  y,
  onHideTile,
  onHideAll,
  onClose,
}: {
  name: string;
  x: number;
  y: number;
  onHideTile: () => void;
  onHideAll: () => void;
  onClose: () => void;
}) {
  const { t } = useI18n();
  const menu = useRef<HTMLDivElement>(null);
  const onCloseRef = useRef(onClose);
  useEffect(() => {
    onCloseRef.current = onClose;
  });
  useEffect(() => {
    menu.current?.querySelector('button')?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      onCloseRef.current();
    };
    const onPress = (e: PointerEvent) => {
      if (!menu.current?.contains(e.target as Node)) onCloseRef.current();
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('pointerdown', onPress, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('pointerdown', onPress, true);
    };
  }, []);
  return (
    <div
      ref={menu}
      className="tile-overlay__menu menu"
      role="menu"
      aria-label={t('overlay-menu-label')}
      style={{ left: x, top: y }}
    >
      <button type="button" role="menuitem" className="menu__item" onClick={onHideTile}>
        {t('overlay-menu-hide-tile', { name })}
      </button>
      <button type="button" role="menuitem" className="menu__item" onClick={onHideAll}>
        {t('overlay-menu-hide-all')}
      </button>
    </div>
  );
}

/** True for `ms` after each key press anywhere in the window. */
function useTyping(ms: number): boolean {
  const [typing, setTyping] = useState(false);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const onKey = () => {
      setTyping(true);
      clearTimeout(timer);
      timer = setTimeout(() => setTyping(false), ms);
    };
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      clearTimeout(timer);
    };
  }, [ms]);
  return typing;
}

/** True once the window has been without focus for a minute, until it has the focus again. */
function useBackgroundPause(): boolean {
  const [paused, setPaused] = useState(false);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const onBlur = () => {
      clearTimeout(timer);
      timer = setTimeout(() => setPaused(true), backgroundPauseMs);
    };
    const onFocus = () => {
      clearTimeout(timer);
      setPaused(false);
    };
    window.addEventListener('blur', onBlur);
    window.addEventListener('focus', onFocus);
    return () => {
      window.removeEventListener('blur', onBlur);
      window.removeEventListener('focus', onFocus);
      clearTimeout(timer);
    };
  }, []);
  return paused;
}

/**
 * Draws every tile's overlay scene above the panes, tells the tiles where the panes are, and
 * passes clicks and drags on their own items to them. The layer itself takes no pointer input.
 */
export function TileOverlayLayer({ overlays }: { overlays: OverlayManager }) {
  const { t } = useI18n();
  const state = useStore(overlays.store);
  const cards = useStore(useTileHost().store, (s) => s.tiles);
  const shown = useApp((s) => s.settings.values['appearance.tileOverlays'] !== false);
  const setSetting = useApp((s) => s.setSetting);
  const activePane = useWorkspace(
    (s) => s.tabs.find((tab) => tab.id === s.activeTab)?.activePane ?? null,
  );
  const tabs = useWorkspace((s) => s.tabs);
  const typing = useTyping(typingBlockMs);
  const paused = useBackgroundPause();
  const [obstacles, setObstacles] = useState<OverlayRect[]>([]);
  const [menu, setMenu] = useState<{ tile: string; x: number; y: number } | null>(null);

  useEffect(() => overlays.setHidden(!shown), [overlays, shown]);

  const drawn = Object.keys(state.scenes).filter(
    (tile) => !state.hidden && !state.blocked.includes(tile),
  );
  const drawnKey = drawn.join('\n');

  useEffect(() => {
    if (drawnKey === '') return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const schedule = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        const measured = measure(overlays, activePane);
        setObstacles(measured.obstacles);
        overlays.setLayout(measured.layout);
      }, layoutDebounceMs);
    };
    schedule();
    window.addEventListener('resize', schedule);
    const workspace = document.querySelector('.workspace');
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(schedule);
    if (workspace) observer?.observe(workspace);
    return () => {
      clearTimeout(timer);
      window.removeEventListener('resize', schedule);
      observer?.disconnect();
    };
  }, [overlays, drawnKey, activePane, tabs]);

  if (drawn.length === 0) return null;
  const nameOf = (tile: string) => cards.find((c) => c.id === tile)?.name ?? tile;
  return (
    <div
      className="tile-overlay"
      dir="ltr"
      role="group"
      aria-label={t('overlay-layer-label')}
      data-paused={paused ? '' : undefined}
    >
      {drawn.flatMap((tile) =>
        state.scenes[tile].items.map((item) => {
          const rect = { x: item.x, y: item.y, w: item.w, h: item.h };
          const clickable = item.hit && !typing && !obstacles.some((o) => overlaps(rect, o));
          return (
            <Item
              key={`${tile}\n${item.id}`}
              tile={tile}
              item={item}
              clickable={clickable}
              overlays={overlays}
              onMenu={(owner, x, y) => setMenu({ tile: owner, x, y })}
            />
          );
        }),
      )}
      {menu && (
        <OverlayMenu
          name={nameOf(menu.tile)}
          x={menu.x}
          y={menu.y}
          onHideTile={() => {
            overlays.hideTile(menu.tile);
            setMenu(null);
          }}
          onHideAll={() => {
            void setSetting('appearance.tileOverlays', false);
            setMenu(null);
          }}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
