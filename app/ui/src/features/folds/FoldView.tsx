import {
  useEffect,
  useRef,
  useState,
  type ComponentType,
  type PointerEvent as ReactPointerEvent,
} from 'react';
import { emitUi, uiEvents } from '../../lib/events';
import { browserStorage } from '../../lib/storage';
import { useApp, readPref, writePref } from '../app-store';
import { useI18n } from '../i18n';
import { usePanelWidth } from '../layout';
import { IconButton } from '../theme';
import { useWorkspace, useWorkspaceStore, allPanes } from '../workspace';
import { FoldBoard, FoldStats, TaskReader } from './Board';
import { ActivityList } from './ActivityList';
import { ConfirmDialog } from './ConfirmDialog';
import { FoldPlan } from './FoldPlan';
import { MembersSection } from './MembersSection';
import { closeFoldPanes, focusPaneInput } from './memberPanes';
import {
  boardOf,
  clampFoldViewWidth,
  headerAction,
  maxFoldViewWidth,
  minFoldViewWidth,
  parsePlacement,
  progressOf,
  type FoldDetail,
  type FoldViewPlacement,
  type MergeOutcome,
  type TryPlan,
} from './model';
import { findMemberPane } from './panes';
import { useFoldDetail, type RunAction } from './useFoldDetail';
import { useMemberActions } from './useMemberActions';

export const foldViewPrefKey = 'quorvane.prefs.foldView';
const resizeStep = 24;

/** What hosts a pending try plan; the view offers Try only while one is given. */
export interface TrySheetProps {
  detail: FoldDetail;
  plan: TryPlan;
  run: RunAction;
  /** Cancelled (recorded) or done. */
  onClose: (cancelled: boolean) => void;
  /** A tab was opened for the plan: a page view moves aside to the dock. */
  onDock: () => void;
  /** The fold's tile being built, shown in the view's status line; null when done. */
  onBuilding: (tile: string | null) => void;
}

function storedPlacement(windowWidth: number, initialMode?: 'dock' | 'page'): FoldViewPlacement {
  const stored = parsePlacement(readPref(browserStorage(), foldViewPrefKey));
  return { mode: initialMode ?? stored.mode, width: clampFoldViewWidth(stored.width, windowWidth) };
}

function EndFoldDialog({
  detail,
  onAnswer,
}: {
  detail: FoldDetail;
  onAnswer: (confirmed: boolean, closePanes: boolean) => void;
}) {
  const { t } = useI18n();
  const [closePanes, setClosePanes] = useState(true);
  const unmerged = detail.tasks.filter((x) =>
    ['open', 'working', 'blocked', 'review'].includes(x.status),
  ).length;
  const body =
    t('fold-end-body') + (unmerged > 0 ? ` ${t('fold-end-unmerged', { count: unmerged })}` : '');
  return (
    <ConfirmDialog
      title={t('fold-end-title')}
      subject={detail.fold.name}
      body={body}
      confirmLabel={t('fold-action-end')}
      danger
      onAnswer={(yes) => onAnswer(yes, closePanes)}
    >
      <label className="fold-check">
        <input
          type="checkbox"
          checked={closePanes}
          onChange={(e) => setClosePanes(e.target.checked)}
        />
        {t('fold-end-close-panes')}
      </label>
    </ConfirmDialog>
  );
}

function FoldCallout({
  detail,
  onBringIn,
  onTry,
}: {
  detail: FoldDetail;
  onBringIn: () => void;
  onTry: (() => void) | null;
}) {
  const { t } = useI18n();
  const { fold } = detail;
  if (!fold.broughtInAt && fold.status !== 'done') return null;
  const inFolder = !!fold.broughtInAt;
  return (
    <div className="fold-callout" data-kind={inFolder ? 'in' : 'done'}>
      <strong>{t(inFolder ? 'fold-callout-in-title' : 'fold-callout-title')}</strong>
      <p>{t(inFolder ? 'fold-callout-in-body' : 'fold-callout-body', { base: fold.baseBranch })}</p>
      <div className="fold-form__actions">
        {!inFolder && (
          <button type="button" className="btn btn--primary" onClick={onBringIn}>
            {t('fold-action-bring-in', { base: fold.baseBranch })}
          </button>
        )}
        {onTry && (
          <button type="button" className="btn" onClick={onTry}>
            {t(inFolder ? 'fold-action-try' : 'fold-action-try-first')}
          </button>
        )}
      </div>
    </div>
  );
}

export function FoldView({
  foldId,
  initialMode,
  onClose,
  TrySheet,
}: {
  foldId: string;
  initialMode?: 'dock' | 'page';
  onClose: () => void;
  TrySheet?: ComponentType<TrySheetProps>;
}) {
  const { t } = useI18n();
  const record = useApp((s) => s.record);
  const store = useWorkspaceStore();
  const panes = useWorkspace((s) => s.panes);
  const { api, detail, events, message, run } = useFoldDetail(foldId);
  const actions = useMemberActions(detail, run);
  const [placement, setPlacement] = useState(() => storedPlacement(window.innerWidth, initialMode));
  const [reading, setReading] = useState<number | null>(null);
  const [pointed, setPointed] = useState<string | null>(null);
  const [bringing, setBringing] = useState(false);
  const [ending, setEnding] = useState(false);
  const [pendingTry, setPendingTry] = useState<TryPlan | null>(null);
  const [building, setBuilding] = useState<string | null>(null);
  const drag = useRef<{ x: number; width: number } | null>(null);
  const rtl = typeof document !== 'undefined' && document.documentElement.dir === 'rtl';
  const dock = placement.mode === 'dock';
  const shownWidth = usePanelWidth('fold-view', placement.width, minFoldViewWidth, dock);

  const savePlacement = (next: FoldViewPlacement) =>
    writePref(browserStorage(), foldViewPrefKey, JSON.stringify(next));
  const setWidth = (width: number, save: boolean) =>
    setPlacement((p) => {
      const next = { ...p, width: clampFoldViewWidth(width, window.innerWidth) };
      if (save) savePlacement(next);
      return next;
    });
  const setMode = (mode: 'dock' | 'page') => {
    const next = { ...placement, mode };
    setPlacement(next);
    savePlacement(next);
    void record({
      action: 'ui.fold.view.mode',
      targetType: 'fold',
      targetId: foldId,
      details: { mode },
    });
  };

  const onCloseRef = useRef(onClose);
  useEffect(() => {
    onCloseRef.current = onClose;
  });
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      if (dock && (e.target as Element | null)?.closest?.('.pane')) return;
      onCloseRef.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [dock]);

  const readTask = detail?.tasks.find((x) => x.seq === reading) ?? null;
  const highlighted = pointed ?? (readTask ? (readTask.owner ?? readTask.assignee) : null);
  useEffect(() => {
    if (!dock || highlighted === null) return;
    const id = findMemberPane({ panes }, foldId, highlighted);
    if (id === null) return;
    const el = document.querySelector(`.pane[data-pane-id="${CSS.escape(id)}"]`);
    el?.setAttribute('data-fold-highlight', '');
    return () => el?.removeAttribute('data-fold-highlight');
  }, [dock, highlighted, panes, foldId]);

  const hasPane = (member: string) => findMemberPane({ panes }, foldId, member) !== null;
  const showPane = (member: string) => {
    const id = findMemberPane(store.getState(), foldId, member);
    if (id === null) return;
    if (!dock) setMode('dock');
    const tab = store.getState().tabs.find((x) => allPanes(x.root).includes(id));
    if (tab) store.getState().activateTab(tab.id);
    store.getState().focusPane(id);
    focusPaneInput(id);
    void record({
      action: 'ui.fold.pane.show',
      targetType: 'fold',
      targetId: foldId,
      details: { member },
    });
  };
  const openReader = (seq: number) => {
    setReading(seq);
    void record({
      action: 'ui.fold.task.read',
      targetType: 'fold',
      targetId: foldId,
      details: { seq },
    });
  };
  const startTry = TrySheet
    ? () =>
        void run(async () => {
          setPendingTry((await api.tryIt(foldId)) as unknown as TryPlan);
        })
    : null;

  const onBringInAnswer = (confirmed: boolean) => {
    setBringing(false);
    void record({
      action: 'ui.fold.bring-in.confirm',
      targetType: 'fold',
      targetId: foldId,
      details: { confirmed },
    });
    if (!confirmed || !detail) return;
    const base = detail.fold.baseBranch;
    // Only the merge runs here: installing a tile the fold made runs the fold's own scripts, so
    // the try sheet offers it and the build waits for the user's own press.
    void run(async () => {
      const outcome = (await api.bringIn(foldId)) as unknown as MergeOutcome;
      if (outcome.kind !== 'merged')
        return t('fold-done-bring-conflict', { files: outcome.files.join(', ') });
      if (TrySheet) {
        const plan = (await api.tryIt(foldId).catch(() => null)) as unknown as TryPlan | null;
        if (plan?.tile) setPendingTry(plan);
      }
      return t('fold-done-brought-in', { base });
    });
  };
  const onEndAnswer = (confirmed: boolean, closePanes: boolean) => {
    setEnding(false);
    if (!confirmed) return;
    void run(async () => {
      await api.end(foldId);
      const closed = closePanes ? closeFoldPanes(store, foldId) : 0;
      void record({
        action: 'ui.fold.end',
        targetType: 'fold',
        targetId: foldId,
        details: { closePanes, closed },
      });
      return t(closed > 0 ? 'fold-done-ended-closed' : 'fold-done-ended');
    });
  };

  const onResizeDown = (e: ReactPointerEvent) => {
    drag.current = { x: e.clientX, width: placement.width };
    (e.target as Element).setPointerCapture?.(e.pointerId);
  };
  const onResizeMove = (e: ReactPointerEvent) => {
    if (!drag.current) return;
    const moved = e.clientX - drag.current.x;
    setWidth(drag.current.width + (rtl ? moved : -moved), false);
  };
  const onResizeUp = () => {
    if (!drag.current) return;
    drag.current = null;
    setPlacement((p) => {
      savePlacement(p);
      return p;
    });
  };
  const onResizeKey = (e: React.KeyboardEvent) => {
    const grow = rtl ? 'ArrowRight' : 'ArrowLeft';
    const shrink = rtl ? 'ArrowLeft' : 'ArrowRight';
    if (e.key === grow) setWidth(placement.width + resizeStep, true);
    else if (e.key === shrink) setWidth(placement.width - resizeStep, true);
    else if (e.key === 'Home') setWidth(minFoldViewWidth, true);
    else if (e.key === 'End') setWidth(maxFoldViewWidth, true);
    else return;
    e.preventDefault();
  };

  const fold = detail?.fold;
  const action = detail ? headerAction(detail) : null;
  const progress = detail ? progressOf(detail) : { merged: 0, total: 0 };
  const board = detail ? boardOf(detail) : null;
  const busy = detail?.members.filter((m) => m.state === 'busy').map((m) => m.member) ?? [];
  const callout = detail && (
    <FoldCallout detail={detail} onBringIn={() => setBringing(true)} onTry={startTry} />
  );

  const header = (
    <header className="fold-view__head">
      <div className="fold-view__title">
        <h2>{fold?.name ?? t('fold-new-loading')}</h2>
        {fold && (
          <span className="chip" data-status={fold.status}>
            {t(`fold-state-${fold.status}`)}
          </span>
        )}
        {fold && fold.autopilot !== 'ask' && (
          <span className="chip" title={t(`fold-autopilot-${fold.autopilot}-what`)}>
            {t('fold-autopilot-chip', { level: t(`fold-autopilot-${fold.autopilot}`) })}
            {fold.autopilot === 'hands-off' &&
              fold.allowInstalls &&
              ` · ${t('fold-autopilot-chip-installs')}`}
          </span>
        )}
      </div>
      <div className="fold-view__progress">
        <progress
          max={Math.max(progress.total, 1)}
          value={progress.merged}
          aria-label={t('fold-view-progress-label')}
        />
        <span className="muted">{t('fold-view-progress', progress)}</span>
      </div>
      <div className="fold-view__actions">
        {action === 'approve-plan' && (
          <button
            type="button"
            className="btn btn--primary"
            onClick={() =>
              void run(() => api.approve(foldId, null).then(() => t('fold-done-approved')))
            }
          >
            {t('fold-action-approve-plan')}
          </button>
        )}
        {action === 'bring-in' && fold && (
          <button type="button" className="btn btn--primary" onClick={() => setBringing(true)}>
            {t('fold-action-bring-in', { base: fold.baseBranch })}
          </button>
        )}
        {fold && fold.status !== 'archived' && (
          <button type="button" className="btn" onClick={() => setEnding(true)}>
            {t('fold-action-end')}
          </button>
        )}
        <button
          type="button"
          className="btn btn--ghost"
          title={t('fold-view-all-hint')}
          onClick={() => emitUi(uiEvents.foldPanel, { all: true })}
        >
          {t('fold-view-all')}
        </button>
        <IconButton
          icon={dock ? 'maximize' : 'dock'}
          label={t(dock ? 'fold-view-page' : 'fold-view-dock')}
          tooltip
          onClick={() => setMode(dock ? 'page' : 'dock')}
        />
        <IconButton icon="close" label={t('fold-view-close')} tooltip onClick={onClose} />
      </div>
    </header>
  );

  const side =
    detail &&
    (!dock && readTask ? (
      <TaskReader task={readTask} detail={detail} run={run} onBack={() => setReading(null)} />
    ) : (
      <>
        <MembersSection
          detail={detail}
          actions={actions}
          onShowPane={showPane}
          onPoint={setPointed}
        />
        <ActivityList events={events} members={detail.members} lead={dock ? undefined : callout} />
      </>
    ));

  const body = detail && board && (
    <div className="fold-view__body">
      {dock && readTask ? (
        <TaskReader task={readTask} detail={detail} run={run} onBack={() => setReading(null)} />
      ) : (
        <>
          <FoldStats detail={detail} busy={busy} />
          <div className="fold-view__columns">
            <div className="fold-view__main">
              {dock && callout}
              <p className="fold-view__goal">{detail.fold.goal}</p>
              <p className="muted">
                {t('fold-panel-started-from', { branch: detail.fold.baseBranch })}
              </p>
              <details className="fold-view__plan" open={!detail.fold.approvedAt}>
                <summary>{t('fold-panel-plan')}</summary>
                {detail.fold.plan.trim() === '' ? (
                  <p className="muted">{t('fold-panel-no-plan')}</p>
                ) : (
                  <FoldPlan plan={detail.fold.plan} />
                )}
              </details>
              <FoldBoard
                detail={detail}
                run={run}
                hasPane={hasPane}
                onShowPane={showPane}
                onPoint={setPointed}
                onRead={openReader}
              />
            </div>
            <div className="fold-view__side">{side}</div>
          </div>
        </>
      )}
    </div>
  );

  const content = (
    <>
      {header}
      <div
        className="fold-view__status"
        role="status"
        aria-live="polite"
        data-error={message?.error || undefined}
      >
        {building !== null ? t('fold-try-building', { tile: building }) : message?.text}
      </div>
      {body}
      {bringing && fold && (
        <ConfirmDialog
          title={t('fold-confirm-bring-title', { base: fold.baseBranch })}
          subject={fold.repo}
          body={t('fold-confirm-bring-body', { base: fold.baseBranch })}
          confirmLabel={t('fold-action-bring-in', { base: fold.baseBranch })}
          onAnswer={onBringInAnswer}
        />
      )}
      {ending && detail && <EndFoldDialog detail={detail} onAnswer={onEndAnswer} />}
      {pendingTry && detail && TrySheet && (
        <TrySheet
          detail={detail}
          plan={pendingTry}
          run={run}
          onDock={() => {
            if (!dock) setMode('dock');
          }}
          onBuilding={setBuilding}
          onClose={(cancelled) => {
            setPendingTry(null);
            if (cancelled)
              void record({ action: 'ui.fold.try.cancel', targetType: 'fold', targetId: foldId });
          }}
        />
      )}
    </>
  );

  if (!dock) {
    return (
      <div className="fold-view-backdrop" onMouseDown={onClose}>
        <section
          className="fold-view fold-view--page"
          role="dialog"
          aria-modal="true"
          aria-label={fold?.name ?? t('fold-new-loading')}
          data-fold-id={foldId}
          onMouseDown={(e) => e.stopPropagation()}
        >
          {content}
        </section>
      </div>
    );
  }
  return (
    <aside
      className="fold-view fold-view--dock"
      aria-label={fold?.name ?? t('fold-new-loading')}
      data-fold-id={foldId}
      hidden={shownWidth === null}
      style={{
        inlineSize: shownWidth ?? placement.width,
        flexBasis: shownWidth ?? placement.width,
      }}
    >
      <div
        className="fold-view__resize"
        role="separator"
        aria-orientation="vertical"
        aria-label={t('fold-view-resize')}
        aria-valuemin={minFoldViewWidth}
        aria-valuemax={maxFoldViewWidth}
        aria-valuenow={placement.width}
        tabIndex={0}
        onPointerDown={onResizeDown}
        onPointerMove={onResizeMove}
        onPointerUp={onResizeUp}
        onKeyDown={onResizeKey}
      />
      {content}
    </aside>
  );
}
