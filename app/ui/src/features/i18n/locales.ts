import { negotiateLanguages } from '@fluent/langneg';

export type Direction = 'ltr' | 'rtl';

export interface LocaleInfo {
  code: string;
  nativeName: string;
  dir: Direction;
  pseudo?: true;
}

// The order is the order of every language picker and of negotiation.
export const supportedLocales: readonly LocaleInfo[] = [
  { code: 'en', nativeName: 'English', dir: 'ltr' },
  { code: 'es', nativeName: 'Español', dir: 'ltr' },
  { code: 'fr', nativeName: 'Français', dir: 'ltr' },
  { code: 'de', nativeName: 'Deutsch', dir: 'ltr' },
  { code: 'pt-BR', nativeName: 'Português (Brasil)', dir: 'ltr' },
  { code: 'it', nativeName: 'Italiano', dir: 'ltr' },
  { code: 'ru', nativeName: 'Русский', dir: 'ltr' },
  { code: 'zh-CN', nativeName: '简体中文', dir: 'ltr' },
  { code: 'ja', nativeName: '日本語', dir: 'ltr' },
  { code: 'ko', nativeName: '한국어', dir: 'ltr' },
  { code: 'hi', nativeName: 'हिन्दी', dir: 'ltr' },
  { code: 'ar', nativeName: 'العربية', dir: 'rtl' },
];

export const pseudoLocales: readonly LocaleInfo[] = [
  { code: 'en-XA', nativeName: '[Ëñğļîšĥ]', dir: 'ltr', pseudo: true },
  { code: 'ar-XB', nativeName: 'English (RTL)', dir: 'rtl', pseudo: true },
];

const known = new Map([...supportedLocales, ...pseudoLocales].map((l) => [l.code, l]));

/** The descriptor of one of the 14 known codes (compared case-sensitively), else undefined. */
export function localeInfo(code: string): LocaleInfo | undefined {
  return known.get(code);
}

export function isKnownLocale(code: unknown): code is string {
  return typeof code === 'string' && known.has(code);
}

export function localeDir(code: string): Direction {
  return localeInfo(code)?.dir ?? 'ltr';
}

/** The tag for the document's `lang` and for date formatting: pseudo-locales format as English. */
export function formattingLocale(code: string): string {
  return code.endsWith('-XA') || code.endsWith('-XB') ? 'en' : code;
}

/**
 * The locale to use: an explicit known code wins; otherwise the system's preferred languages are
 * negotiated (lookup) against the supported codes, falling back to "en". Pseudo-locales never
 * come out of negotiation.
 */
export function resolveLocale(explicit: unknown, languages: readonly string[] = []): string {
  if (typeof explicit === 'string' && explicit !== '' && isKnownLocale(explicit)) return explicit;
  const wanted = languages.filter((l) => typeof l === 'string' && l !== '');
  if (wanted.length === 0) return 'en';
  try {
    const [first] = negotiateLanguages(
      wanted,
      supportedLocales.map((l) => l.code),
      { strategy: 'lookup', defaultLocale: 'en' },
    );
    return first ?? 'en';
  } catch {
    return 'en';
  }
}
