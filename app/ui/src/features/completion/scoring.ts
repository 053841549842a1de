// How well a candidate fits: four signals, weighted.

export type SuggestionKind =
  'command' | 'subcommand' | 'option' | 'value' | 'file' | 'folder' | 'history';

export const weights = { prefix: 0.45, frequency: 0.25, priority: 0.15, context: 0.1 } as const;

export const contextByKind: Record<SuggestionKind, number> = {
  command: 1,
  subcommand: 1,
  value: 1,
  folder: 0.9,
  file: 0.8,
  history: 0.7,
  option: 0.6,
};

/**
 * 1 when `word` is empty or `label` starts with it, 0.8 when it does ignoring case, 0.5 when the
 * characters of `word` occur in `label` in order (ignoring case), else 0.
 */
export function prefixMatch(label: string, word: string): number {
  if (word === '' || label.startsWith(word)) return 1;
  const l = label.toLowerCase();
  const w = word.toLowerCase();
  if (l.startsWith(w)) return 0.8;
  let at = 0;
  for (const c of w) {
    at = l.indexOf(c, at);
    if (at < 0) return 0;
    at += c.length;
  }
  return 0.5;
}

/** How often each white-space separated word occurs in the whole history list. */
export function wordCounts(history: readonly string[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const command of history) {
    for (const word of command.split(/\s+/)) {
      if (word !== '') counts.set(word, (counts.get(word) ?? 0) + 1);
    }
  }
  return counts;
}

/** min(1, log2(1 + f) / 5): five doublings of use reach the full signal. */
export const frequencySignal = (f: number): number => Math.min(1, Math.log2(1 + f) / 5);

export interface Signals {
  prefix: number;
  frequency: number;
  /** The candidate's priority divided by 100. */
  priority: number;
  context: number;
}

export const scoreOf = (s: Signals): number =>
  weights.prefix * s.prefix +
  weights.frequency * s.frequency +
  weights.priority * s.priority +
  weights.context * s.context;
