import catalogList from './catalogFiles.json';
import { isKnownLocale, localeInfo } from './locales';

/** The catalog files of a locale, in the order they are joined into one resource. */
export const catalogFiles: readonly string[] = catalogList;

// The catalogs are compiled into the page as text: nothing is fetched from outside. English is
// every locale's fallback and is part of the first chunk; each other locale is a chunk of its own,
// loaded when the locale is first shown, so the first screen does not parse eleven unused ones.
const englishFiles = import.meta.glob('../../../locales/en/*.ftl', {
  query: '?raw',
  import: 'default',
  eager: true,
}) as Record<string, string>;
const otherFiles = import.meta.glob(['../../../locales/*/*.ftl', '!../../../locales/en/*.ftl'], {
  query: '?raw',
  import: 'default',
}) as Record<string, () => Promise<string>>;

function localeOfPath(path: string): { code: string; file: string } {
  const parts = path.split('/');
  return { code: parts[parts.length - 2], file: parts[parts.length - 1] };
}

/** A locale's files joined with one line break between two files, in the list's order. */
function joined(texts: ReadonlyMap<string, string>): string {
  return catalogFiles
    .filter((f) => texts.has(f))
    .map((f) => texts.get(f)!)
    .join('\n');
}

const loaded = new Map<string, string>();
const loading = new Map<string, Promise<void>>();
const listeners = new Set<() => void>();

loaded.set(
  'en',
  joined(new Map(Object.entries(englishFiles).map(([p, text]) => [localeOfPath(p).file, text]))),
);

/** The locale whose catalog a code's texts come from: pseudo-locales transform English. */
export function catalogLocale(code: string): string {
  return localeInfo(code)?.pseudo ? 'en' : code;
}

/** A locale's joined catalog once it is loaded, else undefined. */
export function catalogOf(code: string): string | undefined {
  return loaded.get(catalogLocale(code));
}

/** Every catalog loaded so far, by locale. */
export function loadedCatalogs(): Readonly<Record<string, string>> {
  return Object.fromEntries(loaded);
}

/**
 * Loads a locale's catalog; resolves once it is there, or at once for English, a pseudo-locale
 * or an unknown code. A chunk that fails to load is logged and the locale keeps English texts.
 */
export function loadCatalog(code: string): Promise<void> {
  const locale = catalogLocale(code);
  if (loaded.has(locale) || !isKnownLocale(locale)) return Promise.resolve();
  let pending = loading.get(locale);
  if (!pending) {
    const files = Object.entries(otherFiles).filter(([p]) => localeOfPath(p).code === locale);
    pending = Promise.all(
      files.map(async ([p, load]) => [localeOfPath(p).file, await load()] as const),
    ).then(
      (texts) => {
        loaded.set(locale, joined(new Map(texts)));
        loading.delete(locale);
        for (const listener of listeners) listener();
      },
      (error: unknown) => {
        loading.delete(locale);
        console.error(`[i18n] ${locale}: the catalog did not load`, error);
      },
    );
    loading.set(locale, pending);
  }
  return pending;
}

/** Calls `listener` whenever another catalog has loaded; answers the function that stops it. */
export function subscribeCatalogs(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
