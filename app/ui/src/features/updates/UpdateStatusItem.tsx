import { useEffect, useState } from 'react';
import { coreEvents, emitUi, uiEvents } from '../../lib/events';
import { chooseUpdates, listenCoreEvent, type UpdateClient, type UpdateStatus } from '../../bridge';
import { useApp, useAppStore } from '../app-store';
import { useI18n } from '../i18n';
import { acceptStatus, cardOf, itemOf, leftByCheck, type Card } from './model';
import { UpdateCard } from './UpdateCard';
import './updates.css';

const idle: UpdateStatus = { state: 'idle' };

// The check's outcome arrives as status events; its answer carries nothing.
function checkNow(client: UpdateClient): Promise<void> {
  return client.checkNow().then(
    () => {},
    (error: unknown) => console.error('[updates] check failed', error),
  );
}

/**
 * The update status in the status bar, and the update card while one is offered. Mounting it
 * confirms to the core that this version started, which is what keeps a fresh update installed.
 */
export function UpdateStatusItem({ client }: { client?: UpdateClient }) {
  const { t } = useI18n();
  const app = useAppStore();
  const [updates] = useState(() => client ?? chooseUpdates());
  const [status, setStatus] = useState<UpdateStatus>(idle);
  const [putOff, setPutOff] = useState<ReadonlySet<string>>(() => new Set());
  // Turning updates off takes away what an earlier check left to say; a check the user asks
  // for afterwards is shown again. What this start has to say of an update already made stays.
  const mode = useApp((s) => s.settings.values['updates.mode']);
  const [seenMode, setSeenMode] = useState(mode);
  if (mode !== seenMode) {
    setSeenMode(mode);
    if (mode === 'off' && leftByCheck(status)) setStatus(idle);
  }

  useEffect(() => {
    let live = true;
    const take = (value: unknown) => {
      const next = acceptStatus(value);
      if (live && next) setStatus(next);
    };
    updates.markHealthy().then(take, (error: unknown) => {
      console.error('[updates] could not confirm the running version', error);
    });
    const offStatus = listenCoreEvent(coreEvents.updateStatus, take);
    const onCheck = () => {
      void app
        .getState()
        .record({ action: 'ui.updates.check' })
        .then(() => checkNow(updates));
    };
    window.addEventListener(uiEvents.updateCheck, onCheck);
    return () => {
      live = false;
      offStatus();
      window.removeEventListener(uiEvents.updateCheck, onCheck);
    };
  }, [updates, app]);

  const item = itemOf(status);
  if (!item) return null;
  const card = cardOf(status);

  const install = async (version: string, via: 'statusbar' | 'card') => {
    await app.getState().record({ action: 'ui.updates.install', details: { version, via } });
    await checkNow(updates);
  };
  const restart = ({ version }: Card) => {
    void app.getState().record({ action: 'ui.updates.restart', details: { version } });
    emitUi(uiEvents.restartRequested);
  };
  const later = ({ key, kind, version }: Card) => {
    void app.getState().record({ action: 'ui.updates.later', details: { version, kind } });
    setPutOff((keys) => new Set(keys).add(key));
  };

  return (
    <>
      {card && !putOff.has(card.key) && (
        <UpdateCard
          card={card}
          onInstall={() => void install(card.version, 'card')}
          onRestart={() => restart(card)}
          onLater={() => later(card)}
        />
      )}
      <span
        role="status"
        className={`statusbar__item statusbar__update statusbar__update--${item.tone}`}
        title={item.tooltip ?? undefined}
      >
        <span className="dot" aria-hidden="true" />
        {t(item.message, item.args)}
        {item.action === 'install' && (
          <button
            type="button"
            className="statusbar__update-action"
            onClick={() => void install(item.args.version ?? '', 'statusbar')}
          >
            {t('update-install-now')}
          </button>
        )}
        {item.action === 'dismiss' && (
          <button
            type="button"
            className="statusbar__update-dismiss"
            aria-label={t('update-dismiss')}
            onClick={() => setStatus(idle)}
          >
            ×
          </button>
        )}
      </span>
    </>
  );
}
