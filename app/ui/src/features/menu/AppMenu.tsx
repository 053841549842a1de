import { useEffect, useMemo, useRef } from 'react';
import { nativeMenuInterface } from '../../bridge/menu';
import { hasNativeBridge } from '../../bridge/transport';
import { useApp } from '../app-store';
import {
  commandTable,
  commandTitleId,
  findCommand,
  isCommandEnabled,
  resolveBindings,
  sanitizeBindings,
  useDispatch,
  useCommandStores,
  useShortcutPause,
  type CommandContext,
} from '../commands';
import { useI18n } from '../i18n';
import { menuAccelerator } from './accelerator';
import { buildAppMenu, type BuiltAppMenu } from './buildAppMenu';
import { appMenuLayout } from './layout';

// The window shell here is GTK, whose menu bar takes the shortcuts of systems other than macOS.
const macAccelerators = false;

/**
 * The native application menu. Renders nothing; builds the menu bar through the window shell
 * when the page runs in the desktop window, and rebuilds it when the locale, the stores, the
 * dispatcher, the bindings or the recording pause change.
 */
export function AppMenu(): null {
  const { t, dir } = useI18n();
  const stores = useCommandStores();
  const dispatch = useDispatch();
  const paused = useShortcutPause((s) => s.paused);
  const raw = useApp((s) => s.settings.values['keyboard.bindings']);
  const resolved = useMemo(
    () => resolveBindings(sanitizeBindings(raw), macAccelerators, commandTable),
    [raw],
  );
  // Builds run one after another: a slow earlier build must not set its menu over a later one.
  const queue = useRef<Promise<void>>(Promise.resolve());
  // The menu the shell shows. It answers until the next one is shown in its place: the shell
  // keeps its accelerators until then, and a shortcut it takes while a new menu is built (after
  // a change of language, say) must still run its command.
  const shown = useRef<BuiltAppMenu | null>(null);

  useEffect(() => {
    if (!hasNativeBridge()) return;
    let cancelled = false;
    let unsubscribe: (() => void) | null = null;
    const context: CommandContext = { ...stores, dir };

    const run = async () => {
      if (cancelled) return;
      try {
        const menu = await buildAppMenu(nativeMenuInterface(), appMenuLayout(macAccelerators), {
          t,
          title: (id) => t(commandTitleId(id), findCommand(id)?.titleArgs),
          accelerator: (id) => menuAccelerator(id, resolved),
          enabled: (id) => isCommandEnabled(id, context),
          run: (id) => void dispatch(id, 'menu'),
          paused,
          appName: 'Quorvane',
        });
        const previous = shown.current;
        shown.current = menu;
        previous?.close().catch((error: unknown) => {
          console.error('[menu] could not close the app menu', error);
        });
        // A menu made for a change that has since been followed by another stays shown only
        // until the next build, queued behind this one, replaces it.
        if (cancelled) return;
        let scheduled = false;
        const schedule = () => {
          if (scheduled) return;
          scheduled = true;
          queueMicrotask(() => {
            scheduled = false;
            if (cancelled) return;
            menu.refresh().catch((error: unknown) => {
              console.error('[menu] could not refresh the app menu', error);
            });
          });
        };
        const offWorkspace = stores.workspace.subscribe(schedule);
        const offApp = stores.app.subscribe(schedule);
        unsubscribe = () => {
          offWorkspace();
          offApp();
        };
      } catch (error) {
        console.error('[menu] could not build the app menu', error);
      }
    };
    queue.current = queue.current.then(run);

    return () => {
      cancelled = true;
      unsubscribe?.();
    };
  }, [t, dir, stores, dispatch, resolved, paused]);

  // Once the page goes, the menu shown last goes with it, after any build still under way.
  useEffect(
    () => () => {
      queue.current = queue.current.then(async () => {
        const last = shown.current;
        shown.current = null;
        await last?.close().catch((error: unknown) => {
          console.error('[menu] could not close the app menu', error);
        });
      });
    },
    [],
  );

  return null;
}
