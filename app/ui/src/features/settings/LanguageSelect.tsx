import { useApp } from '../app-store';
import { useI18n, pseudoLocales, supportedLocales } from '../i18n';

export function LanguageSelect({ showPseudo = false }: { showPseudo?: boolean }) {
  const { t } = useI18n();
  const setting = useApp((s) => s.settings.values.locale);
  const setLocale = useApp((s) => s.setLocale);
  const value = typeof setting === 'string' ? setting : 'system';
  const options = showPseudo ? [...supportedLocales, ...pseudoLocales] : supportedLocales;
  return (
    <label className="statusbar__item language-select">
      <span className="sr-only">{t('language-label')}</span>
      <select
        className="select"
        aria-label={t('language-label')}
        value={value}
        onChange={(e) => void setLocale(e.target.value)}
      >
        <option value="system">{t('language-system')}</option>
        {options.map((l) => (
          <option key={l.code} value={l.code} lang={l.pseudo ? 'en' : l.code} dir={l.dir}>
            {l.nativeName}
          </option>
        ))}
      </select>
    </label>
  );
}
