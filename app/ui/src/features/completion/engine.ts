import {
  argsOf,
  namesOf,
  walkSpec,
  type CompletionSpec,
  type SpecArg,
  type SpecGenerator,
} from './spec';
import {
  contextByKind,
  frequencySignal,
  prefixMatch,
  scoreOf,
  wordCounts,
  type SuggestionKind,
} from './scoring';
import {
  firstCommandWord,
  splitShellWords,
  wordInsert,
  type ShellWord,
} from '../../lib/shellWords';

export interface Suggestion {
  /** What the list shows; folders end in "/". */
  label: string;
  /** What replaces the line from the result's `from` to the cursor. */
  insert: string;
  kind: SuggestionKind;
  description?: string;
  score: number;
}

export interface CompletionResult {
  /** Offset in the line where the current word starts. */
  from: number;
  /** At most `maxSuggestions`, best first. */
  suggestions: Suggestion[];
}

export interface PathAnswer {
  text: string;
  isDir: boolean;
}

/** What the engine asks of the pane it completes for. */
export interface CompletionContext {
  loadSpec(name: string): Promise<CompletionSpec | null>;
  specNames(): string[];
  /** History commands, newest relevant first. */
  history(): readonly string[];
  paths(partial: string, dirsOnly: boolean): Promise<PathAnswer[]>;
  generator(generator: SpecGenerator): Promise<string[]>;
}

export const maxSuggestions = 50;
export const historyLineSuggestions = 3;
const defaultPriority = 50;
const suggestionPriority = 60;
const generatorPriority = 70;

interface Candidate {
  label: string;
  /** The text the prefix signal compares with the word, when it is not the label. */
  match?: string;
  insert: string;
  kind: SuggestionKind;
  description?: string;
  priority: number;
}

export interface CompletionEngine {
  /** Suggestions for `line` with the cursor at `cursor` (an offset in the line). */
  complete(line: string, cursor: number): Promise<CompletionResult>;
}

export function createCompletionEngine(context: CompletionContext): CompletionEngine {
  const history = context.history();
  const counts = wordCounts(history);
  const collator = new Intl.Collator();

  const score = (c: Candidate, word: string): number => {
    const prefix = prefixMatch(c.match ?? c.label, word);
    if (prefix === 0) return 0;
    return scoreOf({
      prefix,
      frequency: frequencySignal(counts.get(c.match ?? c.label) ?? 0),
      priority: c.priority / 100,
      context: contextByKind[c.kind],
    });
  };

  const pathCandidates = async (current: ShellWord, dirsOnly: boolean): Promise<Candidate[]> => {
    let answers: PathAnswer[];
    try {
      answers = await context.paths(current.text, dirsOnly);
    } catch {
      return [];
    }
    return answers.map((a) => {
      const bare = a.text.replace(/\/+$/, '');
      const segment = bare.slice(bare.lastIndexOf('/') + 1) || bare;
      return {
        label: a.isDir ? `${segment}/` : segment,
        match: segment,
        insert: a.isDir
          ? wordInsert(a.text, current, false)
          : `${wordInsert(a.text, current, true)} `,
        kind: a.isDir ? 'folder' : 'file',
        priority: defaultPriority,
      };
    });
  };

  // Whether the first word of `text` names an existing folder, as the folder completion sees it.
  const namesFolderHere = async (text: string): Promise<boolean> => {
    let end = 0;
    for (let quote = ''; end < text.length; end += 1) {
      const c = text[end];
      if (quote) {
        if (c === quote) quote = '';
      } else if (c === '"' || c === "'") quote = c;
      else if (c === '\\') end += 1;
      else if (/[\s|;&()]/.test(c)) break;
    }
    const word = splitShellWords(text, end).current.text;
    const bare = word.replace(/\/+$/, '');
    if (bare === '' || bare === '-' || bare === '~') return true;
    try {
      const answers = await context.paths(bare, true);
      return answers.some((a) => a.isDir && a.text.replace(/\/+$/, '') === bare);
    } catch {
      return false;
    }
  };

  const argCandidates = async (arg: SpecArg, current: ShellWord): Promise<Candidate[]> => {
    const fixed: Candidate[] = (arg.suggestions ?? []).map((s) => {
      const name = typeof s === 'string' ? s : s.name;
      return {
        label: name,
        insert: `${wordInsert(name, current, true)} `,
        kind: 'value',
        description: typeof s === 'string' ? undefined : s.description,
        priority: suggestionPriority,
      };
    });
    const generated = await Promise.all(
      (arg.generators ?? []).map((g) =>
        context.generator(g).then(
          (texts) => (Array.isArray(texts) ? texts.filter((t) => typeof t === 'string') : []),
          () => [] as string[],
        ),
      ),
    );
    const values: Candidate[] = generated.flat().map((text) => ({
      label: text,
      insert: `${wordInsert(text, current, true)} `,
      kind: 'value',
      description: arg.description,
      priority: generatorPriority,
    }));
    const paths = arg.template ? await pathCandidates(current, arg.template === 'folders') : [];
    return [...fixed, ...values, ...paths];
  };

  const specCandidates = async (
    spec: CompletionSpec,
    words: string[],
    current: ShellWord,
    wordForScore: (c: Candidate) => string,
  ): Promise<Candidate[]> => {
    const walk = walkSpec(spec, words);
    const base = spec.priority ?? defaultPriority;
    const out: Candidate[] = [];
    for (const sub of walk.subcommands) {
      for (const name of namesOf(sub)) {
        out.push({
          label: name,
          insert: `${name} `,
          kind: 'subcommand',
          description: sub.description,
          priority: sub.priority ?? base,
        });
      }
    }
    if (walk.arg) out.push(...(await argCandidates(walk.arg, current)));
    const survived = out.some((c) => score(c, wordForScore(c)) > 0);
    if (current.text.startsWith('-') || !survived) {
      for (const option of walk.options) {
        const takesArgs = argsOf(option).length > 0;
        for (const name of namesOf(option)) {
          out.push({
            label: name,
            insert: name.startsWith('--') && takesArgs ? `${name}=` : `${name} `,
            kind: 'option',
            description: option.description,
            priority: base,
          });
        }
      }
    }
    return out;
  };

  return {
    async complete(line, cursor) {
      const at = Math.max(0, Math.min(cursor, line.length));
      const before = line.slice(0, at);
      const { words, current } = splitShellWords(line, at);
      // A path is scored by its last segment against the part of the word after its last "/".
      const afterSlash = current.text.slice(current.text.lastIndexOf('/') + 1);
      const wordForScore = (c: Candidate) =>
        c.kind === 'file' || c.kind === 'folder' ? afterSlash : current.text;

      const historyLines: Suggestion[] = [];
      if (before.trim() !== '') {
        for (const command of history) {
          if (historyLines.length === historyLineSuggestions) break;
          if (command === before || !command.startsWith(before)) continue;
          historyLines.push({
            label: command,
            insert: command.slice(current.start),
            kind: 'history',
            score: scoreOf({ prefix: 1, frequency: 0.5, priority: 0.5, context: 0.7 }),
          });
        }
      }

      let lines = historyLines;

      let candidates: Candidate[];
      if (words.length === 0) {
        const names = new Set(context.specNames());
        for (const command of history) {
          const first = firstCommandWord(command);
          if (first !== null) names.add(first);
        }
        candidates = [...names].map((name) => ({
          label: name,
          insert: `${wordInsert(name, current, true)} `,
          kind: 'command',
          priority: defaultPriority,
        }));
      } else {
        const spec = await context.loadSpec(words[0]).catch(() => null);
        candidates = spec
          ? await specCandidates(spec, words, current, wordForScore)
          : await pathCandidates(current, false);
        // A history line that completes a folder argument is offered only where that folder is.
        if (spec && walkSpec(spec, words).arg?.template === 'folders') {
          const here = await Promise.all(lines.map((h) => namesFolderHere(h.insert)));
          lines = lines.filter((_, i) => here[i]);
        }
      }

      const best = new Map<string, { c: Candidate; score: number }>();
      for (const c of candidates) {
        const s = score(c, wordForScore(c));
        if (s <= 0) continue;
        const kept = best.get(c.insert);
        if (!kept || s > kept.score) best.set(c.insert, { c, score: s });
      }
      const ranked = [...best.values()]
        .sort((a, b) => b.score - a.score || collator.compare(a.c.label, b.c.label))
        .map(({ c, score }): Suggestion => {
          const s: Suggestion = { label: c.label, insert: c.insert, kind: c.kind, score };
          if (c.description !== undefined) s.description = c.description;
          return s;
        });
      return {
        from: current.start,
        suggestions: [...lines, ...ranked].filter((s) => s.insert !== '').slice(0, maxSuggestions),
      };
    },
  };
}
