// Turns the layout into native menu objects and keeps the command items' enabled states current.
import type { MenuInterface, MenuItemObject, MenuObject } from '../../bridge/menu';
import type { Translate } from '../i18n';
import { nativeItemMessage, type MenuEntry, type MenuSpec } from './layout';

export interface AppMenuOptions {
  t: Translate;
  /** The command's translated title, with its title arguments. */
  title: (id: string) => string;
  accelerator: (id: string) => string | null;
  enabled: (id: string) => boolean;
  run: (id: string) => void;
  /** While a shortcut is being recorded: no accelerators at all. */
  paused: boolean;
  appName: string;
}

export interface BuiltAppMenu {
  /** Sends the enabled states that changed since the last build or refresh. */
  refresh(): Promise<void>;
  close(): Promise<void>;
}

interface CommandItem {
  id: string;
  item: MenuItemObject;
  enabled: boolean;
}

/**
 * Builds the five menus and sets them as the application menu. Whatever was made before a
 * failure is closed again, so a failed build leaves nothing behind in the shell.
 */
export async function buildAppMenu(
  menus: MenuInterface,
  layout: readonly MenuSpec[],
  options: AppMenuOptions,
): Promise<BuiltAppMenu> {
  const { t } = options;
  const made: MenuObject[] = [];
  const items: CommandItem[] = [];
  const keep = <T extends MenuObject>(object: T): T => {
    made.push(object);
    return object;
  };

  async function build(entry: MenuEntry): Promise<MenuObject> {
    switch (entry.kind) {
      case 'separator':
        return keep(await menus.separator());
      case 'native': {
        const text = t(nativeItemMessage[entry.item]);
        const appName = entry.item === 'About' ? options.appName : undefined;
        return keep(await menus.predefined(entry.item, text, appName));
      }
      case 'submenu':
        return keep(await menus.submenu(t(entry.label), await buildAll(entry.entries)));
      case 'command': {
        const { id } = entry;
        const enabled = options.enabled(id);
        const accelerator = options.paused ? null : options.accelerator(id);
        const item = keep(
          await menus.item({
            id,
            text: options.title(id),
            enabled,
            ...(accelerator ? { accelerator } : {}),
            action: () => options.run(id),
          }),
        );
        items.push({ id, item, enabled });
        return item;
      }
    }
  }

  // Siblings are made together; all of them settle before a failure is passed on, so the clean-up
  // below sees every object that was made.
  async function buildAll(entries: readonly MenuEntry[]): Promise<MenuObject[]> {
    const results = await Promise.allSettled(entries.map(build));
    const failed = results.find((r) => r.status === 'rejected');
    if (failed) throw failed.reason;
    return results.map((r) => (r as PromiseFulfilledResult<MenuObject>).value);
  }

  try {
    const submenus = await buildAll(
      layout.map((spec): MenuEntry => ({ kind: 'submenu', ...spec })),
    );
    const root = keep(await menus.menu(submenus));
    await menus.setAppMenu(root);
    return {
      async refresh() {
        const changes: Promise<void>[] = [];
        for (const entry of items) {
          const enabled = options.enabled(entry.id);
          if (enabled === entry.enabled) continue;
          entry.enabled = enabled;
          changes.push(entry.item.setEnabled(enabled));
        }
        await Promise.all(changes);
      },
      close: () => root.close(),
    };
  } catch (error) {
    await Promise.allSettled(made.map((m) => m.close()));
    throw error;
  }
}
