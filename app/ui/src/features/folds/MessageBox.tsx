import { useEffect, useRef, useState } from 'react';
import { useI18n } from '../i18n';

// What one message to an agent may hold; a longer one would be typed into its pane as a wall.
const maxMessageLength = 4000;

/** A text to send (a member's message, an answer, asked-for changes): Ctrl+Enter sends, Escape cancels. */
export function MessageBox({
  label,
  placeholder,
  hint,
  rows = 2,
  onSend,
  onCancel,
}: {
  label: string;
  placeholder: string;
  hint?: string;
  rows?: number;
  onSend: (text: string) => void;
  onCancel: () => void;
}) {
  const { t } = useI18n();
  const [text, setText] = useState('');
  const field = useRef<HTMLTextAreaElement>(null);
  useEffect(() => field.current?.focus(), []);
  const blank = text.trim() === '';
  const send = () => {
    if (!blank) onSend(text.trim());
  };
  return (
    <div className="fold-message">
      <textarea
        ref={field}
        className="input"
        rows={rows}
        maxLength={maxMessageLength}
        value={text}
        placeholder={placeholder}
        aria-label={label}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && (e.metaKey || e.ctrlKey)) {
            e.preventDefault();
            send();
          } else if (e.key === 'Escape') {
            e.stopPropagation();
            onCancel();
          }
        }}
      />
      {hint !== undefined && <p className="muted fold-message__hint">{hint}</p>}
      <div className="fold-form__actions">
        <button type="button" className="btn btn--primary" disabled={blank} onClick={send}>
          {t('fold-send')}
        </button>
        <button type="button" className="btn" onClick={onCancel}>
          {t('fold-cancel')}
        </button>
      </div>
    </div>
  );
}
