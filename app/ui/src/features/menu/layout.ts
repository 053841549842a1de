// The application menu's layout: five menus of the built-in commands and the platform's standard
// items, in the order the menu bar shows them.
import type { NativeItem } from '../../bridge/menu';

export type MenuEntry =
  | { kind: 'command'; id: string }
  | { kind: 'native'; item: NativeItem }
  | { kind: 'separator' }
  | { kind: 'submenu'; label: string; entries: readonly MenuEntry[] };

export interface MenuSpec {
  label: string;
  entries: readonly MenuEntry[];
}

/** The message of each standard item's text. */
export const nativeItemMessage: Readonly<Record<NativeItem, string>> = {
  About: 'menu-about',
  Services: 'menu-services',
  Hide: 'menu-hide',
  HideOthers: 'menu-hide-others',
  ShowAll: 'menu-show-all',
  Undo: 'menu-undo',
  Redo: 'menu-redo',
  Cut: 'menu-cut',
  Copy: 'menu-copy',
  Paste: 'menu-paste',
  SelectAll: 'menu-select-all',
  Fullscreen: 'menu-fullscreen',
  Minimize: 'menu-minimize',
  Maximize: 'menu-zoom',
  BringAllToFront: 'menu-bring-all-to-front',
};

/** Standard items that only macOS has; elsewhere they are left out of the layout. */
export const macOnlyItems: ReadonlySet<NativeItem> = new Set([
  'Services',
  'Hide',
  'HideOthers',
  'ShowAll',
  'BringAllToFront',
]);

const sep: MenuEntry = { kind: 'separator' };
const cmd = (id: string): MenuEntry => ({ kind: 'command', id });
const native = (item: NativeItem): MenuEntry => ({ kind: 'native', item });
const sub = (label: string, ids: readonly string[]): MenuEntry => ({
  kind: 'submenu',
  label,
  entries: ids.map(cmd),
});
const ways = (prefix: string) => ['Left', 'Right', 'Up', 'Down'].map((d) => `pane.${prefix}${d}`);

const fullLayout: readonly MenuSpec[] = [
  {
    label: 'menu-app',
    entries: [
      native('About'),
      cmd('app.checkUpdates'),
      sep,
      cmd('settings.open'),
      cmd('keyboard.open'),
      sep,
      native('Services'),
      sep,
      native('Hide'),
      native('HideOthers'),
      native('ShowAll'),
      sep,
      cmd('app.reload'),
      cmd('app.restart'),
      cmd('app.quit'),
    ],
  },
  {
    label: 'menu-file',
    entries: [
      cmd('tab.new'),
      cmd('tab.reopen'),
      cmd('fold.new'),
      sep,
      cmd('pane.splitRight'),
      cmd('pane.splitDown'),
      cmd('pane.stackNew'),
      sep,
      cmd('pane.attach'),
      cmd('attachments.openFolder'),
      cmd('viewer.openFile'),
      sep,
      cmd('pane.rename'),
      cmd('tab.rename'),
      sep,
      cmd('pane.close'),
      cmd('tab.close'),
    ],
  },
  {
    label: 'menu-edit',
    entries: [
      native('Undo'),
      native('Redo'),
      sep,
      native('Cut'),
      native('Copy'),
      native('Paste'),
      native('SelectAll'),
      sep,
      cmd('find.open'),
    ],
  },
  {
    label: 'menu-view',
    entries: [
      cmd('palette.open'),
      sep,
      cmd('sidebar.toggle'),
      cmd('sidebar.focus'),
      cmd('viewer.toggle'),
      cmd('viewer.toggleMode'),
      cmd('viewer.toggleWrap'),
      sep,
      cmd('theme.choose'),
      cmd('theme.next'),
      sep,
      cmd('titlebar.toggle'),
      cmd('activity.toggle'),
      cmd('fold.panel'),
      cmd('fold.list'),
      cmd('overlays.toggle'),
      cmd('help.open'),
      sep,
      cmd('pane.zoom'),
      cmd('pane.even'),
      sep,
      cmd('block.prev'),
      cmd('block.next'),
      sep,
      native('Fullscreen'),
    ],
  },
  {
    label: 'menu-window',
    entries: [
      native('Minimize'),
      native('Maximize'),
      sep,
      cmd('pane.next'),
      cmd('pane.prev'),
      cmd('pane.stackNext'),
      cmd('pane.stackPrev'),
      cmd('pane.unstack'),
      sub('menu-focus-pane', ways('focus')),
      sub('menu-resize-pane', ways('resize')),
      sub('menu-swap-pane', ways('swap')),
      sep,
      cmd('tab.next'),
      cmd('tab.prev'),
      cmd('tab.moveLeft'),
      cmd('tab.moveRight'),
      sub(
        'menu-go-to-tab',
        Array.from({ length: 9 }, (_, i) => `tab.goto.${i + 1}`),
      ),
      sep,
      native('BringAllToFront'),
    ],
  },
];

/**
 * Drops the entries this platform lacks and the separators that would then stand at an edge or
 * next to another separator.
 */
function forPlatform(entries: readonly MenuEntry[], mac: boolean): MenuEntry[] {
  const out: MenuEntry[] = [];
  for (const entry of entries) {
    if (entry.kind === 'native' && !mac && macOnlyItems.has(entry.item)) continue;
    if (entry.kind === 'separator' && (out.length === 0 || out.at(-1)?.kind === 'separator')) {
      continue;
    }
    out.push(
      entry.kind === 'submenu' ? { ...entry, entries: forPlatform(entry.entries, mac) } : entry,
    );
  }
  if (out.at(-1)?.kind === 'separator') out.pop();
  return out;
}

/**
 * The five menus. On macOS every standard item is in; elsewhere (the GTK menu bar) Services,
 * Hide, Hide Others, Show All and Bring All to Front are left out.
 */
export function appMenuLayout(mac: boolean): readonly MenuSpec[] {
  return fullLayout.map((m) => ({ label: m.label, entries: forPlatform(m.entries, mac) }));
}
