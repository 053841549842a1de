import { quoteForShell } from '../../../lib/shellWords';
import { detectAgent } from '../../sidebar';

// The composer's text rules that need no editor: history recall, the grey suggestion, what a
// submit sends with its attachments, and the labels of the chips.

/** Recall over the history commands, newest first, each command once. */
export class HistoryNavigator {
  private commands: string[];
  private candidates: string[] = [];
  private index = -1;
  private saved = '';
  active = false;

  constructor(commands: readonly string[]) {
    this.commands = [...new Set(commands)];
  }

  /** The text to show for one step back, or null when nothing older is left. */
  back(current: string): string | null {
    if (!this.active) {
      const prefix = current.trim();
      const candidates =
        prefix === ''
          ? this.commands
          : this.commands.filter((c) => c.startsWith(prefix) && c !== prefix);
      if (candidates.length === 0) return null;
      this.candidates = candidates;
      this.saved = current;
      this.index = -1;
      this.active = true;
    }
    if (this.index + 1 >= this.candidates.length) return null;
    this.index += 1;
    return this.candidates[this.index];
  }

  /** The text to show for one step forward; past the newest, the text recall started from. */
  forward(): string | null {
    if (!this.active) return null;
    this.index -= 1;
    if (this.index >= 0) return this.candidates[this.index];
    this.end();
    return this.saved;
  }

  end(): void {
    this.active = false;
    this.candidates = [];
    this.index = -1;
  }
}

/** The rest of the first history command that continues the text, if any. */
export function suggestionFor(text: string, history: readonly string[]): string | null {
  if (text.trim() === '' || text.includes('\n')) return null;
  for (const command of history) {
    if (command.length > text.length && command.startsWith(text) && !command.includes('\n')) {
      return command.slice(text.length);
    }
  }
  return null;
}

/** The next word of a suggestion: its leading blanks, then up to and including a "/" or a blank. */
export function nextSuggestionWord(rest: string): string {
  const lead = /^\s*/.exec(rest)![0];
  let i = lead.length;
  while (i < rest.length && !/\s/.test(rest[i])) {
    i += 1;
    if (rest[i - 1] === '/') break;
  }
  const word = rest.slice(0, i);
  return word === '' ? rest.slice(0, 1) : word;
}

/** The command a submit sends: the text, then the attached paths escaped for the shell. */
export function submitText(text: string, attached: readonly string[]): string {
  if (attached.length === 0) return text;
  const paths = attached.map((p) => quoteForShell(p, false)).join(' ');
  const head = text.trimEnd();
  return head === '' ? paths : `${head} ${paths}`;
}

/** Whether a shell runs nothing for the line: it is blank or comments only. */
export const runsNothing = (command: string): boolean =>
  command.split('\n').every((line) => /^\s*(#.*)?$/.test(line));

/** The folder chip: short paths as they are, longer ones as their last two parts. */
export function folderLabel(path: string): string {
  if (path === '') return '/';
  const parts = path.split('/').filter((p) => p !== '');
  if (parts.length <= 2) return path;
  return `…/${parts.slice(-2).join('/')}`;
}

export function baseName(path: string): string {
  const bare = path.replace(/[/\\]+$/, '');
  const name = bare.slice(Math.max(bare.lastIndexOf('/'), bare.lastIndexOf('\\')) + 1);
  return name === '' ? path : name;
}

export const isImageName = (name: string): boolean => /\.(png|jpe?g|gif|webp)$/i.test(name);

/** Whether a running command hides the composer: not at all, at once, or once it runs a while. */
export type HideRule = 'show' | 'now' | 'later';

export function hideRule(
  hideWhileRunning: boolean,
  running: boolean,
  alternateScreen: boolean,
  command: string,
): HideRule {
  if (!hideWhileRunning || !running) return 'show';
  return alternateScreen || detectAgent(command, null) !== null ? 'now' : 'later';
}
