import { createContext, useContext, useEffect, useLayoutEffect, useMemo, useState } from 'react';
import type { ReactNode } from 'react';
import { catalogOf, loadCatalog } from './catalogs';
import { formattingLocale, isKnownLocale, localeDir, type Direction } from './locales';
import { createTranslator, type Translate } from './runtime';

export interface I18nValue {
  locale: string;
  dir: Direction;
  t: Translate;
}

const I18nContext = createContext<I18nValue | null>(null);

/**
 * Shows `locale` as soon as its catalog is there: at once when it is loaded, else the locale shown
 * before stays while the catalog's chunk loads.
 */
export function I18nProvider({ locale, children }: { locale: string; children: ReactNode }) {
  const wanted = isKnownLocale(locale) ? locale : 'en';
  const [ready, setReady] = useState(() => (catalogOf(wanted) !== undefined ? wanted : 'en'));
  useEffect(() => {
    let live = true;
    void loadCatalog(wanted).then(() => {
      if (live) setReady(wanted);
    });
    return () => {
      live = false;
    };
  }, [wanted]);
  const code = catalogOf(wanted) !== undefined ? wanted : ready;

  const value = useMemo<I18nValue>(
    () => ({ locale: code, dir: localeDir(code), t: createTranslator(code) }),
    [code],
  );

  useLayoutEffect(() => {
    const root = document.documentElement;
    root.lang = formattingLocale(value.locale);
    root.dir = value.dir;
  }, [value.locale, value.dir]);

  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}

export function useI18n(): I18nValue {
  const value = useContext(I18nContext);
  if (!value) throw new Error('useI18n must be used inside <I18nProvider>');
  return value;
}
