import { joinPath, type LineText, type PathCandidate } from './paths';

// Names inside tree listings (`tree`, `eza --tree`, icon listings) only make sense with the
// folders printed above them: the listing is read back upwards to find those folders.

export interface Entry {
  name: string;
  /** Offset of the entry in the line text. */
  start: number;
  /** Cell column of the entry. */
  column: number;
}

const boxDrawing = /[\u2500-\u257F]/u;
const leadingRun = /^(?:[\s\p{S}\p{Co}·•‣›»|]|\uFE0E|\uFE0F|[`+\\]?-{2,})*/u;
const iconEntry =
  /(?<=^|[\s\u2500-\u257F|])(?:(?![\u2500-\u257F])[\p{S}\p{Co}·•‣›]\uFE0F?){1,2} (?=[^\s\p{S}])/gu;

function entryAt(line: LineText, start: number): Entry | null {
  if (start >= line.text.length) return null;
  const name = line.text
    .slice(start)
    .split(/[ \t]{2,}/)[0]
    .replace(/[ \t]+$/, '')
    .replace(/\/$/, '');
  if (name === '') return null;
  return { name, start, column: line.columns[start] };
}

/** What follows the line's leading run of blanks, tree drawing, marks and icons. */
export function lineStartEntry(line: LineText): Entry | null {
  const run = leadingRun.exec(line.text);
  return entryAt(line, run ? run[0].length : 0);
}

/** The entries that follow an icon and a space. */
export function iconEntries(line: LineText): Entry[] {
  const out: Entry[] = [];
  for (const m of line.text.matchAll(iconEntry)) {
    const entry = entryAt(line, m.index + m[0].length);
    if (entry) out.push(entry);
  }
  return out;
}

export interface TreeContext {
  mode: 'tree' | 'icon';
  /** The folders above the entry, nearest first. */
  parents: string[];
  /** Names printed at the top of the listing that may be the folder it lists. */
  roots: string[];
}

export const maxWalkLines = 400;
export const maxParents = 16;
const maxIconStep = 8;
const maxRoots = 12;
const rootLinesAbove = 3;
const rootWord = /^[A-Za-z0-9_.@+-]{1,128}$/;

function rootsAt(getLine: (row: number) => LineText | null, top: number, minColumn: number) {
  const roots: string[] = [];
  for (let row = top; row >= Math.max(0, top - rootLinesAbove); row--) {
    const line = getLine(row);
    if (!line) continue;
    const blanked = [...line.text].map((c) => (boxDrawing.test(c) || c === '|' ? ' ' : c)).join('');
    for (const m of blanked.matchAll(/\S+/g)) {
      const word = m[0].replace(/\/+$/, '');
      const column = line.columns[m.index] ?? m.index;
      if (column < minColumn || !rootWord.test(word) || word === '.' || word === '..') continue;
      if (!roots.includes(word)) roots.push(word);
      if (roots.length === maxRoots) return roots;
    }
  }
  return roots;
}

/**
 * The listing around `candidate` (a name without "/" on line `row`), or null when it is not an
 * entry of a tree or icon listing. `getLine` gives the text of earlier lines.
 */
export function treeContext(
  getLine: (row: number) => LineText | null,
  row: number,
  candidate: PathCandidate,
): TreeContext | null {
  const line = getLine(row);
  if (!line || candidate.path.includes('/')) return null;
  const same = (e: Entry | null | undefined) =>
    !!e && e.start === candidate.start && e.name === candidate.path;
  let mode: TreeContext['mode'];
  let column: number;
  const icon = iconEntries(line).find(same);
  const start = lineStartEntry(line);
  if (icon) {
    mode = 'icon';
    column = icon.column;
  } else if (start && same(start)) {
    mode = 'tree';
    column = start.column;
  } else return null;

  const parents: string[] = [];
  let top = -1;
  for (let r = row - 1; r >= 0 && r >= row - maxWalkLines; r--) {
    const above = getLine(r);
    if (!above) continue;
    const entry = mode === 'tree' ? lineStartEntry(above) : iconEntries(above).pop();
    if (!entry || entry.column >= column) continue;
    top = r;
    if (mode === 'icon' && column - entry.column > maxIconStep) break;
    if (entry.name.includes('/') || entry.name === '.' || entry.name === '..') break;
    parents.push(entry.name);
    column = entry.column;
    if (column === 0 || parents.length === maxParents) break;
  }
  const roots = top < 0 ? [] : rootsAt(getLine, top, mode === 'tree' ? 0 : Math.max(0, column - 4));
  return { mode, parents, roots };
}

/** The paths an entry may stand for, most likely first. */
export function treeTargets(folder: string, name: string, context: TreeContext): string[] {
  const outerFirst = [...context.parents].reverse();
  const chains: string[][] = [];
  for (let k = 0; k <= outerFirst.length; k++) chains.push([...outerFirst.slice(k), name]);
  const out = chains.map((c) => joinPath(folder, c));
  const folderParts = folder.split('/').filter((p) => p !== '');
  for (const root of context.roots) {
    const bases = [joinPath(folder, [root])];
    for (let n = folderParts.length; n > 0; n--) {
      if (folderParts[n - 1] === root) bases.push(joinPath('/', folderParts.slice(0, n)));
    }
    for (const base of bases) for (const c of chains) out.push(joinPath(base, c));
  }
  return [...new Set(out)];
}
