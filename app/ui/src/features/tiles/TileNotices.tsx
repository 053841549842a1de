import { useEffect } from 'react';
import { useStore } from 'zustand';
import { useApp } from '../app-store';
import { IconButton } from '../theme';
import { useI18n } from '../i18n';
import type { TilesStore } from './store';
import './tiles.css';

/** What the notices need of the tile host. */
export interface NoticesHost {
  store: TilesStore;
  dismissToast(id: number): void;
}

/** How long notices stay after the list last changed. */
const noticeMs = 5000;

/** Tile notices at the bottom right, and a reminder while tiles wait for consent. */
export function TileNotices({ host }: { host: NoticesHost }) {
  const { t } = useI18n();
  const toasts = useStore(host.store, (s) => s.toasts);
  const tiles = useStore(host.store, (s) => s.tiles);
  // Behind a locked curtain nothing but the lock screen may be read; the notices wait.
  const locked = useStore(host.store, (s) => s.curtain.open && s.curtain.locked);
  const setSettingsOpen = useApp((s) => s.setSettingsOpen);
  const waiting = tiles.filter((c) => c.status === 'consent').length;

  useEffect(() => {
    if (toasts.length === 0 || locked) return;
    const timer = setTimeout(() => {
      for (const toast of toasts) host.dismissToast(toast.id);
    }, noticeMs);
    return () => clearTimeout(timer);
  }, [toasts, host, locked]);

  if (locked || (toasts.length === 0 && waiting === 0)) return null;
  const nameOf = (tileId: string) => tiles.find((c) => c.id === tileId)?.name ?? tileId;
  return (
    <section className="tile-notices" aria-label={t('tiles-notices')}>
      {toasts.map((toast) => (
        <div key={toast.id} className="tile-notice notice-card" role="status">
          <div className="tile-notice__body">
            <strong className="tile-notice__tile">{nameOf(toast.tileId)}</strong>
            <span className="tile-notice__text">{toast.text}</span>
          </div>
          <IconButton
            icon="close"
            label={t('tiles-notice-dismiss')}
            size={14}
            tooltip
            className="tile-notice__dismiss"
            onClick={() => host.dismissToast(toast.id)}
          />
        </div>
      ))}
      {waiting > 0 && (
        <div className="tile-notice tile-notice--pending notice-card" role="status">
          <span className="tile-notice__text">{t('tiles-pending', { count: waiting })}</span>
          <button
            type="button"
            className="btn tile-notice__review"
            onClick={() => setSettingsOpen(true, 'tiles')}
          >
            {t('tiles-pending-review')}
          </button>
        </div>
      )}
    </section>
  );
}
