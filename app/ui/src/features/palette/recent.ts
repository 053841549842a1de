// The commands last run from the palette, most recent first, kept in the page's local storage.
import { browserStorage, readKey, writeKey, type KeyValueStorage } from '../../lib/storage';

export const recentKey = 'quorvane.palette.recent';
export const maxRecent = 5;

export function readRecent(storage: KeyValueStorage | null = browserStorage()): string[] {
  if (!storage) return [];
  try {
    const value: unknown = JSON.parse(readKey(storage, recentKey) ?? '[]');
    if (!Array.isArray(value)) return [];
    return value.filter((v): v is string => typeof v === 'string').slice(0, maxRecent);
  } catch {
    return [];
  }
}

export function pushRecent(
  id: string,
  storage: KeyValueStorage | null = browserStorage(),
): string[] {
  const next = [id, ...readRecent(storage).filter((x) => x !== id)].slice(0, maxRecent);
  if (storage) writeKey(storage, recentKey, JSON.stringify(next));
  return next;
}
