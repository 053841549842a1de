export * from './locales';
export { accentPseudo, bidiPseudo } from './pseudo';
export {
  catalogFiles,
  catalogOf,
  loadCatalog,
  loadedCatalogs,
  subscribeCatalogs,
} from './catalogs';
export { createBundle, createTranslator, formatMessage, searchable } from './runtime';
export type { MessageArgs, Translate } from './runtime';
export { I18nProvider, useI18n } from './I18nProvider';
export type { I18nValue } from './I18nProvider';
