import type { HistoryEntry } from '../../../bridge/types';

// The history panel's list: the core's recent commands for the folder, then the shell's own
// history, each command once, matched against every word of the query.

export interface HistoryItem {
  command: string;
  /** The core counted it in this folder. */
  here?: boolean;
  /** It came from the shell's history file. */
  fromShell?: boolean;
}

export const maxHistoryItems = 2200;
export const maxHistoryShown = 100;

/** The recent items followed by the shell's commands, first occurrence kept. */
export function mergeHistory(recent: readonly HistoryEntry[], shell: readonly string[]) {
  const seen = new Set<string>();
  const out: HistoryItem[] = [];
  const add = (item: HistoryItem) => {
    if (out.length >= maxHistoryItems || seen.has(item.command)) return;
    seen.add(item.command);
    out.push(item);
  };
  for (const r of recent) add(r.here ? { command: r.command, here: true } : { command: r.command });
  for (const command of shell) add({ command, fromShell: true });
  return out;
}

export interface HistoryMatch {
  item: HistoryItem;
  tier: number;
  /** Marked character ranges [from, to) of the command, sorted and merged. */
  marks: [number, number][];
}

export function queryTerms(query: string): string[] {
  return query
    .toLowerCase()
    .split(/\s+/)
    .filter((w) => w !== '');
}

/** Every occurrence of every term, overlapping and touching ranges merged. */
export function markRanges(command: string, terms: readonly string[]): [number, number][] {
  const lower = command.toLowerCase();
  const ranges: [number, number][] = [];
  for (const term of terms) {
    for (let at = lower.indexOf(term); at >= 0; at = lower.indexOf(term, at + 1)) {
      ranges.push([at, at + term.length]);
    }
  }
  ranges.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  const merged: [number, number][] = [];
  for (const r of ranges) {
    const last = merged[merged.length - 1];
    if (last && r[0] <= last[1]) last[1] = Math.max(last[1], r[1]);
    else merged.push([r[0], r[1]]);
  }
  return merged;
}

/** The items holding every term, best tier first and otherwise in their own order. */
export function matchHistory(items: readonly HistoryItem[], query: string): HistoryMatch[] {
  const terms = queryTerms(query);
  const whole = query.trim().toLowerCase();
  const out: HistoryMatch[] = [];
  for (const item of items) {
    const lower = item.command.toLowerCase();
    if (!terms.every((term) => lower.includes(term))) continue;
    const tier = lower.startsWith(whole) ? 2 : lower.includes(whole) ? 1 : 0;
    out.push({ item, tier, marks: [] });
  }
  // Array sort is stable, so equal tiers keep the items' order.
  out.sort((a, b) => b.tier - a.tier);
  const shown = out.slice(0, maxHistoryShown);
  for (const m of shown) m.marks = markRanges(m.item.command, terms);
  return shown;
}
