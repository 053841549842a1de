import { expect, test, vi } from 'vitest';

// The test setup loads every catalog; this file takes a fresh copy of the page's modules, in which
// only English is loaded, as on a page that has just started.
async function freshI18n() {
  vi.resetModules();
  return import('../../../../src/features/i18n');
}

async function freshPage() {
  const i18n = await freshI18n();
  const { act } = await import('react');
  const { createRoot } = await import('react-dom/client');
  const host = document.createElement('div');
  const root = createRoot(host);
  const shown = (locale: string) => {
    act(() =>
      root.render(
        <i18n.I18nProvider locale={locale}>
          <Probe />
        </i18n.I18nProvider>,
      ),
    );
    return host.textContent;
  };
  function Probe() {
    const { locale, t } = i18n.useI18n();
    return <p>{`${locale}:${t('help-open')}`}</p>;
  }
  return { i18n, shown, text: () => host.textContent, unmount: () => act(() => root.unmount()) };
}

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

test('a locale is shown once its catalog has loaded, the one shown before staying meanwhile', async () => {
  const page = await freshPage();
  const { i18n } = page;
  expect(i18n.catalogOf('de')).toBeUndefined();
  // Before the catalog is there the translator answers English and is not kept for later.
  expect(i18n.createTranslator('de')('help-open')).toBe('Help');

  expect(page.shown('en')).toBe('en:Help');
  expect(page.shown('de')).toBe('en:Help');
  await vi.waitFor(() => expect(page.text()).toBe('de:Hilfe'));
  expect(document.documentElement.lang).toBe('de');
  expect(i18n.createTranslator('de')('help-open')).toBe('Hilfe');

  // A loaded locale, and a pseudo-locale over English, apply in the same render.
  expect(page.shown('en-XA')).toBe('en-XA:[Ĥéļþ~~]');
  expect(page.shown('de')).toBe('de:Hilfe');
  page.unmount();
});

test('loading is shared, and codes without a catalog of their own resolve at once', async () => {
  const i18n = await freshI18n();
  const first = i18n.loadCatalog('ja');
  expect(i18n.loadCatalog('ja')).toBe(first);
  await first;
  expect(i18n.catalogOf('ja')).toContain('help-open =');
  for (const code of ['en', 'ar-XB', 'xx']) await i18n.loadCatalog(code);
  expect(i18n.catalogOf('ar-XB')).toBe(i18n.catalogOf('en'));
  expect(i18n.catalogOf('xx')).toBeUndefined();
  expect(Object.keys(i18n.loadedCatalogs()).sort()).toEqual(['en', 'ja']);
});
