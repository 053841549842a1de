import { useEffect, useRef, useState } from 'react';
import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { IconButton } from '../theme';
import { Avatar } from './Avatar';
import { ConfirmDialog } from './ConfirmDialog';
import {
  boardColumns,
  boardOf,
  conflictNote,
  displayName,
  noteExcerpt,
  progressOf,
  taskActions,
  type FoldDetail,
  type FoldTask,
  type MergeOutcome,
  type TaskAction,
} from './model';
import type { RunAction } from './useFoldDetail';
import { useFoldApi } from './FoldApiProvider';
import { MessageBox } from './MessageBox';

export interface BoardProps {
  detail: FoldDetail;
  run: RunAction;
  hasPane: (member: string) => boolean;
  onShowPane: (member: string) => void;
  onPoint: (member: string | null) => void;
  onRead: (seq: number) => void;
}

const clampChars = 280;
const clampLines = 3;

function Clamped({ text, clamp }: { text: string; clamp: boolean }) {
  const { t } = useI18n();
  const [more, setMore] = useState(false);
  const long = clamp && (text.length > clampChars || text.split('\n').length > clampLines);
  return (
    <div className="fold-text">
      <p className="fold-text__body" data-clamped={(long && !more) || undefined}>
        {text}
      </p>
      {long && (
        <button
          type="button"
          className="btn btn--ghost fold-link"
          onClick={() => setMore((m) => !m)}
        >
          {t(more ? 'fold-show-less' : 'fold-show-more')}
        </button>
      )}
    </div>
  );
}

export function FoldStats({ detail, busy }: { detail: FoldDetail; busy: string[] }) {
  const { t } = useI18n();
  const { merged, total } = progressOf(detail);
  const board = boardOf(detail);
  const r = 16;
  const length = 2 * Math.PI * r;
  const share = total === 0 ? 0 : merged / total;
  const order = detail.members.map((m) => m.member);
  return (
    <div className="fold-stats">
      <div className="fold-stats__ring">
        <svg width={40} height={40} viewBox="0 0 40 40" aria-hidden="true">
          <circle cx={20} cy={20} r={r} className="fold-stats__track" />
          <circle
            cx={20}
            cy={20}
            r={r}
            className="fold-stats__fill"
            strokeDasharray={`${length * share} ${length}`}
            transform="rotate(-90 20 20)"
          />
        </svg>
        <span className="fold-stats__count">
          {merged}/{total}
        </span>
        <span className="muted">{t('fold-stats-merged')}</span>
      </div>
      {(['waiting', 'progress', 'todo'] as const).map((c) => (
        <div
          key={c}
          className="fold-stats__tile"
          data-column={c}
          data-active={board[c].length > 0 || undefined}
        >
          <span className="fold-stats__count">{board[c].length}</span>
          <span className="muted">{t(`fold-column-${c}`)}</span>
        </div>
      ))}
      <div className="fold-stats__tile" data-column="agents">
        <span className="fold-stats__count">
          {busy.length}/{detail.members.length}
        </span>
        <span className="muted">{t('fold-stats-working')}</span>
        <span className="fold-stats__avatars">
          {busy.map((m) => (
            <Avatar key={m} member={m} label={displayName(detail, m)} order={order} state="busy" />
          ))}
        </span>
      </div>
    </div>
  );
}

export function TaskActions({
  task,
  detail,
  run,
}: {
  task: FoldTask;
  detail: FoldDetail;
  run: RunAction;
}) {
  const api = useFoldApi();
  const { t } = useI18n();
  const record = useApp((s) => s.record);
  const [reply, setReply] = useState<'answer' | 'changes' | null>(null);
  const [confirm, setConfirm] = useState<'complete' | 'drop' | null>(null);
  const key = detail.fold.id;
  const seq = task.seq;
  const replyLabel = t(reply === 'answer' ? 'fold-write-answer' : 'fold-write-changes');
  const actions = taskActions(task, detail.fold.status);
  if (actions.length === 0) return null;

  const merge = () =>
    run(async () => {
      const outcome = (await api.merge(key, seq)) as unknown as MergeOutcome;
      if (outcome.kind === 'merged') return t('fold-done-merged', { seq });
      const files = outcome.files.join(', ');
      if (detail.fold.integrationBranch && task.owner) {
        await api.requestChanges(
          key,
          seq,
          conflictNote(detail.fold.integrationBranch, outcome.files),
        );
        return t('fold-done-conflict-sent', { seq, files, member: task.owner });
      }
      return t('fold-done-conflict', { seq, files });
    });
  const onClick = (action: TaskAction) => {
    if (action === 'approve')
      void run(() => api.approve(key, seq).then(() => t('fold-done-approved-task', { seq })));
    else if (action === 'merge') void merge();
    else if (action === 'answer' || action === 'changes') setReply(action);
    else setConfirm(action);
  };
  return (
    <div className="fold-task-actions">
      <div className="fold-task-actions__row">
        {actions.map((action) => (
          <button
            key={action}
            type="button"
            className={action === 'merge' || action === 'approve' ? 'btn btn--primary' : 'btn'}
            data-action={action}
            title={action === 'complete' ? t('fold-action-complete-hint') : undefined}
            onClick={() => onClick(action)}
          >
            {t(`fold-action-${action}`)}
          </button>
        ))}
      </div>
      {reply && (
        <MessageBox
          label={replyLabel}
          placeholder={replyLabel}
          onCancel={() => setReply(null)}
          onSend={(text) => {
            const which = reply;
            setReply(null);
            void run(async () => {
              if (which === 'answer') {
                await api.answer(key, seq, text);
                return t('fold-done-answered', { seq });
              }
              await api.requestChanges(key, seq, text);
              return t('fold-done-changes', { seq });
            });
          }}
        />
      )}
      {confirm && (
        <ConfirmDialog
          title={t(`fold-confirm-${confirm}-title`, { seq })}
          subject={`#${seq} ${task.title}`}
          body={t(`fold-confirm-${confirm}-body`)}
          confirmLabel={t(confirm === 'complete' ? 'fold-action-complete' : 'fold-confirm-drop')}
          danger={confirm === 'drop'}
          onAnswer={(confirmed) => {
            const which = confirm;
            setConfirm(null);
            void record({
              action: 'ui.fold.task.confirm',
              targetType: 'task',
              targetId: task.id,
              details: { action: which, seq, confirmed },
            });
            if (!confirmed) return;
            void run(async () => {
              if (which === 'complete') {
                await api.completeTask(key, seq);
                return t('fold-done-completed', { seq });
              }
              await api.dropTask(key, seq);
              return t('fold-done-dropped', { seq });
            });
          }}
        />
      )}
    </div>
  );
}

export function TaskDetails({
  task,
  detail,
  run,
  column,
  full = false,
}: {
  task: FoldTask;
  detail: FoldDetail;
  run: RunAction;
  column: string;
  full?: boolean;
}) {
  const { t } = useI18n();
  const [brief, setBrief] = useState(false);
  const [earlier, setEarlier] = useState(false);
  const name = (m: string) => displayName(detail, m);
  const question = [...task.notes].reverse().find((n) => n.kind === 'question');
  const notes = full || earlier ? task.notes : task.notes.slice(-2);
  const hidden = task.notes.length - notes.length;
  const bodyHidden = column === 'waiting' && !full && !brief;
  return (
    <div className="fold-task-details">
      {task.owner ? (
        <p className="muted">{t('fold-task-owner', { member: name(task.owner) })}</p>
      ) : (
        task.assignee && (
          <p className="muted">{t('fold-task-for', { member: name(task.assignee) })}</p>
        )
      )}
      {task.body !== '' &&
        (column === 'waiting' && !full ? (
          <>
            <button
              type="button"
              className="btn btn--ghost fold-link"
              aria-expanded={!bodyHidden}
              onClick={() => setBrief((b) => !b)}
            >
              {t('fold-task-brief')}
            </button>
            {!bodyHidden && <Clamped text={task.body} clamp />}
          </>
        ) : (
          <Clamped text={task.body} clamp={!full} />
        ))}
      {task.status === 'blocked' && question && (
        <div className="fold-task-question">
          <strong>{t('fold-task-question')}</strong>
          <Clamped text={question.body} clamp={!full} />
        </div>
      )}
      {task.status === 'review' && task.summary && (
        <div className="fold-task-summary">
          <strong>{t('fold-task-summary')}</strong>{' '}
          <code>{(task.commitSha ?? '').slice(0, 10)}</code>
          <Clamped text={task.summary} clamp={!full} />
        </div>
      )}
      {task.notes.length > 0 && (
        <>
          {hidden > 0 && (
            <button
              type="button"
              className="btn btn--ghost fold-link"
              onClick={() => setEarlier(true)}
            >
              {t('fold-task-history-earlier', { count: hidden })}
            </button>
          )}
          <ul className="fold-task-history" aria-label={t('fold-task-history')}>
            {notes.map((n, i) => (
              <li key={i} data-kind={n.kind}>
                <strong>{n.author === 'user' ? t('fold-you') : name(n.author)}</strong>{' '}
                <span className="muted">{t(`fold-note-${n.kind}`)}</span> <span>{n.body}</span>
              </li>
            ))}
          </ul>
        </>
      )}
      <TaskActions task={task} detail={detail} run={run} />
    </div>
  );
}

export function TaskCard({
  task,
  column,
  detail,
  run,
  hasPane,
  onShowPane,
  onPoint,
  onRead,
}: BoardProps & { task: FoldTask; column: string }) {
  const { t } = useI18n();
  const [open, setOpen] = useState(column === 'waiting');
  const person = task.owner ?? task.assignee;
  const last = task.notes.at(-1);
  const order = detail.members.map((m) => m.member);
  return (
    <li
      className="fold-card"
      data-seq={task.seq}
      data-status={task.status}
      data-open={open || undefined}
      onMouseEnter={() => onPoint(person)}
      onMouseLeave={() => onPoint(null)}
      onFocus={() => onPoint(person)}
      onBlur={() => onPoint(null)}
    >
      <button
        type="button"
        className="fold-card__head"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
      >
        <span className="fold-card__seq">#{task.seq}</span>{' '}
        <span className="fold-card__title">{task.title}</span>
      </button>
      <div className="fold-card__meta">
        <span className="chip" data-status={task.status}>
          {t(`fold-status-${task.status}`)}
        </span>
        {person && (
          <span className="fold-card__person">
            <Avatar member={person} label={displayName(detail, person)} order={order} />
            {displayName(detail, person)}
          </span>
        )}
        {person && hasPane(person) && (
          <IconButton
            icon="command"
            label={t('fold-action-show-pane-of', { member: displayName(detail, person) })}
            size={12}
            tooltip
            onClick={() => onShowPane(person)}
          />
        )}
      </div>
      {open ? (
        <>
          <TaskDetails task={task} detail={detail} run={run} column={column} />
          <button
            type="button"
            className="btn btn--ghost fold-link"
            onClick={() => onRead(task.seq)}
          >
            {t('fold-task-read')}
          </button>
        </>
      ) : (
        <>
          {last && <p className="muted fold-card__note">{noteExcerpt(last.body)}</p>}
          <TaskActions task={task} detail={detail} run={run} />
        </>
      )}
    </li>
  );
}

function AddTaskForm({
  detail,
  run,
  onClose,
}: {
  detail: FoldDetail;
  run: RunAction;
  onClose: () => void;
}) {
  const api = useFoldApi();
  const { t } = useI18n();
  const [title, setTitle] = useState('');
  const [body, setBody] = useState('');
  const [assignee, setAssignee] = useState('');
  const add = () => {
    onClose();
    void run(async () => {
      await api.addTask(detail.fold.id, title, body, assignee === '' ? null : assignee);
      return t('fold-done-task-added');
    });
  };
  return (
    <div className="fold-form">
      <input
        className="input"
        autoFocus
        value={title}
        placeholder={t('fold-task-title')}
        aria-label={t('fold-task-title')}
        onChange={(e) => setTitle(e.target.value)}
      />
      <textarea
        className="input"
        rows={2}
        value={body}
        placeholder={t('fold-task-body')}
        aria-label={t('fold-task-body')}
        onChange={(e) => setBody(e.target.value)}
      />
      <label className="fold-form__field">
        <span>{t('fold-task-for-label')}</span>
        <select className="input" value={assignee} onChange={(e) => setAssignee(e.target.value)}>
          <option value="">{t('fold-task-anyone')}</option>
          {detail.members.map((m) => (
            <option key={m.member} value={m.member}>
              {m.member}
            </option>
          ))}
        </select>
      </label>
      <div className="fold-form__actions">
        <button
          type="button"
          className="btn btn--primary"
          disabled={title.trim() === ''}
          onClick={add}
        >
          {t('fold-panel-add-task-button')}
        </button>
        <button type="button" className="btn" onClick={onClose}>
          {t('fold-cancel')}
        </button>
      </div>
    </div>
  );
}

export function FoldBoard(props: BoardProps) {
  const { detail, run } = props;
  const { t } = useI18n();
  const [adding, setAdding] = useState(false);
  const board = boardOf(detail);
  return (
    <section className="fold-board">
      <div className="fold-section__head">
        <h3 className="fold-section__title">{t('fold-view-tasks')}</h3>
        {detail.fold.status !== 'archived' && (
          <button
            type="button"
            className="btn"
            aria-expanded={adding}
            onClick={() => setAdding((a) => !a)}
          >
            {t('fold-panel-add-task')}
          </button>
        )}
      </div>
      {adding && <AddTaskForm detail={detail} run={run} onClose={() => setAdding(false)} />}
      {detail.tasks.length === 0 && <p className="muted">{t('fold-panel-no-tasks')}</p>}
      <div className="fold-board__columns">
        {boardColumns.map((c) => (
          <div key={c} className="fold-column" data-column={c}>
            <h4 className="fold-column__title">
              {t(`fold-column-${c}`)} <span className="muted">{board[c].length}</span>
            </h4>
            <ul className="fold-column__cards">
              {board[c].map((task) => (
                <TaskCard key={task.id} {...props} task={task} column={c} />
              ))}
            </ul>
          </div>
        ))}
      </div>
    </section>
  );
}

export function TaskReader({
  task,
  detail,
  run,
  onBack,
}: {
  task: FoldTask;
  detail: FoldDetail;
  run: RunAction;
  onBack: () => void;
}) {
  const { t } = useI18n();
  const back = useRef<HTMLButtonElement>(null);
  const onBackRef = useRef(onBack);
  useEffect(() => {
    onBackRef.current = onBack;
  });
  useEffect(() => {
    back.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || e.defaultPrevented) return;
      e.preventDefault();
      e.stopPropagation();
      onBackRef.current();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);
  return (
    <section className="fold-reader">
      <button ref={back} type="button" className="btn btn--ghost" onClick={onBack}>
        {t('fold-reader-back')}
      </button>
      <h3 className="fold-reader__title">
        #{task.seq} {task.title}
      </h3>
      <TaskDetails task={task} detail={detail} run={run} column="reader" full />
    </section>
  );
}
