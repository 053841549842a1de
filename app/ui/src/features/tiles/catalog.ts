// A tile's own message catalogs: choosing one for the interface's locale, parsing it into the
// form the worker formats, and the manifest's catalog references.
import { FluentResource } from '@fluent/bundle';
import { negotiateLanguages } from '@fluent/langneg';

/** Message id (terms with their "-") -> the pattern and attributes as Fluent's runtime keeps them. */
export type TileCatalog = Record<string, { value: unknown; attributes: Record<string, unknown> }>;

export interface PickedCatalog {
  locale: string;
  catalog: TileCatalog;
}

function addEntries(text: string, into: TileCatalog) {
  for (const entry of new FluentResource(text).body) {
    into[entry.id] = { value: entry.value, attributes: { ...entry.attributes } };
  }
}

// Where an entry may begin: a line that starts with a message id, a term or a comment.
const entryStart = /\n(?=[A-Za-z#-])/;

/**
 * Merges what parses of a catalog text into `into`. The parser recurses into placeables, so a
 * text nested deep enough overflows the stack; then each entry is parsed on its own and the one
 * that throws contributes nothing.
 */
function parseCatalog(text: string, into: TileCatalog) {
  try {
    addEntries(text, into);
    return;
  } catch {
    // Entry by entry below.
  }
  for (const piece of text.split(entryStart)) {
    try {
      addEntries(piece, into);
    } catch {
      // This entry is lost; the others stand.
    }
  }
}

/** The tile's catalog for the interface locale: its chosen locale merged over its base one. */
export function pickTileLocale(
  locales: Readonly<Record<string, string>>,
  interfaceLocale: string,
): PickedCatalog {
  const names = Object.keys(locales);
  const catalog: TileCatalog = Object.create(null);
  if (names.length === 0) return { locale: interfaceLocale, catalog };
  const base = Object.hasOwn(locales, 'en') ? 'en' : [...names].sort()[0];
  const [chosen = base] = negotiateLanguages([interfaceLocale], names, {
    strategy: 'lookup',
    defaultLocale: base,
  });
  parseCatalog(locales[base], catalog);
  if (chosen !== base) parseCatalog(locales[chosen], catalog);
  return { locale: chosen, catalog };
}

const reference = /^%([A-Za-z][A-Za-z0-9_.-]*)%$/;

/** A manifest text with a whole-field "%key%" replaced by its plain catalog message, if any. */
export function localiseField(field: string, catalog: TileCatalog): string {
  const match = reference.exec(field);
  if (!match || !Object.hasOwn(catalog, match[1])) return field;
  const value = catalog[match[1]].value;
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : field;
}
