import { useEffect, useMemo, useRef, type MouseEvent } from 'react';
import { useI18n } from '../i18n';
import { Icon, IconButton } from '../theme';
import { openExternal } from '../viewer';
import { renderHelpBody } from './body';
import { findHelp } from './pool';
import { useHelp } from './store';
import './help.css';

/** The article of the help store's anchor, over the top inline-end corner of the main area. */
export function HelpDialog() {
  const anchor = useHelp((s) => s.helpAnchor);
  const showHelp = useHelp((s) => s.showHelp);
  const record = useHelp((s) => s.record);
  const { t, locale } = useI18n();
  const match = anchor === null ? null : findHelp(anchor, locale);
  const entry = match?.entry ?? null;
  const body = useMemo(() => (entry ? renderHelpBody(entry.body) : ''), [entry]);
  const close = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (anchor === null) return;
    // Taken before the sheets and dialogs beneath see it, so one Escape closes only the article.
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      showHelp(null);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [anchor, showHelp]);

  const entryId = entry?.id;
  useEffect(() => {
    if (entryId) close.current?.focus();
  }, [anchor, entryId]);

  if (!match || !entry) return null;

  // A link must never navigate the page itself: web and mail addresses open outside the program.
  const onClick = (e: MouseEvent) => {
    const a = (e.target as Element).closest?.('a');
    if (!a) return;
    e.preventDefault();
    const href = a.getAttribute('href') ?? '';
    if (href !== '' && !href.startsWith('#')) void openExternal(href, record);
  };

  return (
    <section className="help" role="dialog" aria-labelledby="help-title" lang={entry.locale}>
      <div className="help__head">
        <Icon name="help" />
        <h2 id="help-title" className="help__title">
          {entry.title}
        </h2>
        <IconButton
          icon="close"
          label={t('help-close')}
          ref={close}
          onClick={() => showHelp(null)}
        />
      </div>
      {match.fallback && (
        <p className="muted" lang={locale}>
          {t('help-english-only')}
        </p>
      )}
      <p className="help__body">
        <strong>{entry.summary}</strong>
      </p>
      <div
        className="help__body help__article"
        onClick={onClick}
        dangerouslySetInnerHTML={{ __html: body }}
      />
    </section>
  );
}
