import {
  createContext,
  useContext,
  useEffect,
  useMemo,
  useSyncExternalStore,
  type ReactNode,
} from 'react';
import { InertTilePlatform, type TilePlatform } from './tilePlatform';
import {
  useApp,
  useAppStore,
  useRenameStore,
  useSidebarStore,
  useTitleBarStore,
} from '../app-store';
import { useI18n } from '../i18n';
import { useActivityStore } from '../activity';
import { useHelpStore } from '../help';
import { useViewerStore } from '../viewer';
import { useWorkspaceStore } from '../workspace';
import {
  assignShortcuts,
  resetShortcuts,
  resolveBindings,
  sanitizeBindings,
  type Bindings,
  type ResolvedBindings,
} from './bindings';
import { createDispatcher, type Dispatch } from './dispatcher';
import { usePaletteStore } from './palette';
import { useShortcutPauseStore } from './pause';
import type { CommandContext, CommandStores } from './run';
import { chordFromEvent, displayShortcut, isMacPlatform } from './shortcuts';
import { commandListOf, type CommandDef, type TileCommand } from './table';

/**
 * What a tile platform may offer beyond the shell's needs: the commands its running tiles
 * registered, and a way to hear when that list is replaced (a tile started or stopped).
 */
export interface TileCommandSource {
  commands(): readonly TileCommand[];
  subscribeCommands(listener: () => void): () => void;
}

export type CommandTiles = TilePlatform & Partial<TileCommandSource>;

interface CommandValue {
  dispatch: Dispatch;
  context: CommandContext;
  tiles: CommandTiles;
}

const CommandCtx = createContext<CommandValue | null>(null);

const noTileCommands: readonly TileCommand[] = [];
const noSubscription = () => () => {};

/** The stores commands act on, from their providers; the same objects while the providers stay. */
export function useCommandStores(): CommandStores {
  const app = useAppStore();
  const workspace = useWorkspaceStore();
  const viewer = useViewerStore();
  const activity = useActivityStore();
  const help = useHelpStore();
  const palette = usePaletteStore();
  const titleBar = useTitleBarStore();
  const sidebar = useSidebarStore();
  const renames = useRenameStore();
  return useMemo(
    () => ({ app, activity, help, palette, titleBar, sidebar, renames, viewer, workspace }),
    [app, activity, help, palette, titleBar, sidebar, renames, viewer, workspace],
  );
}

export function CommandProvider({
  tiles = InertTilePlatform,
  children,
}: {
  tiles?: CommandTiles;
  children: ReactNode;
}) {
  const stores = useCommandStores();
  const { dir } = useI18n();
  const value = useMemo<CommandValue>(() => {
    const context: CommandContext = { ...stores, dir, tiles };
    return { dispatch: createDispatcher(context), context, tiles };
  }, [stores, dir, tiles]);
  return <CommandCtx.Provider value={value}>{children}</CommandCtx.Provider>;
}

function useCommandValue(): CommandValue {
  const value = useContext(CommandCtx);
  if (!value) throw new Error('useDispatch must be used inside <CommandProvider>');
  return value;
}

export function useDispatch(): Dispatch {
  return useCommandValue().dispatch;
}

/** The stores, direction and tile platform that commands run against (the palette's context). */
export function useCommandContext(): CommandContext {
  return useCommandValue().context;
}

/** The built-in table, then the commands of running tiles; follows tiles starting and stopping. */
export function useCommandList(): readonly CommandDef[] {
  const source: CommandTiles = useContext(CommandCtx)?.tiles ?? InertTilePlatform;
  const subscribe = useMemo(
    () => source.subscribeCommands?.bind(source) ?? noSubscription,
    [source],
  );
  const tileCommands = useSyncExternalStore(subscribe, () => source.commands?.() ?? noTileCommands);
  return useMemo(() => commandListOf(tileCommands), [tileCommands]);
}

/** The effective shortcuts of the command list under the user's `keyboard.bindings`. */
export function useResolvedBindings(): ResolvedBindings {
  const list = useCommandList();
  const raw = useApp((s) => s.settings.values['keyboard.bindings']);
  return useMemo(() => resolveBindings(sanitizeBindings(raw), isMacPlatform(), list), [raw, list]);
}

/** The first effective shortcut of `id` as this platform writes it ("Ctrl+Shift+Q", "⇧⌘Q"), or null. */
export function useShortcutText(id: string): string | null {
  const first = useResolvedBindings().byCommand[id]?.[0];
  return first ? displayShortcut(first, isMacPlatform()) : null;
}

export interface ShortcutEditing {
  /** The stored overrides, sanitised. */
  bindings: Bindings;
  resolved: ResolvedBindings;
  mac: boolean;
  commands: readonly CommandDef[];
  /** Each answers null once stored, or the core's error text (the bindings in effect stay). */
  assign(id: string, shortcuts: readonly string[]): Promise<string | null>;
  reset(id: string): Promise<string | null>;
  resetAll(): Promise<string | null>;
}

/** The editing operations over `keyboard.bindings` for the current platform and command list. */
export function useShortcutEditing(): ShortcutEditing {
  const app = useAppStore();
  const commands = useCommandList();
  const raw = useApp((s) => s.settings.values['keyboard.bindings']);
  return useMemo(() => {
    const mac = isMacPlatform();
    const bindings = sanitizeBindings(raw);
    const store = (next: Bindings) => app.getState().setSetting('keyboard.bindings', next);
    return {
      bindings,
      resolved: resolveBindings(bindings, mac, commands),
      mac,
      commands,
      assign: (id, shortcuts) => store(assignShortcuts(bindings, id, shortcuts, mac, commands)),
      reset: (id) => store(resetShortcuts(bindings, id)),
      resetAll: () => store({}),
    };
  }, [app, commands, raw]);
}

/**
 * The global shortcut listener: one capture-phase keydown listener on the window, so a bound
 * shortcut reaches its command before any focused field, the composer or the terminal sees it.
 */
export function useShortcutListener(): void {
  const dispatch = useDispatch();
  const bindings = useResolvedBindings();
  const pause = useShortcutPauseStore();
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (pause.getState().paused) return;
      const chord = chordFromEvent(event);
      if (chord === null || !Object.hasOwn(bindings.byChord, chord)) return;
      const id = bindings.byChord[chord];
      event.preventDefault();
      event.stopPropagation();
      void dispatch(id, 'key');
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [dispatch, bindings, pause]);
}

export function ShortcutListener(): null {
  useShortcutListener();
  return null;
}
