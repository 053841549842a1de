import { useEffect, useRef } from 'react';
import { useApp } from '../features/app-store';
import type { TilePlatform } from '../features/commands';

/** Restarts the tiles with texts of the new locale whenever the locale changes. */
export function LocaleWatcher({ tiles }: { tiles: TilePlatform }) {
  const locale = useApp((s) => s.locale);
  const seen = useRef(locale);
  useEffect(() => {
    if (seen.current === locale) return;
    seen.current = locale;
    let live = true;
    tiles
      .reload()
      .then(() => {
        if (live) tiles.emit('app.ready');
      })
      .catch((error: unknown) => console.error('[tiles] reload failed', error));
    return () => {
      live = false;
    };
  }, [locale, tiles]);
  return null;
}
