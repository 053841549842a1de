import { useState, type FormEvent } from 'react';
import type { LockApi, LockMethod } from '../../bridge/others';
import { useI18n } from '../i18n';
import { codePoints, isAvailable, settingsOrder, toggled } from './model';
import { useLockStatus } from './useLockStatus';
import './lock.css';

type Notice = { kind: 'error' | 'done'; id: string };

const maxUnits = 128;

/** The settings sheet's "lock" page: the unlock methods and the passcode. */
export function LockSettings({ lock }: { lock: LockApi | null }) {
  const { t } = useI18n();
  const { status, reload } = useLockStatus(lock);
  const [fresh, setFresh] = useState('');
  const [again, setAgain] = useState('');
  const [notice, setNotice] = useState<Notice | null>(null);

  if (!lock) {
    return (
      <section className="lock-settings">
        <p className="lock-settings__intro">{t('lock-unsupported')}</p>
      </section>
    );
  }
  if (!status) return null;

  const choose = async (method: LockMethod, on: boolean) => {
    try {
      await lock.setMethods(toggled(status.methods, method, on));
    } catch (error) {
      console.error('[lock] could not change the unlock methods', error);
      return;
    }
    await reload();
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const first = fresh;
    const second = again;
    setFresh('');
    setAgain('');
    const length = codePoints(first);
    if (length < 4 || length > 128) {
      setNotice({ kind: 'error', id: 'lock-passcode-length' });
      return;
    }
    if (first !== second) {
      setNotice({ kind: 'error', id: 'lock-passcode-mismatch' });
      return;
    }
    try {
      await lock.setPasscode(first);
      setNotice({ kind: 'done', id: 'lock-passcode-saved' });
    } catch {
      setNotice({ kind: 'error', id: 'lock-passcode-length' });
      await reload();
      return;
    }
    // A first passcode saved while no method is ticked is meant to unlock: tick it, rather than
    // leave "Nothing can unlock yet" standing.
    if (!status.hasPasscode && status.methods.length === 0) {
      try {
        await lock.setMethods(['passcode']);
      } catch (error) {
        console.error('[lock] could not tick the passcode', error);
      }
    }
    await reload();
  };

  const remove = async () => {
    try {
      await lock.clearPasscode();
    } catch (error) {
      console.error('[lock] could not remove the passcode', error);
      return;
    }
    setNotice(null);
    await reload();
  };

  const onlyPasscode = status.methods.length === 1 && status.methods[0] === 'passcode';
  return (
    <section className="lock-settings">
      <p className="lock-settings__intro">{t('lock-intro')}</p>
      <fieldset className="lock-settings__methods">
        <legend>{t('lock-methods')}</legend>
        {settingsOrder.map((method) => {
          const ticked = status.methods.includes(method);
          const available = isAvailable(status, method);
          return (
            <label key={method} className="lock-settings__method">
              <input
                type="checkbox"
                name={method}
                checked={ticked}
                disabled={!available && !ticked}
                onChange={(e) => void choose(method, e.target.checked)}
              />
              {t(`lock-method-${method}`)}
              {!available && ` — ${t('lock-unavailable')}`}
            </label>
          );
        })}
      </fieldset>
      {!status.canLock && (
        <p className="lock-settings__warning" role="status">
          {t('lock-not-ready')}
        </p>
      )}
      {onlyPasscode && <p className="lock-settings__intro">{t('lock-recovery')}</p>}
      <form className="lock-settings__passcode" onSubmit={(e) => void submit(e)}>
        <p>{t(status.hasPasscode ? 'lock-passcode-set' : 'lock-passcode-none')}</p>
        {(
          [
            ['new-passcode', 'lock-passcode-new', fresh, setFresh],
            ['confirm-passcode', 'lock-passcode-confirm', again, setAgain],
          ] as const
        ).map(([name, label, text, set]) => (
          <label key={name}>
            {t(label)}
            <input
              type="password"
              name={name}
              autoComplete="new-password"
              maxLength={maxUnits}
              value={text}
              onChange={(e) => set(e.target.value)}
            />
          </label>
        ))}
        {notice && (
          <p
            className={`lock-settings__notice lock-settings__notice--${notice.kind}`}
            role={notice.kind === 'error' ? 'alert' : 'status'}
          >
            {t(notice.id)}
          </p>
        )}
        <div className="lock-settings__actions">
          <button type="submit" className="btn btn--primary" disabled={!fresh || !again}>
            {t(status.hasPasscode ? 'lock-passcode-change' : 'lock-passcode-save')}
          </button>
          {status.hasPasscode && (
            <button type="button" className="btn" onClick={() => void remove()}>
              {t('lock-passcode-remove')}
            </button>
          )}
        </div>
      </form>
    </section>
  );
}
