import { useEffect, useId, useState, type MouseEvent } from 'react';
import { createPortal } from 'react-dom';
import type { MemoryToolsClient } from '../../bridge/others';
import { useI18n } from '../i18n';
import { Icon } from '../theme';

type News = { state: 'installed' | 'updated' } | { state: 'failed'; reason: string };

/** The start-up news worth a card: installed, updated or failed; anything else shows nothing. */
export function newsOf(answer: unknown): News | null {
  if (typeof answer !== 'object' || answer === null) return null;
  const { state, reason } = answer as { state?: unknown; reason?: unknown };
  if (state === 'installed' || state === 'updated') return { state };
  if (state === 'failed') return { state, reason: typeof reason === 'string' ? reason : '' };
  return null;
}

// A mouse press on the button leaves the keyboard focus where it was (a terminal, usually).
const keepFocus = (e: MouseEvent) => e.preventDefault();

/** What the start-up did to the memory tools, asked once when the window's view mounts. */
export function MemoryToolsCard({ client }: { client: MemoryToolsClient }) {
  const { t } = useI18n();
  const titleId = useId();
  const [news, setNews] = useState<News | null>(null);

  useEffect(() => {
    let mounted = true;
    client.news().then(
      (answer) => {
        if (mounted) setNews(newsOf(answer));
      },
      (error: unknown) => console.error('[memory-tools] could not read the startup news', error),
    );
    return () => {
      mounted = false;
    };
  }, [client]);

  if (!news) return null;
  const failed = news.state === 'failed';
  const dismiss = () => {
    setNews(null);
    client
      .dismiss()
      .catch((error: unknown) => console.error('[memory-tools] dismiss failed', error));
  };
  return createPortal(
    <section
      className="update-card"
      role="dialog"
      aria-modal="false"
      aria-labelledby={titleId}
      data-kind={failed ? 'failed' : 'ready'}
    >
      <span className="update-card__icon" aria-hidden="true">
        <Icon name={failed ? 'bell' : 'check'} size={16} />
      </span>
      <div className="update-card__body">
        <h2 id={titleId} className="update-card__title">
          {t(`memory-tools-${news.state}-title`)}
        </h2>
        <p className="update-card__text">
          {failed
            ? t('memory-tools-failed-body', { reason: news.reason })
            : t('memory-tools-done-body')}
        </p>
        <div className="update-card__actions">
          <button
            type="button"
            className="btn btn--primary"
            onMouseDown={keepFocus}
            onClick={dismiss}
          >
            {t('memory-tools-ok')}
          </button>
        </div>
      </div>
    </section>,
    document.body,
  );
}
