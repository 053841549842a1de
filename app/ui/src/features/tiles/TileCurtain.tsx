import {
  useCallback,
  useEffect,
  useRef,
  type ComponentType,
  type CSSProperties,
  type ReactNode,
} from 'react';
import { useStore } from 'zustand';
import type { LockClient } from '../../bridge/others';
import { useFocusReturn } from '../../lib/focusReturn';
import { useI18n } from '../i18n';
import type { TilesStore } from './store';
import './tiles.css';

/** What the curtain needs of the tile host. */
export interface CurtainHost {
  store: TilesStore;
  lock: LockClient | null;
  dismissCurtain(): void;
  unlocked(): void;
}

/** What the lock screen inside a locked curtain is given. */
export interface LockScreenSlotProps {
  lock: LockClient;
  unlocked: () => void;
  /** Receives the function the curtain calls on a key or pointer press; null when it goes. */
  bindStart: (start: (() => void) | null) => void;
}

export type LockScreenSlot = ComponentType<LockScreenSlotProps>;

const modifierKeys = new Set(['Meta', 'Control', 'Alt', 'Shift', 'CapsLock', 'Fn']);

/** Clicks that follow the press which closed the curtain must not reach what lay beneath. */
function swallowNextClick() {
  const swallow = (event: Event) => {
    event.preventDefault();
    event.stopPropagation();
    done();
  };
  const done = () => {
    window.removeEventListener('click', swallow, true);
    window.removeEventListener('pointerdown', done, true);
  };
  window.addEventListener('click', swallow, true);
  window.addEventListener('pointerdown', done, true);
}

/**
 * Covers the window while the curtain is open and catches every key and pointer press before
 * anything else in the window; an unlocked curtain closes on one, a locked one starts the lock
 * screen. Tile texts are rendered as text only.
 */
export function TileCurtain({
  host,
  lockScreen: LockScreen,
}: {
  host: CurtainHost;
  lockScreen?: LockScreenSlot;
}) {
  const { t } = useI18n();
  const curtain = useStore(host.store, (s) => s.curtain);
  const ownerName = useStore(host.store, (s) =>
    curtain.tileId === null ? null : (s.tiles.find((c) => c.id === curtain.tileId)?.name ?? null),
  );
  const root = useRef<HTMLDivElement>(null);
  const start = useRef<(() => void) | null>(null);
  const { open, locked } = curtain;
  useFocusReturn(open);
  const bindStart = useCallback((fn: (() => void) | null) => {
    start.current = fn;
  }, []);
  const unlocked = useCallback(() => host.unlocked(), [host]);

  useEffect(() => {
    if (!open) return;
    const html = document.documentElement;
    html.setAttribute('data-curtain', 'on');
    root.current?.focus();
    const inLockPanel = (target: EventTarget | null) =>
      locked &&
      target instanceof Element &&
      target.closest('.tile-curtain__lock') !== null &&
      target.closest('input, button, form, select, textarea') !== null;
    const onKey = (event: KeyboardEvent) => {
      if (inLockPanel(event.target)) return;
      if (modifierKeys.has(event.key)) {
        if (locked) event.preventDefault();
        return;
      }
      event.preventDefault();
      event.stopPropagation();
      if (locked) start.current?.();
      else host.dismissCurtain();
    };
    const onPointer = (event: PointerEvent) => {
      if (inLockPanel(event.target)) return;
      event.preventDefault();
      event.stopPropagation();
      if (locked) {
        start.current?.();
        return;
      }
      swallowNextClick();
      host.dismissCurtain();
    };
    // Panes that open beneath the curtain, as after a reload while locked, would take the focus.
    const onFocus = (event: FocusEvent) => {
      if (event.target instanceof Node && !root.current?.contains(event.target))
        root.current?.focus();
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('pointerdown', onPointer, true);
    window.addEventListener('focusin', onFocus, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('pointerdown', onPointer, true);
      window.removeEventListener('focusin', onFocus, true);
      html.removeAttribute('data-curtain');
    };
  }, [open, locked, host]);

  if (!open) return null;
  const style = { '--tile-curtain-dim': `${curtain.dim}%` } as CSSProperties;
  let content: ReactNode = null;
  if (locked) {
    content =
      host.lock && LockScreen ? (
        <div className="tile-curtain__lock">
          <LockScreen lock={host.lock} unlocked={unlocked} bindStart={bindStart} />
        </div>
      ) : null;
  } else if (!curtain.plain) {
    content = (
      <div className="tile-curtain__card">
        <p className="tile-curtain__message">{curtain.message ?? t('tiles-curtain-default')}</p>
        {ownerName !== null && (
          <p className="tile-curtain__by">{t('tiles-curtain-by', { name: ownerName })}</p>
        )}
      </div>
    );
  }
  return (
    <div
      ref={root}
      className="tile-curtain"
      role="dialog"
      aria-modal="true"
      aria-label={t('tiles-curtain-label')}
      tabIndex={-1}
      data-plain={curtain.plain ? 'true' : 'false'}
      data-locked={locked ? 'true' : 'false'}
      style={style}
    >
      {content}
    </div>
  );
}
