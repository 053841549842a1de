import { useEffect, useState } from 'react';
import type { SessionInfo } from '../../../bridge/types';
import { useI18n } from '../../i18n';
import type { BlockMirror } from '../blockMirror';

/** How long an integrated shell may take to send its first mark before the banner shows. */
export const marksGraceMs = 5000;

export const blocksHelpAnchor = 'banner.blocks-unavailable';

/**
 * Whether the banner shows for a session: at once without shell integration; with it, only when
 * no mark has come within the grace period, and never once one has.
 */
export function useBlocksUnavailable(mirror: BlockMirror, session: SessionInfo | null): boolean {
  const [marks, setMarks] = useState(mirror.marksSeen);
  const [late, setLate] = useState<string | null>(null);
  useEffect(() => {
    const update = () => setMarks(mirror.marksSeen);
    update();
    return mirror.subscribe(update);
  }, [mirror]);
  const id = session?.id ?? null;
  const integrated = session?.shellIntegration ?? false;
  useEffect(() => {
    if (id === null || !integrated) return;
    const timer = setTimeout(() => setLate(id), marksGraceMs);
    return () => clearTimeout(timer);
  }, [id, integrated]);
  if (!session) return false;
  if (!session.shellIntegration) return true;
  return late === session.id && !marks;
}

export function BlocksBanner(props: {
  mirror: BlockMirror;
  session: SessionInfo | null;
  onLearnMore(anchor: string): void;
}) {
  const { t } = useI18n();
  const unavailable = useBlocksUnavailable(props.mirror, props.session);
  const [dismissed, setDismissed] = useState<ReadonlySet<string>>(() => new Set());
  const id = props.session?.id;
  if (!unavailable || id === undefined || dismissed.has(id)) return null;
  return (
    <div className="term__bar term__bar--top blocks-banner" role="status">
      <span>{t('blocks-unavailable')}</span>
      <button type="button" className="btn" onClick={() => props.onLearnMore(blocksHelpAnchor)}>
        {t('blocks-learn-more')}
      </button>
      <button
        type="button"
        className="btn btn--ghost"
        onClick={() => setDismissed((d) => new Set(d).add(id))}
      >
        {t('blocks-dismiss')}
      </button>
    </div>
  );
}
