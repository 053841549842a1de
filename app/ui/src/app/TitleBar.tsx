import { useActivity } from '../features/activity';
import { useApp } from '../features/app-store';
import { useI18n } from '../features/i18n';
import { LanguageSelect, ThemeModeControl } from '../features/settings';
import { Icon, IconButton } from '../features/theme';
import { HelpButton } from '../features/help';
import { usePanelFolded, usePanelRaise } from '../features/layout';

export function TitleBar() {
  const { t } = useI18n();
  const activityOpen = useActivity((s) => s.activityOpen);
  const setActivityOpen = useActivity((s) => s.setActivityOpen);
  const setSettingsOpen = useApp((s) => s.setSettingsOpen);
  // Folded away for the panes' room, the drawer is not shown: a press brings it forward.
  const activityFolded = usePanelFolded('activity');
  const activityShown = activityOpen && !activityFolded;
  const raise = usePanelRaise();
  const toggleActivity = () => {
    if (activityShown) void setActivityOpen(false);
    else if (activityOpen) raise('activity');
    else void setActivityOpen(true);
  };
  return (
    <header className="titlebar">
      <div className="titlebar__brand">
        <span className="titlebar__logo" role="img" aria-label={t('logo-alt')} />
        <span className="titlebar__name">Quorvane</span>
      </div>
      <div className="titlebar__spacer" />
      <ThemeModeControl />
      <LanguageSelect />
      <button
        type="button"
        className="btn btn--ghost"
        aria-pressed={activityShown}
        onClick={toggleActivity}
      >
        <Icon name="activity" />
        <span>{t('activity-open')}</span>
      </button>
      <IconButton icon="gear" label={t('settings-open')} onClick={() => setSettingsOpen(true)} />
      <HelpButton anchor="shell.welcome" />
    </header>
  );
}
