import type { TerminalClient } from '../../bridge/terminal';
import type { Json } from '../../bridge/types';
import type { CompletionContext, PathAnswer } from './engine';
import type { SpecGenerator } from './spec';
import { builtInSpecs, type SpecLibrary } from './specs';

// The engine's view of one pane: its folder, its history and the core's completion commands.

export const historyRecentLimit = 200;
export const shellHistoryLimit = 2000;
export const maxHistory = historyRecentLimit + shellHistoryLimit;
/** The core kills a generator program after this long, so the composer never waits longer. */
export const generatorTimeoutMs = 200;

type Api = Pick<
  TerminalClient,
  'historyRecent' | 'shellHistory' | 'completePaths' | 'completeGenerator'
>;

/**
 * The history list of a pane: the program's own commands for the folder (those run here first),
 * then, when `withShellHistory` (the setting composer.shellHistory), the login shell's history;
 * each command once. A source that fails adds nothing.
 */
export async function loadCompletionHistory(
  api: Api,
  cwd: string | null,
  withShellHistory: boolean,
): Promise<string[]> {
  const [recent, shell] = await Promise.all([
    api.historyRecent(cwd, historyRecentLimit).catch(() => []),
    withShellHistory ? api.shellHistory(shellHistoryLimit).catch(() => []) : [],
  ]);
  const seen = new Set<string>();
  for (const command of [...recent.map((h) => h.command), ...shell]) {
    if (typeof command === 'string' && command.trim() !== '') seen.add(command);
    if (seen.size === maxHistory) break;
  }
  return [...seen];
}

const texts = (value: Json): string[] =>
  Array.isArray(value) ? value.filter((t): t is string => typeof t === 'string') : [];

export interface PaneCompletionOptions {
  api: Api;
  /** The pane's working folder; without one, paths and generators answer nothing. */
  cwd: string | null;
  history: readonly string[];
  library?: SpecLibrary;
}

/** The context the engine completes against for one pane. */
export function createCompletionContext(options: PaneCompletionOptions): CompletionContext {
  const { api, cwd, history } = options;
  const library = options.library ?? builtInSpecs();
  const usable = cwd !== null && cwd !== '';
  return {
    loadSpec: (name) => library.loadSpec(name),
    specNames: () => library.specNames(),
    history: () => history,
    paths: (partial, dirsOnly): Promise<PathAnswer[]> =>
      usable ? api.completePaths(cwd, partial, dirsOnly) : Promise.resolve([]),
    generator: (g: SpecGenerator) =>
      usable
        ? api.completeGenerator(cwd, g as unknown as Json, generatorTimeoutMs).then(texts)
        : Promise.resolve([]),
  };
}
