import { loadCatalog, supportedLocales } from '../../src/features/i18n';

await Promise.all(supportedLocales.map((l) => loadCatalog(l.code)));
