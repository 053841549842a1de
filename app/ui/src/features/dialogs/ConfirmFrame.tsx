import type { ReactNode } from 'react';
import { useConfirmKeys } from '../../lib/confirmKeys';
import { useFocusReturn } from '../../lib/focusReturn';
import { useI18n } from '../i18n';

export const maxListed = 5;

/** The busy commands, at most five, the rest summarised. */
export function BusyList({ running }: { running: string[] }) {
  const { t } = useI18n();
  const rest = running.length - maxListed;
  return (
    <ul className="close-confirm__list">
      {running.slice(0, maxListed).map((text, i) => (
        <li key={i}>
          {text === '' ? (
            <span className="muted">{t('close-unknown-command')}</span>
          ) : (
            <code className="ltr">{text}</code>
          )}
        </li>
      ))}
      {rest > 0 && <li className="muted">{t('close-more', { count: rest })}</li>}
    </ul>
  );
}

/**
 * The frame every confirmation shares: a backdrop that cancels on mouse-down, a modal alert dialog,
 * Escape caught on the window in the capture phase, the cancel button focused first, the focus
 * given back when it closes.
 */
export function ConfirmFrame({
  titleId,
  bodyId,
  title,
  children,
  cancelLabel,
  confirmLabel,
  onCancel,
  onConfirm,
  className,
  danger = true,
}: {
  titleId: string;
  bodyId: string;
  title: string;
  children: ReactNode;
  cancelLabel: string;
  confirmLabel: string;
  onCancel: () => void;
  onConfirm: () => void;
  /** Added to the dialog's own class. */
  className?: string;
  /** The confirm button warns (the default) or is the plain primary action. */
  danger?: boolean;
}) {
  useFocusReturn(true);
  const cancel = useConfirmKeys(onCancel);
  return (
    <div className="palette-backdrop" onMouseDown={() => onCancel()}>
      <div
        className={className ? `close-confirm ${className}` : 'close-confirm'}
        role="alertdialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={bodyId}
        onMouseDown={(e) => e.stopPropagation()}
      >
        <h2 id={titleId}>{title}</h2>
        <div id={bodyId} className="close-confirm__body">
          {children}
        </div>
        <div className="close-confirm__actions">
          <button ref={cancel} type="button" className="btn" onClick={onCancel}>
            {cancelLabel}
          </button>
          <button
            type="button"
            className={danger ? 'btn btn--danger' : 'btn btn--primary'}
            onClick={onConfirm}
          >
            {confirmLabel}
          </button>
        </div>
      </div>
    </div>
  );
}
