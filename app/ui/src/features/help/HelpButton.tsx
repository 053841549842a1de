import { findHelp } from './pool';
import { useHelp } from './store';
import { useI18n } from '../i18n';
import { IconButton } from '../theme';

/** Opens the help dialog on one anchor. */
export function HelpButton({ anchor }: { anchor: string }) {
  const { t, locale } = useI18n();
  const title = findHelp(anchor, locale)?.entry.title;
  const showHelp = useHelp((s) => s.showHelp);
  return (
    <IconButton
      icon="help"
      label={title ? `${t('help-open')}: ${title}` : t('help-open')}
      size={14}
      className="help-button"
      data-help-anchor={anchor}
      onClick={() => showHelp(anchor)}
    />
  );
}
