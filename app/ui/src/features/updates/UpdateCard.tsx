import { useId, type MouseEvent } from 'react';
import { createPortal } from 'react-dom';
import { useI18n } from '../i18n';
import { Icon } from '../theme';
import type { Card } from './model';

// A mouse press on a card button leaves the keyboard focus where it was (a terminal, usually).
const keepFocus = (e: MouseEvent) => e.preventDefault();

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
  const titleId = useId();
  const ready = card.kind === 'ready';
  return createPortal(
    <section
      className="update-card"
      role="dialog"
      aria-modal="false"
      aria-labelledby={titleId}
      data-kind={card.kind}
    >
      <span className="update-card__icon" aria-hidden="true">
        <Icon name={ready ? 'rerun' : 'download'} size={16} />
      </span>
      <div className="update-card__body">
        <h2 id={titleId} className="update-card__title">
          {t(ready ? 'update-card-ready-title' : 'update-card-available-title', {
            version: card.version,
          })}
        </h2>
        <p className="update-card__text">
          {t(ready ? 'update-card-ready-body' : 'update-card-available-body')}
        </p>
        <div className="update-card__actions">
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
        </div>
      </div>
    </section>,
    document.body,
  );
}
