import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { Icon, type IconName, themeModes, type ThemeMode } from '../theme';

const icons: Record<ThemeMode, IconName> = { system: 'monitor', light: 'sun', dark: 'moon' };

export function ThemeModeControl() {
  const { t } = useI18n();
  const mode = useApp((s) => s.themeMode);
  const setThemeMode = useApp((s) => s.setThemeMode);
  return (
    <div className="segmented" role="group" aria-label={t('theme-mode-label')}>
      {themeModes.map((m) => (
        <button
          key={m}
          type="button"
          className="segmented__option"
          aria-pressed={mode === m}
          data-mode={m}
          onClick={() => void setThemeMode(m)}
        >
          <Icon name={icons[m]} size={13} />
          <span>{t(`theme-${m}`)}</span>
        </button>
      ))}
    </div>
  );
}
