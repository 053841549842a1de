import { useEffect, useId, useRef } from 'react';
import { useI18n } from '../../i18n';
import { normalizeLines, type PasteAnalysis } from './pasteGuard';

/** A paste held back until the user decides. */
export interface HeldPaste {
  text: string;
  analysis: PasteAnalysis;
  wrapped: boolean;
}

export type PasteChoice = 'paste' | 'join' | 'cancel';

export const previewLines = 6;

/** The question shown above the editor (or the terminal) before a held paste goes anywhere. */
export function PasteGuard({
  held,
  onChoice,
}: {
  held: HeldPaste;
  onChoice(choice: PasteChoice): void;
}) {
  const { t } = useI18n();
  const { analysis, wrapped } = held;
  const risky = analysis.risks.length > 0;
  const several = analysis.lines > 1;
  const joinFirst = wrapped && !risky;
  const pasteFirst = !risky && !wrapped;
  const lines = normalizeLines(held.text).split('\n');
  const first = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  useEffect(() => first.current?.focus(), [held]);

  return (
    <section
      className={`paste-guard${risky ? ' paste-guard--risky' : ''}`}
      role="alertdialog"
      aria-labelledby={titleId}
      onKeyDown={(e) => {
        if (e.key === 'Escape') {
          e.preventDefault();
          e.stopPropagation();
          onChoice('cancel');
        }
      }}
    >
      <h2 id={titleId} className="paste-guard__title">
        {t('paste-guard-title', { count: analysis.lines })}
      </h2>
      {wrapped && several && <p className="paste-guard__note">{t('paste-guard-wrapped')}</p>}
      {risky && (
        <ul className="paste-guard__risks">
          {analysis.risks.map((id) => (
            <li key={id} data-risk={id}>
              {t(`paste-risk-${id}`)}
            </li>
          ))}
        </ul>
      )}
      <pre className="paste-guard__preview ltr" dir="ltr">
        {lines.slice(0, previewLines).join('\n')}
        {lines.length > previewLines ? '\n…' : ''}
      </pre>
      <div className="paste-guard__actions">
        <button ref={first} type="button" className="btn" onClick={() => onChoice('cancel')}>
          {t('paste-guard-cancel')}
        </button>
        {several && (
          <button
            type="button"
            className={`btn${joinFirst ? ' btn--primary' : ''}`}
            onClick={() => onChoice('join')}
          >
            {t('paste-guard-join')}
          </button>
        )}
        <button
          type="button"
          className={`btn${pasteFirst ? ' btn--primary' : ''}`}
          onClick={() => onChoice('paste')}
        >
          {t('paste-guard-paste')}
        </button>
      </div>
    </section>
  );
}
