// The user's overrides (setting `keyboard.bindings`) merged with the defaults. Every function
// here is pure and returns new values; nothing is changed in place.
import { normalizeShortcut } from './shortcuts';
import { commandTable, type CommandDef } from './table';

/** Command id -> the shortcut texts the user gave it; an entry replaces all its defaults. */
export type Bindings = Record<string, string[]>;

export interface ResolvedBindings {
  byCommand: Record<string, string[]>;
  byChord: Record<string, string>;
  conflicts: Record<string, string[]>;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false;
  const proto = Object.getPrototypeOf(value) as unknown;
  return proto === Object.prototype || proto === null;
}

export function sanitizeBindings(value: unknown): Bindings {
  if (!isPlainObject(value)) return {};
  // fromEntries defines own properties, so an entry named "__proto__" stays a plain entry.
  return Object.fromEntries(
    Object.entries(value)
      .filter((entry): entry is [string, unknown[]] => Array.isArray(entry[1]))
      .map(([id, list]) => [id, list.filter((s): s is string => typeof s === 'string')]),
  );
}

/** Normal forms in order, unparsable texts and repeats dropped. */
function normalizeList(texts: readonly string[]): string[] {
  const out: string[] = [];
  for (const text of texts) {
    const n = normalizeShortcut(text);
    if (n !== null && !out.includes(n)) out.push(n);
  }
  return out;
}

export function defaultShortcuts(def: CommandDef, mac: boolean): string[] {
  return normalizeList(mac ? def.mac : def.other);
}

export function resolveBindings(
  bindings: Bindings,
  mac: boolean,
  commands: readonly CommandDef[] = commandTable,
): ResolvedBindings {
  const byCommand: Record<string, string[]> = {};
  const claims = new Map<string, { id: string; user: boolean }[]>();
  for (const def of commands) {
    const user = Object.hasOwn(bindings, def.id);
    const list = user ? normalizeList(bindings[def.id]) : defaultShortcuts(def, mac);
    byCommand[def.id] = list;
    for (const chord of list) {
      const holders = claims.get(chord) ?? [];
      holders.push({ id: def.id, user });
      claims.set(chord, holders);
    }
  }
  const byChord: Record<string, string> = {};
  const conflicts: Record<string, string[]> = {};
  for (const [chord, holders] of claims) {
    byChord[chord] = (holders.find((h) => h.user) ?? holders[0]).id;
    if (holders.length > 1) conflicts[chord] = holders.map((h) => h.id);
  }
  return { byCommand, byChord, conflicts };
}

function sameList(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((s, i) => s === b[i]);
}

/**
 * Gives `id` exactly `shortcuts`, taking each of them away from any other command that had it,
 * and drops every entry that merely restates its command's defaults.
 */
export function assignShortcuts(
  bindings: Bindings,
  id: string,
  shortcuts: readonly string[],
  mac: boolean,
  commands: readonly CommandDef[] = commandTable,
): Bindings {
  const wanted = normalizeList(shortcuts);
  const current = resolveBindings(bindings, mac, commands);
  const next: Bindings = { ...bindings, [id]: wanted };
  for (const [other, list] of Object.entries(current.byCommand)) {
    if (other === id || !list.some((s) => wanted.includes(s))) continue;
    next[other] = list.filter((s) => !wanted.includes(s));
  }
  for (const [entry, list] of Object.entries(next)) {
    const def = commands.find((c) => c.id === entry) ?? commandTable.find((c) => c.id === entry);
    if (def && sameList(list, defaultShortcuts(def, mac))) delete next[entry];
  }
  return next;
}

export function resetShortcuts(bindings: Bindings, id: string): Bindings {
  const next = { ...bindings };
  delete next[id];
  return next;
}
