import { useEffect, useState } from 'react';
import type { MemoryToolsClient } from '../../bridge/others';
import { useI18n } from '../i18n';
import { keepFocus, NoticeCard } from '../updates';

type News = { state: 'installed' | 'updated' } | { state: 'failed'; reason: string };

/** The start-up news worth a card: installed, updated or failed; anything else shows nothing. */
export function newsOf(answer: unknown): News | null {
  if (typeof answer !== 'object' || answer === null) return null;
  const { state, reason } = answer as { state?: unknown; reason?: unknown };
  if (state === 'installed' || state === 'updated') return { state };
  if (state === 'failed') return { state, reason: typeof reason === 'string' ? reason : '' };
  return null;
}

/** What the start-up did to the memory tools, asked once when the window's view mounts. */
export function MemoryToolsCard({ client }: { client: MemoryToolsClient }) {
  const { t } = useI18n();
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
  return (
    <NoticeCard
      kind={failed ? 'failed' : 'ready'}
      icon={failed ? 'bell' : 'check'}
      title={t(`memory-tools-${news.state}-title`)}
      text={
        failed
          ? t('memory-tools-failed-body', { reason: news.reason })
          : t('memory-tools-done-body')
      }
    >
      <button type="button" className="btn btn--primary" onMouseDown={keepFocus} onClick={dismiss}>
        {t('memory-tools-ok')}
      </button>
    </NoticeCard>
  );
}
