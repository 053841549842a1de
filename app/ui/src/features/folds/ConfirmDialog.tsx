import { useId } from 'react';
import { ConfirmFrame } from '../dialogs';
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
  return (
    <ConfirmFrame
      titleId={titleId}
      bodyId={bodyId}
      title={title}
      className="fold-confirm"
      danger={danger}
      cancelLabel={t('fold-cancel')}
      confirmLabel={confirmLabel}
      onCancel={() => onAnswer(false)}
      onConfirm={() => onAnswer(true)}
    >
      <p className="fold-confirm__subject">{subject}</p>
      <p>{body}</p>
      {children}
    </ConfirmFrame>
  );
}
