import { useEffect, useId, useState } from 'react';
import { errorText } from '../../lib/errors';
import { useI18n } from '../i18n';
import { drawerWidth, minDrawerWidth, usePanelWidth } from '../layout';
import { IconButton } from '../theme';
import { useFoldApi } from './FoldApiProvider';
import { foldNotices, isDetail, progressOf, type Fold, type FoldDetail } from './model';
import { startPolling } from './poll';

interface Row {
  fold: Fold;
  progress: { merged: number; total: number };
  waiting: number;
}

function rowOf(fold: Fold, detail: FoldDetail): Row {
  return { fold, progress: progressOf(detail), waiting: foldNotices(detail).length };
}

function OpenButton({ fold, onOpen }: { fold: Fold; onOpen: (foldId: string) => void }) {
  const { t } = useI18n();
  return (
    <button
      type="button"
      className="btn"
      aria-label={t('fold-list-open', { fold: fold.name })}
      onClick={() => onOpen(fold.id)}
    >
      {t('fold-list-open-button')}
    </button>
  );
}

export function FoldPanel({
  highlight,
  onOpen,
  onNew,
  onClose,
}: {
  highlight: string | null;
  onOpen: (foldId: string) => void;
  onNew: () => void;
  onClose: () => void;
}) {
  const api = useFoldApi();
  const { t } = useI18n();
  const headingId = useId();
  const width = usePanelWidth('fold-panel', drawerWidth, minDrawerWidth);
  const [rows, setRows] = useState<Row[] | null>(null);
  const [ended, setEnded] = useState<Fold[]>([]);
  const [alert, setAlert] = useState<string | null>(null);

  useEffect(() => {
    let mounted = true;
    const stop = startPolling(async () => {
      try {
        const list = (await api.list(true)) as unknown as Fold[];
        const liveFolds = list.filter((f) => f.status !== 'archived');
        const details = await Promise.all(liveFolds.map((f) => api.detail(f.id)));
        if (!mounted) return;
        setRows(liveFolds.flatMap((f, i) => (isDetail(details[i]) ? [rowOf(f, details[i])] : [])));
        setEnded(list.filter((f) => f.status === 'archived'));
        setAlert(null);
      } catch (error) {
        if (mounted) setAlert(errorText(error));
      }
    });
    return () => {
      mounted = false;
      stop();
    };
  }, [api]);

  const none = rows !== null && rows.length === 0 && ended.length === 0;
  return (
    <aside
      className="drawer fold-panel"
      aria-labelledby={headingId}
      hidden={width === null}
      style={{ inlineSize: width ?? drawerWidth, flexBasis: width ?? drawerWidth }}
    >
      <div className="drawer__head">
        <h2 id={headingId} className="drawer__title">
          {t('fold-panel-title')}
        </h2>
        <button type="button" className="btn btn--primary" onClick={onNew}>
          {t('fold-panel-new')}
        </button>
        <IconButton icon="close" label={t('fold-panel-close')} tooltip onClick={onClose} />
      </div>
      <div className="fold-panel__body">
        {alert !== null && (
          <p className="fold-alert" role="alert">
            {alert}
          </p>
        )}
        {none && <p className="muted fold-panel__empty">{t('fold-panel-empty')}</p>}
        <ul className="fold-panel__list">
          {(rows ?? []).map(({ fold, progress, waiting }) => (
            <li
              key={fold.id}
              className="fold-panel__row"
              data-fold-id={fold.id}
              data-highlight={fold.id === highlight || undefined}
            >
              <div className="fold-panel__name">{fold.name}</div>
              <div className="fold-panel__meta">
                <span className="chip" data-status={fold.status}>
                  {t(`fold-state-${fold.status}`)}
                </span>
                <span className="muted">{t('fold-view-progress', progress)}</span>
                {waiting > 0 && (
                  <span className="chip chip--warning">
                    {t('fold-list-waiting', { count: waiting })}
                  </span>
                )}
              </div>
              <OpenButton fold={fold} onOpen={onOpen} />
            </li>
          ))}
        </ul>
        {ended.length > 0 && (
          <details className="fold-panel__ended">
            <summary>{t('fold-list-ended', { count: ended.length })}</summary>
            <ul className="fold-panel__list">
              {ended.map((fold) => (
                <li key={fold.id} className="fold-panel__row" data-fold-id={fold.id}>
                  <div className="fold-panel__name">{fold.name}</div>
                  <OpenButton fold={fold} onOpen={onOpen} />
                </li>
              ))}
            </ul>
          </details>
        )}
      </div>
    </aside>
  );
}
