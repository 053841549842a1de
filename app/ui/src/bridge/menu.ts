// The page client of the window shell's menu interface ("plugin:menu|..." and
// "plugin:resources|close"). Loaded on demand by the application menu; the browser preview has no
// native menu and never loads it.
//
// The shell keeps every menu object under a resource id until the page closes it; an item reports
// a pick through its channel argument with the item's id.

import { nativeTransport, type Channel, type Transport } from './transport';

/** The standard items of the platform, by the names the shell knows them under. */
export type NativeItem =
  | 'About'
  | 'Undo'
  | 'Redo'
  | 'Cut'
  | 'Copy'
  | 'Paste'
  | 'SelectAll'
  | 'Fullscreen'
  | 'Minimize'
  | 'Maximize'
  | 'Services'
  | 'Hide'
  | 'HideOthers'
  | 'ShowAll'
  | 'BringAllToFront';

/** One object the shell holds for the page. Closing it closes what it was built from. */
export interface MenuObject {
  readonly rid: number;
  close(): Promise<void>;
}

export interface MenuItemObject extends MenuObject {
  setEnabled(enabled: boolean): Promise<void>;
}

export interface NewMenuItem {
  id: string;
  text: string;
  enabled: boolean;
  /** In the shortcut grammar ("Ctrl+Shift+D"); the shell turns it into its own notation. */
  accelerator?: string;
  action: () => void;
}

export interface MenuInterface {
  separator(): Promise<MenuObject>;
  /** A standard item with its text; the About item also carries the application's name. */
  predefined(item: NativeItem, text: string, appName?: string): Promise<MenuObject>;
  submenu(text: string, items: readonly MenuObject[]): Promise<MenuObject>;
  item(item: NewMenuItem): Promise<MenuItemObject>;
  menu(submenus: readonly MenuObject[]): Promise<MenuObject>;
  setAppMenu(menu: MenuObject): Promise<void>;
}

interface Created {
  rid: number;
}

export function createMenuInterface(transport: Transport): MenuInterface {
  const release = (rid: number) => transport.invoke<null>('plugin:resources|close', { rid });

  async function create(
    kind: string,
    options: object,
    parts: readonly MenuObject[] = [],
    channel?: Channel,
  ): Promise<MenuObject> {
    const args = channel ? { kind, options, handler: channel } : { kind, options };
    let created: Created;
    try {
      created = await transport.invoke<Created>('plugin:menu|new', args);
    } catch (error) {
      channel?.close();
      throw error;
    }
    let closed = false;
    return {
      rid: created.rid,
      async close() {
        if (closed) return;
        closed = true;
        channel?.close();
        await Promise.all([release(created.rid), ...parts.map((p) => p.close())]);
      },
    };
  }

  return {
    separator: () => create('Predefined', { item: 'Separator' }),
    predefined: (item, text, appName) =>
      create('Predefined', appName === undefined ? { item, text } : { item, text, name: appName }),
    submenu: (text, items) => create('Submenu', { text, items: items.map((i) => i.rid) }, items),
    async item({ id, text, enabled, accelerator, action }) {
      const channel = transport.channel<string>(() => action());
      const options = accelerator ? { id, text, enabled, accelerator } : { id, text, enabled };
      const made = await create('MenuItem', options, [], channel);
      return {
        ...made,
        async setEnabled(value: boolean) {
          await transport.invoke<null>('plugin:menu|set_enabled', {
            rid: made.rid,
            enabled: value,
          });
        },
      };
    },
    menu: (submenus) => create('Menu', { items: submenus.map((s) => s.rid) }, submenus),
    async setAppMenu(menu) {
      await transport.invoke<null>('plugin:menu|set_as_app_menu', { rid: menu.rid });
    },
  };
}

/** The menu interface over the page's native transport. */
export function nativeMenuInterface(): MenuInterface {
  return createMenuInterface(nativeTransport());
}
