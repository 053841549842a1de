import { FluentBundle, FluentResource, type FluentVariable } from '@fluent/bundle';
import { catalogOf, loadedCatalogs } from './catalogs';
import { isKnownLocale } from './locales';
import { pseudoTransforms } from './pseudo';

export type MessageArgs = Record<string, string | number>;
export type Translate = (id: string, args?: MessageArgs) => string;

/**
 * One bundle for a locale. A pseudo-locale formats the English resource through its transform
 * under the locale "en", so plurals and numbers follow English.
 */
export function createBundle(
  code: string,
  texts: Readonly<Record<string, string>> = loadedCatalogs(),
) {
  const transform = pseudoTransforms[code];
  const bundleLocale = transform ? 'en' : code;
  const bundle = new FluentBundle(bundleLocale, transform ? { transform } : {});
  const text = texts[bundleLocale];
  if (text === undefined) return bundle;
  const errors = bundle.addResource(new FluentResource(text));
  for (const error of errors) console.error(`[i18n] ${code}: ${error.message}`);
  return bundle;
}

/** The formatted value, or undefined when the bundle has no message with a value under `id`. */
export function formatMessage(
  bundle: FluentBundle,
  id: string,
  args?: MessageArgs,
): string | undefined {
  const message = bundle.getMessage(id);
  if (!message?.value) return undefined;
  const errors: Error[] = [];
  const text = bundle.formatPattern(
    message.value,
    args as Record<string, FluentVariable> | undefined,
    errors,
  );
  for (const error of errors) console.warn(`[i18n] ${id}: ${error.message}`);
  return text;
}

// Each locale's catalog is parsed once per page: the start-up's translator and the interface's
// share it. A locale whose catalog has not loaded yet gets an English translator that is not kept.
const translators = new Map<string, Translate>();

/** `t` for a locale: the locale, then English, then the id itself. Never throws. */
export function createTranslator(locale: string): Translate {
  const code = isKnownLocale(locale) ? locale : 'en';
  const known = translators.get(code);
  if (known) return known;
  const primary = createBundle(code);
  const english = code === 'en' ? primary : createBundle('en');
  const t: Translate = (id, args) =>
    formatMessage(primary, id, args) ?? formatMessage(english, id, args) ?? id;
  if (catalogOf(code) !== undefined) translators.set(code, t);
  return t;
}

/** Fluent's isolation marks around placeables; they must not split a searched phrase. */
const isolationMarks = /[\u2068\u2069]/g;

/** A text as searches compare it: without isolation marks, lower-cased for the locale. */
export function searchable(text: string, locale: string): string {
  return text.replace(isolationMarks, '').toLocaleLowerCase(locale);
}
