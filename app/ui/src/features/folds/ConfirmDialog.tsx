import { useId } from 'react';
import { useConfirmKeys } from '../../lib/confirmKeys';
import { useI18n } from '../i18n';

/** A modal question about one subject; Escape and the backdrop answer no, as Cancel does. */
export function ConfirmDialog({
  title,
  subject,
  body,
  confirmLabel,
  danger = false,
  children,
  onAnswer,
}: {
  title: string;
  subject: string;
  body: string;
  confirmLabel: string;
  danger?: boolean;
  children?: React.ReactNode;
  onAnswer: (confirmed: boolean) => void;
}) {
  const { t } = useI18n();
  const titleId = useId();
  const bodyId = useId();
  const cancel = useConfirmKeys(() => onAnswer(false));
  return (
    <div className="palette-backdrop" onMouseDown={() => onAnswer(false)}>
      <div
        className="close-confirm fold-confirm"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={bodyId}
        onMouseDown={(e) => e.stopPropagation()}
      >
        <h2 id={titleId}>{title}</h2>
        <div id={bodyId} className="close-confirm__body">
          <p className="fold-confirm__subject">{subject}</p>
          <p>{body}</p>
          {children}
        </div>
        <div className="close-confirm__actions">
          <button ref={cancel} type="button" className="btn" onClick={() => onAnswer(false)}>
            {t('fold-cancel')}
          </button>
          <button
            type="button"
            className={danger ? 'btn btn--danger' : 'btn btn--primary'}
            onClick={() => onAnswer(true)}
          >
            {confirmLabel}
          </button>
        </div>
      </div>
    </div>
  );
}
