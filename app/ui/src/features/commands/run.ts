// Whether a command can run now, and what it does. Every source (keys, palette, menu) ends here.
import { emitUi, uiEvents } from '../../lib/events';
import type { TilePlatform } from './tilePlatform';
import type { ActivityStore } from '../activity';
import type { AppStore, RenameStore, SidebarStore, TitleBarStore } from '../app-store';
import type { HelpStore } from '../help';
import type { PaletteStore } from './palette';
import type { ViewerStore } from '../viewer';
import type { Direction as TextDirection } from '../i18n';
import { nextPalette } from '../theme';
import { confirmClose, defaultLaunch, shownPanes, stackMembers } from '../workspace';
import type { WorkspaceStore, WorkspaceTab, Direction } from '../workspace';

/** The stores the commands act on. */
export interface CommandStores {
  app: AppStore;
  activity: ActivityStore;
  help: HelpStore;
  palette: PaletteStore;
  titleBar: TitleBarStore;
  sidebar: SidebarStore;
  renames: RenameStore;
  viewer: ViewerStore;
  workspace: WorkspaceStore;
}

export interface CommandContext extends CommandStores {
  dir: TextDirection;
  /** Absent in the native menu's context, which knows no tile commands. */
  tiles?: Pick<TilePlatform, 'hasCommand' | 'runCommand' | 'isCovered'>;
}

const alwaysPrefixes = ['palette.', 'settings.', 'keyboard.', 'theme.', 'sidebar.', 'fold.'];
const alwaysIds: ReadonlySet<string> = new Set([
  'tab.new',
  'attachments.openFolder',
  'viewer.toggle',
  'viewer.openFile',
  'viewer.toggleMode',
  'viewer.toggleWrap',
  'app.quit',
  'app.restart',
  'app.reload',
  'titlebar.toggle',
  'activity.toggle',
  'help.open',
  'app.checkUpdates',
  'overlays.toggle',
]);
const splitPrefixes = [
  'pane.next',
  'pane.prev',
  'pane.focus',
  'pane.resize',
  'pane.even',
  'pane.swap',
];
const stackIds: ReadonlySet<string> = new Set(['pane.stackNext', 'pane.stackPrev', 'pane.unstack']);

function activeTabOf(ctx: CommandContext): WorkspaceTab | undefined {
  const ws = ctx.workspace.getState();
  return ws.tabs.find((t) => t.id === ws.activeTab);
}

function gotoIndex(id: string): number | null {
  const m = /^tab\.goto\.([1-9])$/.exec(id);
  return m ? Number(m[1]) : null;
}

export function isCommandEnabled(id: string, ctx: CommandContext): boolean {
  if (ctx.tiles?.hasCommand(id)) return true;
  const ws = ctx.workspace.getState();
  if (id === 'tab.reopen') return ws.closedTabs.length > 0;
  if (alwaysIds.has(id) || alwaysPrefixes.some((p) => id.startsWith(p))) return true;
  const n = gotoIndex(id);
  if (n !== null) return ws.tabs.length >= n;
  if (['tab.next', 'tab.prev', 'tab.moveLeft', 'tab.moveRight'].includes(id)) {
    return ws.tabs.length > 1;
  }
  const tab = activeTabOf(ctx);
  if (!tab) return false;
  const shown = shownPanes(tab.root).length;
  if (splitPrefixes.some((p) => id.startsWith(p))) return shown > 1 && tab.zoomed === null;
  if (id === 'pane.zoom') return shown > 1;
  if (stackIds.has(id)) return stackMembers(tab.root, tab.activePane).length >= 2;
  return true;
}

/** The side the user sees: in a right-to-left locale the left arrow points at the inline end. */
function directionOf(side: string, dir: TextDirection): Direction | null {
  switch (side) {
    case 'Up':
      return 'up';
    case 'Down':
      return 'down';
    case 'Left':
      return dir === 'rtl' ? 'inline-end' : 'inline-start';
    case 'Right':
      return dir === 'rtl' ? 'inline-start' : 'inline-end';
    default:
      return null;
  }
}

const resizeStep = 0.05;

type Effect = (ctx: CommandContext) => void;

const ws = (ctx: CommandContext) => ctx.workspace.getState();
const app = (ctx: CommandContext) => ctx.app.getState();
const viewer = (ctx: CommandContext) => ctx.viewer.getState();
const activity = (ctx: CommandContext) => ctx.activity.getState();
const help = (ctx: CommandContext) => ctx.help.getState();
const event =
  (name: string, detail?: unknown): Effect =>
  () =>
    emitUi(name, detail);

const effects: Readonly<Record<string, Effect>> = {
  'tab.new': (c) => void ws(c).newTab(defaultLaunch(app(c).settings.values)),
  'tab.close': (c) => {
    const id = ws(c).activeTab;
    if (id) ws(c).requestClose('tab', id, confirmClose(app(c).settings.values));
  },
  'tab.reopen': (c) => void ws(c).reopenTab(),
  'tab.next': (c) => ws(c).cycleTab(1),
  'tab.prev': (c) => ws(c).cycleTab(-1),
  'tab.moveLeft': (c) => ws(c).moveActiveTab(c.dir === 'rtl' ? 1 : -1),
  'tab.moveRight': (c) => ws(c).moveActiveTab(c.dir === 'rtl' ? -1 : 1),
  'tab.rename': (c) => c.renames.getState().requestTabRename(ws(c).activeTab),
  'pane.splitRight': (c) => void ws(c).split('row'),
  'pane.splitDown': (c) => void ws(c).split('column'),
  'pane.close': (c) => {
    const tab = activeTabOf(c);
    if (tab) ws(c).requestClose('pane', tab.activePane, confirmClose(app(c).settings.values));
  },
  'pane.next': (c) => ws(c).cyclePane(1),
  'pane.prev': (c) => ws(c).cyclePane(-1),
  'pane.even': (c) => ws(c).evenOut(),
  'pane.zoom': (c) => ws(c).toggleZoom(),
  'pane.stackNew': (c) => void ws(c).newInStack(),
  'pane.stackNext': (c) => ws(c).stepStack(1),
  'pane.stackPrev': (c) => ws(c).stepStack(-1),
  'pane.unstack': (c) => ws(c).unstack(),
  'pane.rename': (c) => c.renames.getState().requestRename(activeTabOf(c)?.activePane ?? null),
  'find.open': event(uiEvents.find),
  'pane.attach': (c) => emitUi(uiEvents.attachPick, { paneId: activeTabOf(c)?.activePane ?? null }),
  'viewer.toggle': (c) => viewer(c).setViewerOpen(!viewer(c).viewerOpen),
  'viewer.openFile': event(uiEvents.viewerPick),
  'viewer.toggleMode': (c) =>
    viewer(c).setViewerMode(viewer(c).viewerMode === 'raw' ? 'preview' : 'raw'),
  'viewer.toggleWrap': (c) => viewer(c).setViewerFormat({ wrap: !viewer(c).viewerFormat.wrap }),
  'attachments.openFolder': event(uiEvents.attachmentsFolder),
  'block.prev': event(uiEvents.blockNav, { dir: -1 }),
  'block.next': event(uiEvents.blockNav, { dir: 1 }),
  'palette.open': (c) => c.palette.getState().setPaletteOpen(true),
  'settings.open': (c) => app(c).setSettingsOpen(true),
  'keyboard.open': (c) => app(c).setSettingsOpen(true, 'keyboard'),
  'theme.choose': (c) => app(c).setSettingsOpen(true, 'appearance'),
  'theme.next': (c) => void app(c).setThemeName(nextPalette(app(c).themeName)),
  'app.quit': (c) => void app(c).requestQuit(),
  'app.restart': event(uiEvents.restartRequested),
  'app.reload': (c) => void app(c).reloadWindow(),
  'titlebar.toggle': (c) => {
    const bar = c.titleBar.getState();
    bar.setTitleBarOpen(!bar.titleBarOpen);
  },
  'activity.toggle': (c) => void activity(c).setActivityOpen(!activity(c).activityOpen),
  'help.open': (c) => help(c).showHelp('shell.welcome'),
  'app.checkUpdates': event(uiEvents.updateCheck),
  'sidebar.toggle': (c) => {
    const sidebar = c.sidebar.getState();
    sidebar.setSidebarOpen(!sidebar.sidebarOpen);
  },
  'sidebar.focus': (c) => c.sidebar.getState().focusSidebar(),
  'overlays.toggle': (c) =>
    void app(c).setSetting(
      'appearance.tileOverlays',
      app(c).settings.values['appearance.tileOverlays'] === false,
    ),
  'fold.new': event(uiEvents.foldNew),
  'fold.panel': event(uiEvents.foldPanel, { smart: true }),
  'fold.list': event(uiEvents.foldPanel, { all: true }),
};

function effectOf(id: string): Effect | null {
  if (Object.hasOwn(effects, id)) return effects[id];
  const n = gotoIndex(id);
  if (n !== null) {
    return (c) => {
      const tab = ws(c).tabs[n - 1];
      if (tab) ws(c).activateTab(tab.id);
    };
  }
  const m = /^pane\.(focus|resize|swap)(Left|Right|Up|Down)$/.exec(id);
  if (!m) return null;
  const [, kind, side] = m;
  return (c) => {
    const d = directionOf(side, c.dir)!;
    if (kind === 'focus') ws(c).focusDirection(d);
    else if (kind === 'resize') ws(c).resizeActive(d, resizeStep);
    else ws(c).swapActive(d);
  };
}

/**
 * Runs the command when it is enabled. A tile command answers what its tile platform answers;
 * disabled and unknown ids answer false and do nothing.
 */
export function executeCommand(id: string, ctx: CommandContext): boolean | Promise<boolean> {
  if (!isCommandEnabled(id, ctx)) return false;
  if (ctx.tiles?.hasCommand(id)) return ctx.tiles.runCommand(id);
  const effect = effectOf(id);
  if (!effect) return false;
  effect(ctx);
  return true;
}
