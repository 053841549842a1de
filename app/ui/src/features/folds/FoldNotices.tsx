import { useEffect, useRef, useState } from 'react';
import { requestWindowAttention } from '../../bridge/attention';
import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { IconButton } from '../theme';
import { useFoldApi } from './FoldApiProvider';
import { foldNotices, freshNoticeKeys, isDetail, type Fold, type FoldNotice } from './model';
import { startPolling } from './poll';

export const maxShownNotices = 3;

export function FoldNotices({
  hiddenFold,
  onReview,
  onFresh = requestWindowAttention,
}: {
  hiddenFold: string | null;
  onReview: (foldId: string) => void;
  onFresh?: () => void;
}) {
  const api = useFoldApi();
  const { t } = useI18n();
  const record = useApp((s) => s.record);
  const [notices, setNotices] = useState<FoldNotice[]>([]);
  const [dismissed, setDismissed] = useState<ReadonlySet<string>>(() => new Set());
  const onFreshRef = useRef(onFresh);
  useEffect(() => {
    onFreshRef.current = onFresh;
  });

  useEffect(() => {
    let mounted = true;
    let seen: ReadonlySet<string> = new Set();
    const stop = startPolling(async () => {
      try {
        const list = ((await api.list(false)) as unknown as Fold[]).filter((f) =>
          ['draft', 'active', 'done'].includes(f.status),
        );
        const details = await Promise.all(list.map((f) => api.detail(f.id)));
        if (!mounted) return;
        const all = (details as unknown[]).filter(isDetail).flatMap((d) => foldNotices(d));
        const next = freshNoticeKeys(all, seen);
        seen = next.seen;
        if (next.fresh.length > 0 && !document.hasFocus()) onFreshRef.current();
        setNotices(all);
      } catch {
        // A notice that could not be read shows on a later load.
      }
    });
    return () => {
      mounted = false;
      stop();
    };
  }, [api]);

  const shown = notices
    .filter((n) => n.foldId !== hiddenFold && !dismissed.has(n.key))
    .slice(0, maxShownNotices);
  if (shown.length === 0) return null;
  return (
    <section className="fold-notices" aria-label={t('fold-notices')}>
      {shown.map((n) => (
        <div key={n.key} className="fold-notice" data-kind={n.kind} data-key={n.key}>
          <span className="fold-notice__text">
            {t(`fold-notice-${n.kind}`, {
              fold: n.foldName,
              seq: n.seq ?? 0,
              member: n.member ?? '',
            })}
          </span>
          <button
            type="button"
            className="btn btn--primary"
            onClick={() => {
              void record({
                action: 'ui.fold.notice.review',
                targetType: 'fold',
                targetId: n.foldId,
                details: { kind: n.kind, seq: n.seq },
              });
              onReview(n.foldId);
            }}
          >
            {t('fold-notice-review-button')}
          </button>
          <IconButton
            icon="close"
            label={t('fold-notice-dismiss')}
            tooltip
            onClick={() => setDismissed((d) => new Set([...d, n.key]))}
          />
        </div>
      ))}
    </section>
  );
}
