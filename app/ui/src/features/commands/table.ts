// The built-in commands. Their order matters: it decides who owns a shortcut two commands list,
// the palette's order among equal matches and the rows of the shortcut editor.

export type CommandCategory = 'tabs' | 'panes' | 'terminal' | 'app' | 'tiles';

export interface CommandDef {
  id: string;
  category: CommandCategory;
  /** Default shortcuts on macOS. */
  mac: readonly string[];
  /** Default shortcuts on every other platform. */
  other: readonly string[];
  /** False only for the commands the palette does not list. */
  palette?: false;
  titleArgs?: Readonly<Record<string, string | number>>;
  /** Literal title; tile commands only, built-in commands take theirs from the catalogs. */
  title?: string;
}

/** A command a running tile registered, as the tile platform holds it. */
export interface TileCommand {
  id: string;
  tileId: string;
  title: string;
  mac: string;
  other: string;
}

function def(
  id: string,
  category: CommandCategory,
  mac: readonly string[],
  other: readonly string[],
): CommandDef {
  return { id, category, mac, other };
}

const arrows = ['Left', 'Right', 'Up', 'Down'] as const;

function fourWays(prefix: string, mac: string | null, other: string | null): CommandDef[] {
  return arrows.map((side) =>
    def(
      `pane.${prefix}${side}`,
      'panes',
      mac ? [`${mac}+Arrow${side}`] : [],
      other ? [`${other}+Arrow${side}`] : [],
    ),
  );
}

function gotoTabs(): CommandDef[] {
  return Array.from({ length: 9 }, (_, i) => ({
    ...def(`tab.goto.${i + 1}`, 'tabs', [`Meta+${i + 1}`], [`Alt+${i + 1}`]),
    palette: false as const,
    titleArgs: { n: i + 1 },
  }));
}

export const commandTable: readonly CommandDef[] = [
  def('tab.new', 'tabs', ['Meta+T'], ['Ctrl+Shift+T']),
  def('tab.close', 'tabs', ['Shift+Meta+W'], ['Ctrl+Alt+Shift+W']),
  def('tab.reopen', 'tabs', ['Shift+Meta+T'], ['Ctrl+Alt+Shift+T']),
  def('tab.next', 'tabs', ['Ctrl+Tab', 'Shift+Meta+BracketRight'], ['Ctrl+Tab', 'Ctrl+PageDown']),
  def(
    'tab.prev',
    'tabs',
    ['Ctrl+Shift+Tab', 'Shift+Meta+BracketLeft'],
    ['Ctrl+Shift+Tab', 'Ctrl+PageUp'],
  ),
  def('tab.moveLeft', 'tabs', [], []),
  def('tab.moveRight', 'tabs', [], []),
  def('tab.rename', 'tabs', [], []),
  ...gotoTabs(),
  def('pane.splitRight', 'panes', ['Meta+D'], ['Ctrl+Shift+D']),
  def('pane.splitDown', 'panes', ['Shift+Meta+D'], ['Ctrl+Shift+E']),
  def('pane.close', 'panes', ['Meta+W'], ['Ctrl+Shift+W']),
  def('pane.next', 'panes', ['Meta+BracketRight'], ['Ctrl+Shift+BracketRight']),
  def('pane.prev', 'panes', ['Meta+BracketLeft'], ['Ctrl+Shift+BracketLeft']),
  ...fourWays('focus', 'Alt+Meta', 'Ctrl+Shift'),
  ...fourWays('resize', 'Ctrl+Meta', 'Ctrl+Alt+Shift'),
  ...fourWays('swap', null, null),
  def('pane.even', 'panes', ['Ctrl+Meta+Equal'], ['Ctrl+Alt+Shift+Equal']),
  def('pane.zoom', 'panes', ['Shift+Meta+Enter'], ['Ctrl+Shift+Enter']),
  def('pane.rename', 'panes', [], []),
  def('pane.stackNew', 'panes', ['Alt+Meta+T'], ['Ctrl+Alt+Shift+N']),
  def('pane.stackNext', 'panes', ['Alt+Meta+BracketRight'], ['Ctrl+Alt+Shift+PageDown']),
  def('pane.stackPrev', 'panes', ['Alt+Meta+BracketLeft'], ['Ctrl+Alt+Shift+PageUp']),
  def('pane.unstack', 'panes', [], []),
  def('find.open', 'terminal', ['Meta+F'], ['Ctrl+Shift+F']),
  def('pane.attach', 'terminal', ['Shift+Meta+A'], ['Ctrl+Shift+A']),
  def('attachments.openFolder', 'app', [], []),
  def('viewer.toggle', 'app', ['Alt+Meta+B'], ['Ctrl+Alt+Shift+B']),
  def('viewer.openFile', 'app', ['Meta+O'], ['Ctrl+Shift+O']),
  def('viewer.toggleMode', 'app', [], []),
  def('viewer.toggleWrap', 'app', [], []),
  def('block.prev', 'terminal', ['Meta+ArrowUp'], ['Alt+Shift+ArrowUp']),
  def('block.next', 'terminal', ['Meta+ArrowDown'], ['Alt+Shift+ArrowDown']),
  def('palette.open', 'app', ['Meta+K', 'Shift+Meta+P'], ['Ctrl+Shift+K', 'Ctrl+Shift+P']),
  def('settings.open', 'app', ['Meta+Comma'], ['Ctrl+Comma']),
  def('app.quit', 'app', ['Meta+Q'], ['Ctrl+Shift+Q']),
  def('app.reload', 'app', ['Shift+Meta+R'], ['Ctrl+Shift+R']),
  def('app.restart', 'app', [], []),
  def('titlebar.toggle', 'app', ['Shift+Meta+B'], ['Ctrl+Alt+Shift+H']),
  def('activity.toggle', 'app', [], []),
  def('help.open', 'app', [], []),
  def('app.checkUpdates', 'app', [], []),
  def('keyboard.open', 'app', [], []),
  def('sidebar.toggle', 'app', ['Meta+B'], ['Ctrl+Shift+B']),
  def('sidebar.focus', 'app', ['Shift+Meta+E'], ['Ctrl+Alt+Shift+E']),
  def('overlays.toggle', 'app', ['Alt+Meta+O'], ['Ctrl+Alt+O']),
  def('theme.choose', 'app', [], []),
  def('theme.next', 'app', [], []),
  def('fold.new', 'app', [], []),
  def('fold.panel', 'app', ['Shift+Meta+F'], ['Ctrl+Alt+Shift+F']),
  def('fold.list', 'app', [], []),
];

const byId: ReadonlyMap<string, CommandDef> = new Map(commandTable.map((c) => [c.id, c]));

export function findCommand(id: string): CommandDef | undefined {
  return byId.get(id);
}

/** "cmd-" and the id in kebab case; the nine go-to-tab commands share "cmd-tab-goto". */
export function commandTitleId(id: string): string {
  const base = /^tab\.goto\.[0-9]$/.test(id) ? 'tab.goto' : id;
  return 'cmd-' + base.replace(/\./g, '-').replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
}

export function categoryTitleId(category: string): string {
  return 'cmd-category-' + category;
}

export function tileCommandDef(command: TileCommand): CommandDef {
  return {
    id: command.id,
    category: 'tiles',
    mac: command.mac ? [command.mac] : [],
    other: command.other ? [command.other] : [],
    title: command.title,
  };
}

/** The built-in table, then the commands of running tiles in the platform's order. */
export function commandListOf(tileCommands: readonly TileCommand[]): readonly CommandDef[] {
  return tileCommands.length === 0
    ? commandTable
    : [...commandTable, ...tileCommands.map(tileCommandDef)];
}
