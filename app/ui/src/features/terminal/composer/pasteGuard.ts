// What a paste holds before it reaches a shell: how many lines, which dangerous patterns, and
// whether it is one long command that an agent's output broke over several lines.

export type RiskId =
  'rm-root' | 'pipe-to-shell' | 'sudo' | 'disk-write' | 'chmod-root' | 'fork-bomb' | 'hidden-chars';

export interface PasteAnalysis {
  lines: number;
  risks: RiskId[];
}

/** Line ends as LF and the trailing line feeds dropped. */
export function normalizeLines(text: string): string {
  return text.replace(/\r\n?/g, '\n').replace(/\n+$/, '');
}

const patternRisks: ReadonlyArray<readonly [RiskId, RegExp]> = [
  [
    'rm-root',
    /\brm\s+(?:-[a-zA-Z]*\s+)*-[a-zA-Z]*[rR][a-zA-Z]*\s+(?:-\S+\s+)*(?:\/|~\/?|\$HOME\/?|\/\*)(?=\s|$|;)/,
  ],
  ['pipe-to-shell', /\b(?:curl|wget)\b[^|\n]*\|\s*(?:sudo\s+)?(?:ba|z|fi|da)?sh\b/],
  ['sudo', /(?:^|[;&|(]\s*)sudo\s/m],
  ['disk-write', /\bmkfs(?:\.\w+)?\s|\bdd\b[^\n]*\bof=\/dev\//],
  ['chmod-root', /\bchmod\s+(?:-\S+\s+)*-R\s+\S+\s+\/(?=\s|$)/],
  ['fork-bomb', /:\(\)\s*\{\s*:\s*\|\s*:\s*&\s*\}\s*;\s*:/],
];

/** Control characters other than tab, LF and CR, and the bidirectional overrides and isolates. */
export function hasHiddenChars(text: string): boolean {
  for (const c of text) {
    const code = c.codePointAt(0)!;
    if (code === 9 || code === 10 || code === 13) continue;
    if (code < 32 || code === 127) return true;
    if ((code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069)) return true;
  }
  return false;
}

export function analyzePaste(text: string): PasteAnalysis {
  const normal = normalizeLines(text);
  const lines = normal === '' ? 0 : normal.split('\n').length;
  const risks: RiskId[] = patternRisks.filter(([, re]) => re.test(normal)).map(([id]) => id);
  if (hasHiddenChars(normal)) risks.push('hidden-chars');
  return { lines, risks };
}

export const needsGuard = (a: PasteAnalysis): boolean => a.lines > 1 || a.risks.length > 0;

const border = /[│┃║]/;
const leadingBorder = new RegExp(`^\\s*${border.source} ?`);
const trailingBorder = new RegExp(` ?${border.source}\\s*$`);
const indentOf = (line: string): number => line.length - line.trimStart().length;

/**
 * The pasted lines with box borders, trailing white space and the indentation they all share
 * removed: the way a command looks once the frame an agent drew around it is gone.
 */
export function cleanLines(text: string): string[] {
  const lines = normalizeLines(text)
    .split('\n')
    .map((l) => l.replace(leadingBorder, '').replace(trailingBorder, '').trimEnd());
  const filled = lines.filter((l) => l !== '');
  if (filled.length === 0) return lines;
  const common = Math.min(...filled.map(indentOf));
  return lines.map((l) => (l === '' ? l : l.slice(common)));
}

const hereDocument = /<<-?\s*['"]?\w/;
export const minWrapWidth = 40;

const firstWord = (line: string): string => line.trimStart().split(/\s+/)[0] ?? '';
const lastWord = (line: string): string => {
  const words = line.trimEnd().split(/\s+/);
  return words[words.length - 1] ?? '';
};

/** Whether the text is one command printed over several lines. */
export function looksWrapped(text: string): boolean {
  const lines = cleanLines(text);
  if (lines.length < 2) return false;
  if (lines.some((l) => l.trim() === '' || hereDocument.test(l))) return false;
  const firstIndent = indentOf(lines[0]);
  if (lines.slice(1).every((l) => indentOf(l) > firstIndent)) return true;
  const lengths = lines.map((l) => l.length);
  const body = lengths.slice(0, -1);
  const bodyLongest = Math.max(...body);
  if (bodyLongest >= minWrapWidth && body.every((n) => bodyLongest - n <= 2)) return true;
  const longest = Math.max(...lengths);
  if (longest < minWrapWidth) return false;
  return body.every(
    (n, i) => n >= 0.6 * longest && n + 1 + firstWord(lines[i + 1]).length > longest,
  );
}

/** The wrapped lines as one command line. */
export function joinWrapped(text: string): string {
  const lines = cleanLines(text).filter((l) => l.trim() !== '');
  if (lines.length === 0) return '';
  const longest = Math.max(...lines.map((l) => l.length));
  let out = lines[0].trimStart();
  for (let i = 1; i < lines.length; i++) {
    const prev = lines[i - 1];
    const line = lines[i];
    const next = line.trimStart();
    if (out.endsWith('\\')) {
      out = `${out.slice(0, -1).trimEnd()} ${next}`;
    } else if (
      prev.length === longest &&
      indentOf(line) === 0 &&
      lastWord(prev).length + firstWord(line).length > longest / 2
    ) {
      out += next;
    } else {
      out += ` ${next}`;
    }
  }
  return out;
}

// What goes to the terminal. ESC [201~ inside the text would end a bracketed paste early and let
// the rest run as typed keys, so it never passes through.
const pasteStart = '\x1b[200~';
const pasteEnd = '\x1b[201~';
const withoutPasteEnd = (text: string) => text.split(pasteEnd).join('');
const bracket = (text: string) => `${pasteStart}${text}${pasteEnd}`;

function formText(text: string): string {
  return normalizeLines(withoutPasteEnd(text));
}

/** A command to run: multi-line text inside the paste markers when the shell asked for them. */
export function runForm(text: string, bracketed: boolean): string {
  return handOverForm(text, bracketed, '\r');
}

/** Text as a paste: no run, no other change. */
export function pasteForm(text: string, bracketed: boolean): string {
  const clean = withoutPasteEnd(text);
  return bracketed ? bracket(clean) : clean;
}

/** Text for the shell's own line editor to continue with, followed by `suffix`. */
export function handOverForm(text: string, bracketed: boolean, suffix: string): string {
  const clean = formText(text);
  return (bracketed && clean.includes('\n') ? bracket(clean) : clean) + suffix;
}
