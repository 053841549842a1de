// Paths printed in terminal output: where they are on a line, and what file they name.

/** The cells of one terminal line as xterm.js gives them. */
export interface CellLine {
  readonly length: number;
  getCell(x: number): { getChars(): string; getWidth(): number } | undefined;
}

/** A line's text with, for every UTF-16 unit, the cell column it is drawn in and its width. */
export interface LineText {
  text: string;
  columns: number[];
  widths: number[];
}

/**
 * A terminal line as text, read cell by cell: the second cell of a wide character is skipped, an
 * empty cell counts as a space, trailing blanks are dropped.
 */
export function readLine(line: CellLine): LineText {
  let text = '';
  const columns: number[] = [];
  const widths: number[] = [];
  for (let x = 0; x < line.length; x++) {
    const cell = line.getCell(x);
    if (!cell) break;
    const width = cell.getWidth();
    if (width === 0) continue;
    const chars = cell.getChars() || ' ';
    for (let i = 0; i < chars.length; i++) {
      text += chars[i];
      columns.push(x);
      widths.push(width);
    }
  }
  let end = text.length;
  while (end > 0 && (text[end - 1] === ' ' || text[end - 1] === '\t')) end--;
  return { text: text.slice(0, end), columns: columns.slice(0, end), widths: widths.slice(0, end) };
}

/** A line of plain text, one cell per UTF-16 unit (already-flat text, and tests). */
export function plainLine(text: string): LineText {
  const trimmed = text.replace(/[ \t]+$/, '');
  const columns = Array.from({ length: trimmed.length }, (_, i) => i);
  return { text: trimmed, columns, widths: columns.map(() => 1) };
}

/**
 * `path` against `folder`: absolute and "~" paths as they are; others joined to the folder with
 * "." parts dropped and ".." going up (never above the root). Null when a relative path has no
 * folder to go with.
 */
export function resolvePath(path: string, folder: string | null): string | null {
  if (path.startsWith('/') || path.startsWith('~')) return path;
  if (folder === null || folder === '') return null;
  return joinPath(folder, path.split('/'));
}

/** `folder` with the `parts` appended, normalised as `resolvePath` does. */
export function joinPath(folder: string, parts: readonly string[]): string {
  const out = folder.split('/').filter((p) => p !== '' && p !== '.');
  for (const part of parts) {
    if (part === '' || part === '.') continue;
    if (part === '..') out.pop();
    else out.push(part);
  }
  return `/${out.join('/')}`;
}

const extensions =
  'md|markdown|mdx|txt|log|json|jsonc|yaml|yml|toml|ini|env|csv|xml|html|css|scss|js|mjs|cjs|' +
  'jsx|ts|tsx|py|rs|go|rb|java|kt|swift|c|h|cpp|hpp|cs|sh|bash|zsh|fish|sql|lua|diff|patch|' +
  'png|jpg|jpeg|gif|webp';
// Everything but white space, quotes, backtick, < > | ; : , and brackets of every kind.
const P = '[^\\s"\'`<>|;:,()\\[\\]{}]';
const candidatePattern = new RegExp(
  '(?<![\\w/~.-])' +
    '(' +
    `(?:~|\\.\\.?)?/${P}*` +
    `|${P}*[\\w-]/${P}*` +
    `|[\\w.-]*\\.(?:${extensions})` +
    ')' +
    '(?::(\\d+)(?::(\\d+))?)?' +
    '(?=$|[\\s"\'`<>|;:,.()\\[\\]{}])',
  'giu',
);

export interface PathCandidate {
  /** The path as printed, without a line number or trailing dots. */
  path: string;
  /** Offsets of the path in the line text. */
  start: number;
  end: number;
  line: number | null;
  column: number | null;
}

/** The texts on a line that look like paths, in order. */
export function findPathCandidates(text: string): PathCandidate[] {
  const out: PathCandidate[] = [];
  for (const m of text.matchAll(candidatePattern)) {
    const start = m.index;
    const path = m[1].replace(/\.+$/, '');
    if (path === '' || /^\/+$/.test(path) || path.startsWith('//')) continue;
    if (start > 0 && text[start - 1] === ':') continue;
    out.push({
      path,
      start,
      end: start + path.length,
      line: m[2] !== undefined ? Number(m[2]) : null,
      column: m[3] !== undefined ? Number(m[3]) : null,
    });
  }
  return out;
}
