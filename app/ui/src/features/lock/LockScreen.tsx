import { useCallback, useEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import type { LockApi, LockMethod, UnlockResult } from '../../bridge/others';
import type { UiAuditRequest } from '../../bridge/types';
import { useI18n } from '../i18n';
import { offeredMethods, waitSeconds } from './model';
import { useLockStatus } from './useLockStatus';
import './lock.css';

export interface LockScreenProps {
  lock: LockApi;
  /** Closes the locked curtain; called once the lock is lifted. */
  unlocked: () => void;
  record: (request: UiAuditRequest) => void;
  /**
   * Receives the start function the curtain calls on every key press (but modifier keys) and
   * pointer press outside the panel's own controls; null when the screen goes.
   */
  bindStart: (start: (() => void) | null) => void;
}

type Note = { id: 'lock-wrong' } | { id: 'lock-wait'; seconds: number };
type SwitchReason = 'not-confirmed' | 'escape';

const maxUnits = 128;

/** The locked curtain's content: asks the offered methods in turn until one unlocks. */
export function LockScreen({ lock, unlocked, record, bindStart }: LockScreenProps) {
  const { t } = useI18n();
  const { status } = useLockStatus(lock);
  const [index, setIndex] = useState(0);
  // The passcode needs no dialog, so its box is there whenever it is the current method (also
  // right away), unless Escape hid it until the next press.
  const [boxHidden, setBoxHidden] = useState(false);
  const [typed, setTyped] = useState('');
  const [note, setNote] = useState<Note | null>(null);
  const busy = useRef(false);
  const field = useRef<HTMLInputElement>(null);

  const offered = useMemo(() => (status ? offeredMethods(status) : []), [status]);
  const current: LockMethod | undefined = offered[index];
  const boxShown = current === 'passcode' && !boxHidden;

  const switchMethod = useCallback(
    (why: SwitchReason) => {
      setTyped('');
      setNote(null);
      setBoxHidden(offered.length < 2);
      if (offered.length < 2) return;
      const next = (index + 1) % offered.length;
      setIndex(next);
      record({ action: 'ui.lock.switch', details: { to: offered[next], why } });
    },
    [offered, index, record],
  );

  const start = useCallback(() => {
    if (busy.current || !current) return;
    if (current === 'passcode') {
      setBoxHidden(false);
      field.current?.focus();
      return;
    }
    busy.current = true;
    lock
      .unlockWithSystem(current, t('lock-system-reason'))
      .then(
        (confirmed) => (confirmed === true ? unlocked() : switchMethod('not-confirmed')),
        () => switchMethod('not-confirmed'),
      )
      .finally(() => {
        busy.current = false;
      });
  }, [current, lock, t, unlocked, switchMethod]);

  useEffect(() => {
    bindStart(start);
  }, [bindStart, start]);
  useEffect(() => () => bindStart(null), [bindStart]);

  useEffect(() => {
    if (boxShown) field.current?.focus();
  }, [boxShown]);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!typed || busy.current) return;
    const text = typed;
    setTyped('');
    busy.current = true;
    try {
      const answer = (await lock.unlockWithPasscode(text)) as unknown as UnlockResult;
      if (answer.result === 'unlocked') {
        unlocked();
      } else if (answer.result === 'wait' || answer.retryInMs > 0) {
        setNote({ id: 'lock-wait', seconds: waitSeconds(answer.retryInMs) });
      } else {
        setNote({ id: 'lock-wrong' });
      }
    } catch {
      setNote({ id: 'lock-wrong' });
    } finally {
      busy.current = false;
      field.current?.focus();
    }
  };

  if (!status) return null;
  return (
    <div className="tile-curtain__card lock-panel">
      <h2 className="lock-panel__title">{t('lock-locked-title')}</h2>
      {offered.length === 0 && <p className="lock-panel__hint">{t('lock-none')}</p>}
      {note && (
        <p className="lock-panel__note" role="alert">
          {note.id === 'lock-wait' ? t('lock-wait', { seconds: note.seconds }) : t(note.id)}
        </p>
      )}
      {boxShown ? (
        <form className="lock-panel__form" onSubmit={(e) => void submit(e)}>
          <input
            ref={field}
            type="password"
            className="lock-panel__field"
            aria-label={t('lock-enter')}
            placeholder={t('lock-enter')}
            autoComplete="off"
            maxLength={maxUnits}
            value={typed}
            onChange={(e) => setTyped(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Escape') {
                e.preventDefault();
                e.stopPropagation();
                switchMethod('escape');
              }
            }}
          />
          <button type="submit" className="btn btn--primary" disabled={!typed}>
            {t('lock-unlock')}
          </button>
        </form>
      ) : (
        current && (
          <button type="button" className="btn btn--primary lock-panel__start" onClick={start}>
            {t('lock-unlock')}
          </button>
        )
      )}
    </div>
  );
}
