import { useEffect, type ReactNode } from 'react';
import type { TerminalClient } from '../bridge/terminal';
import { AppStoreProvider, useApp, type AppStore } from '../features/app-store';
import { I18nProvider } from '../features/i18n';
import { startIdleTracker } from './idle';
import { LocaleWatcher } from './LocaleWatcher';
import { ShellLayout } from './ShellLayout';
import { InertTilePlatform, type TilePlatform } from './tiles';
import { Welcome } from './Welcome';

export interface AppShellProps {
  store: AppStore;
  terminals?: TerminalClient | null;
  tiles?: TilePlatform;
  openFirstTab?: boolean;
}

function LocaleProvider({ children }: { children: ReactNode }) {
  const locale = useApp((s) => s.locale);
  return <I18nProvider locale={locale}>{children}</I18nProvider>;
}

/**
 * Brings the interface from an empty page to a working shell: settings and theme first, then the
 * tiles, then the idle tracker. Runs once per mount; a cancelled flag stops a sequence that
 * outlives its shell from touching the stores.
 */
function useStartup(
  store: AppStore,
  terminals: TerminalClient | null,
  tiles: TilePlatform,
  openFirstTab: boolean,
) {
  useEffect(() => {
    let cancelled = false;
    let stopIdle: (() => void) | null = null;
    void (async () => {
      await store.getState().init();
      try {
        await tiles.start();
      } catch (error) {
        console.error('[tiles] start failed', error);
      }
      if (cancelled) return;
      stopIdle = startIdleTracker((event, detail) => tiles.emit(event, detail));
      tiles.emit('app.ready');
      if (!openFirstTab) return;
      if (terminals) await terminals.begin().catch(() => {});
    })();
    return () => {
      cancelled = true;
      stopIdle?.();
      tiles.dispose();
      store.getState().setPrepare(null);
    };
  }, [store, terminals, tiles, openFirstTab]);
}

export function AppShell({
  store,
  terminals = null,
  tiles = InertTilePlatform,
  openFirstTab = false,
}: AppShellProps) {
  useStartup(store, terminals, tiles, openFirstTab);
  return (
    <AppStoreProvider store={store}>
      <LocaleProvider>
        <ShellLayout
          workspace={
            <div className="workspace workspace--empty">
              <Welcome />
            </div>
          }
        />
        <LocaleWatcher tiles={tiles} />
      </LocaleProvider>
    </AppStoreProvider>
  );
}
