import type { IDisposable, ILink, Terminal } from '@xterm/xterm';
import type { TerminalClient } from '../../bridge/terminal';
import { findPathCandidates, readLine, resolvePath, type LineText } from './paths';
import { treeContext, treeTargets } from './tree';

// Printed paths that name an existing regular file become links that open it in the viewer.

export interface OpenHow {
  /** The printed path was relative to the pane's folder. */
  relative: boolean;
  /** It was found through the folders of a tree listing above it. */
  tree: boolean;
}

export const fileCheckTtlMs = 3000;
export const fileCheckMaxEntries = 500;

/**
 * Whether a path names a regular file (`doc_stat` succeeds and `doc_is_dir` is false), each answer
 * kept for 3 s so that moving the pointer over output does not flood the core; a failed check
 * counts as "not a file".
 */
export function createFileCheck(
  api: Pick<TerminalClient, 'docStat' | 'docIsDir'>,
  now: () => number = Date.now,
): (path: string) => Promise<boolean> {
  const cache = new Map<string, { at: number; answer: Promise<boolean> }>();
  return (path) => {
    const t = now();
    const kept = cache.get(path);
    if (kept && t - kept.at < fileCheckTtlMs) return kept.answer;
    if (cache.size >= fileCheckMaxEntries) cache.clear();
    const answer = api
      .docStat(path)
      .then(() => api.docIsDir(path))
      .then(
        (isDir) => isDir === false,
        () => false,
      );
    cache.set(path, { at: t, answer });
    return answer;
  };
}

export interface FoundLink {
  /** Offsets of the printed path in the line text. */
  start: number;
  end: number;
  target: string;
  how: OpenHow;
}

/**
 * The links on line `row`: every path candidate that resolves against `folder` (directly or
 * through the tree listing it belongs to) to a regular file.
 */
export async function findLinks(
  getLine: (row: number) => LineText | null,
  row: number,
  folder: string | null,
  isFile: (path: string) => Promise<boolean>,
): Promise<FoundLink[]> {
  const line = getLine(row);
  if (!line) return [];
  const found = await Promise.all(
    findPathCandidates(line.text).map(async (c): Promise<FoundLink | null> => {
      const relative = !c.path.startsWith('/') && !c.path.startsWith('~');
      const direct = resolvePath(c.path, folder);
      if (direct === null) return null;
      const context = relative ? treeContext(getLine, row, c) : null;
      const targets = context && folder ? treeTargets(folder, c.path, context) : [direct];
      // One at a time, most likely first: a listing can give hundreds of guesses.
      for (const target of targets) {
        if (await isFile(target)) {
          return { start: c.start, end: c.end, target, how: { relative, tree: context !== null } };
        }
      }
      return null;
    }),
  );
  return found.filter((l): l is FoundLink => l !== null);
}

export interface PathLinkOptions {
  /** The pane's working folder, or null when unknown. */
  cwd(): string | null;
  onOpenFile(path: string, how: OpenHow): void;
  isFile(path: string): Promise<boolean>;
}

/** Registers the path-link provider on a terminal. */
export function registerPathLinks(term: Terminal, options: PathLinkOptions): IDisposable {
  const getLine = (row: number): LineText | null => {
    const line = term.buffer.active.getLine(row);
    return line ? readLine(line) : null;
  };
  return term.registerLinkProvider({
    provideLinks(bufferLineNumber, callback) {
      const row = bufferLineNumber - 1;
      // A tree listing is read back line by line for every entry on the line: read each once.
      const read = new Map<number, LineText | null>();
      const cached = (r: number) => {
        if (!read.has(r)) read.set(r, getLine(r));
        return read.get(r)!;
      };
      const line = cached(row);
      findLinks(cached, row, options.cwd(), options.isFile).then(
        (links) => {
          if (!line || links.length === 0) return callback(undefined);
          callback(
            links.map((l): ILink => ({
              range: {
                start: { x: line.columns[l.start] + 1, y: bufferLineNumber },
                end: {
                  x: line.columns[l.end - 1] + line.widths[l.end - 1],
                  y: bufferLineNumber,
                },
              },
              text: line.text.slice(l.start, l.end),
              decorations: { pointerCursor: true, underline: true },
              activate: () => options.onOpenFile(l.target, l.how),
            })),
          );
        },
        () => callback(undefined),
      );
    },
  });
}
