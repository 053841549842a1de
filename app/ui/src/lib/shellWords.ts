// Shell words the way a POSIX shell reads them, for completing, inserting paths, typing `cd`
// and telling which program a pane runs.
// Only what decides where a word starts and what it says matters here: expansions are not done.

export type QuoteChar = '"' | "'";

export interface ShellWord {
  /** The word's value: quotes removed, backslash escapes resolved. */
  text: string;
  /** Offset of the word's first character in the line. */
  start: number;
  /** Whether any part of the word was quoted. */
  quoted: boolean;
  /** The quote that was still open at the end of the scanned text, if any. */
  openQuote: QuoteChar | null;
  /** The first quote character the word used, if any. */
  firstQuote: QuoteChar | null;
}

export interface SplitWords {
  /** The complete words of the current command before the cursor, prefixes skipped. */
  words: string[];
  /** The word at the cursor; empty and starting at the cursor when none is open. */
  current: ShellWord;
}

const blanks = new Set([' ', '\t', '\n']);
const separators = new Set(['|', ';', '&', '(', ')']);

interface Scan {
  /** Words of every simple command, a new list started at each separator. */
  commands: ShellWord[][];
  /** The word still open at the end, if any. */
  open: ShellWord | null;
}

function scan(text: string): Scan {
  const commands: ShellWord[][] = [[]];
  let word: ShellWord | null = null;
  let quote: QuoteChar | null = null;
  const close = () => {
    if (word) commands[commands.length - 1].push(word);
    word = null;
  };
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quote && word) {
      const w: ShellWord = word;
      if (c === quote) {
        quote = null;
        w.openQuote = null;
      } else if (c === '\\' && quote === '"') {
        if (i + 1 < text.length) w.text += text[++i];
      } else w.text += c;
      continue;
    }
    if (blanks.has(c)) {
      close();
      continue;
    }
    if (separators.has(c)) {
      close();
      commands.push([]);
      continue;
    }
    if (!word) word = { text: '', start: i, quoted: false, openQuote: null, firstQuote: null };
    const w: ShellWord = word;
    if (c === '"' || c === "'") {
      quote = c;
      w.quoted = true;
      w.openQuote = c;
      w.firstQuote ??= c;
    } else if (c === '\\') {
      if (i + 1 < text.length) w.text += text[++i];
    } else w.text += c;
  }
  return { commands, open: word };
}

/**
 * Splits the text before `cursor` into the complete words of the command being typed (after
 * `skipCommandPrefixes`) and the word at the cursor. A separator (| ; & ( )) starts a new command.
 */
export function splitShellWords(text: string, cursor: number = text.length): SplitWords {
  const before = text.slice(0, Math.max(0, Math.min(cursor, text.length)));
  const { commands, open } = scan(before);
  const last = commands[commands.length - 1];
  const current = open ?? {
    text: '',
    start: before.length,
    quoted: false,
    openQuote: null,
    firstQuote: null,
  };
  return { words: skipCommandPrefixes(last.map((w) => w.text)), current };
}

/**
 * The words of a whole line's last simple command, its unfinished last word kept and its
 * prefixes skipped: what a pane runs, from the line that started it.
 */
export function commandWords(line: string): string[] {
  const { commands, open } = scan(line);
  const last = commands[commands.length - 1];
  if (open) last.push(open);
  return skipCommandPrefixes(last.map((w) => w.text));
}

/** The program a whole command line starts with (its first simple command), or null. */
export function firstCommandWord(line: string): string | null {
  const { commands, open } = scan(line);
  const first = commands[0];
  if (commands.length === 1 && open) first.push(open);
  const words = skipCommandPrefixes(first.map((w) => w.text));
  return words.length > 0 && words[0] !== '' ? words[0] : null;
}

const assignment = /^[A-Za-z_][A-Za-z0-9_]*=/;

// Options of the prefix commands that take a value in the next word.
const prefixOptionsWithValue = new Map<string, ReadonlySet<string>>([
  ['sudo', new Set(['-u', '-g', '-C', '-D', '-h', '-p', '-r', '-t', '-U', '-T'])],
  ['env', new Set(['-u', '-C', '-S'])],
  ['nice', new Set(['-n'])],
  ['time', new Set(['-o', '-f'])],
  ['nohup', new Set()],
  ['command', new Set()],
  ['builtin', new Set()],
  ['exec', new Set(['-a'])],
]);

/** Drops leading words that only set up the real command: assignments and prefix commands. */
export function skipCommandPrefixes(words: readonly string[]): string[] {
  let i = 0;
  for (;;) {
    if (i < words.length && assignment.test(words[i])) {
      i++;
      continue;
    }
    const withValue = i < words.length ? prefixOptionsWithValue.get(words[i]) : undefined;
    if (withValue) {
      i++;
      while (i < words.length && words[i].startsWith('-')) {
        i += withValue.has(words[i]) ? 2 : 1;
      }
      continue;
    }
    return words.slice(Math.min(i, words.length));
  }
}

const special = new Set([...' \t\n\r\v\f\'"\\$`!&|;()<>*?#~{}[]']);

/**
 * The text ready to be inserted as (part of) a shell word: unchanged inside quotes, otherwise
 * every character the shell would act on escaped with a backslash, except a leading "~".
 */
export function quoteForShell(text: string, quoted: boolean): string {
  if (quoted) return text;
  let out = '';
  let first = true;
  for (const c of text) {
    if ((special.has(c) || /\s/u.test(c)) && !(first && c === '~')) out += '\\';
    out += c;
    first = false;
  }
  return out;
}

/**
 * The text that replaces the current word: escaped when the word is unquoted; when it used quotes,
 * re-quoted with its first quote (the shell reads `"a b` as a b, and inserting a b bare would make
 * two words), closed only when the word is `finished`.
 */
export function wordInsert(text: string, word: ShellWord, finished: boolean): string {
  const q = word.firstQuote;
  if (!word.quoted || !q) return quoteForShell(text, false);
  const inner = q === '"' ? text.replace(/["\\$`]/g, '\\$&') : text.replace(/'/g, "'\\''");
  return finished ? `${q}${inner}${q}` : `${q}${inner}`;
}
