import { findHelp } from './pool';
import { useHelp } from './store';
import { useI18n } from '../i18n';
import { Icon } from '../theme';

/** Opens the help dialog on one anchor. */
export function HelpButton({ anchor }: { anchor: string }) {
  const { t, locale } = useI18n();
  const title = findHelp(anchor, locale)?.entry.title;
  const showHelp = useHelp((s) => s.showHelp);
  return (
    <button
      type="button"
      className="btn btn--ghost btn--icon help-button"
      aria-label={title ? `${t('help-open')}: ${title}` : t('help-open')}
      data-help-anchor={anchor}
      onClick={() => showHelp(anchor)}
    >
      <Icon name="help" size={14} />
    </button>
  );
}
