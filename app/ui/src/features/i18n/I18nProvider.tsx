import { createContext, useContext, useLayoutEffect, useMemo, type ReactNode } from 'react';
import { formattingLocale, isKnownLocale, localeDir, type Direction } from './locales';
import { createTranslator, type Translate } from './runtime';

export interface I18nValue {
  locale: string;
  dir: Direction;
  t: Translate;
}

const I18nContext = createContext<I18nValue | null>(null);

export function I18nProvider({ locale, children }: { locale: string; children: ReactNode }) {
  const value = useMemo<I18nValue>(() => {
    const code = isKnownLocale(locale) ? locale : 'en';
    return { locale: code, dir: localeDir(code), t: createTranslator(code) };
  }, [locale]);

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
