import { useI18n } from '../i18n';
import type { Card } from './model';
import { keepFocus, NoticeCard } from './NoticeCard';

/** The offer to install an available release, or to restart into an installed one. */
export function UpdateCard({
  card,
  onInstall,
  onRestart,
  onLater,
}: {
  card: Card;
  onInstall: () => void;
  onRestart: () => void;
  onLater: () => void;
}) {
  const { t } = useI18n();
  const ready = card.kind === 'ready';
  return (
    <NoticeCard
      kind={card.kind}
      icon={ready ? 'rerun' : 'download'}
      title={t(ready ? 'update-card-ready-title' : 'update-card-available-title', {
        version: card.version,
      })}
      text={t(ready ? 'update-card-ready-body' : 'update-card-available-body')}
    >
      <button
        type="button"
        className="btn btn--primary"
        onMouseDown={keepFocus}
        onClick={ready ? onRestart : onInstall}
      >
        {t(ready ? 'update-card-restart' : 'update-install-now')}
      </button>
      <button type="button" className="btn" onMouseDown={keepFocus} onClick={onLater}>
        {t('update-card-later')}
      </button>
    </NoticeCard>
  );
}
