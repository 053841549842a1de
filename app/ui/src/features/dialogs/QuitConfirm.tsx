import { Suspense, useEffect, useState } from 'react';
import { coreEvents, uiEvents } from '../../lib/events';
import { listenCoreEvent } from '../../bridge/transport';
import { useApp, useAppStore } from '../app-store';
import { useHeldStore } from './heldStore';
import { useI18n } from '../i18n';
import { busyList, allPanes, useWorkspaceStore } from '../workspace';
import { BusyList, ConfirmFrame } from './lazyFrame';

type Mode = 'quit' | 'restart';

const ids: Record<Mode, Record<'title' | 'running' | 'idle' | 'confirm', string>> = {
  quit: {
    title: 'quit-title',
    running: 'quit-running',
    idle: 'quit-idle',
    confirm: 'quit-confirm',
  },
  restart: {
    title: 'restart-title',
    running: 'restart-running',
    idle: 'restart-idle',
    confirm: 'restart-confirm',
  },
};

export function QuitConfirm() {
  const { t } = useI18n();
  const app = useAppStore();
  const heldStore = useHeldStore();
  const workspace = useWorkspaceStore();
  const asking = useApp((s) => s.quitAsking);
  const [mode, setMode] = useState<Mode>('quit');
  const [running, setRunning] = useState<string[]>([]);
  const [held, setHeld] = useState(0);
  const [onlyRunning, setOnlyRunning] = useState(false);

  useEffect(() => {
    const request = (next: Mode) => {
      const state = app.getState();
      if (next === 'restart' && state.quitAsking) return;
      const ws = workspace.getState();
      const busy = busyList(
        ws.tabs.flatMap((tab) => allPanes(tab.root)),
        ws.panes,
      );
      const setting = state.settings.values['app.confirmQuit'];
      // Blocks that wait for disk space are lost by quitting: that is always asked.
      const waiting = heldStore.getState().heldCommands;
      if (waiting === 0 && (setting === 'never' || (setting === 'running' && busy.length === 0))) {
        if (next === 'quit') void state.confirmQuit(false);
        else void state.confirmRestart(false);
        return;
      }
      setMode(next);
      setRunning(busy);
      setHeld(waiting);
      setOnlyRunning(false);
      state.setQuitAsking(true);
    };
    const offQuit = listenCoreEvent(coreEvents.quitRequested, () => request('quit'));
    const onRestart = () => request('restart');
    window.addEventListener(uiEvents.restartRequested, onRestart);
    return () => {
      offQuit();
      window.removeEventListener(uiEvents.restartRequested, onRestart);
    };
  }, [app, heldStore, workspace]);

  if (!asking) return null;
  const m = ids[mode];
  const confirm = async () => {
    const state = app.getState();
    if (onlyRunning) await state.setSetting('app.confirmQuit', 'running');
    if (mode === 'quit') await state.confirmQuit(true);
    else await state.confirmRestart(true);
  };
  const cancel = () => {
    if (mode === 'quit') void app.getState().cancelQuit();
    else void app.getState().cancelRestart();
  };
  return (
    <Suspense fallback={null}>
      <ConfirmFrame
        titleId="quit-confirm-title"
        bodyId="quit-confirm-body"
        title={t(m.title)}
        cancelLabel={t('quit-cancel')}
        confirmLabel={t(m.confirm)}
        onCancel={cancel}
        onConfirm={() => void confirm()}
      >
        {held > 0 && <p>{t('quit-held', { count: held })}</p>}
        {running.length > 0 ? (
          <>
            <p>{t(m.running, { count: running.length })}</p>
            <BusyList running={running} />
            {mode === 'restart' && <p className="note">{t('restart-keep-hint')}</p>}
          </>
        ) : (
          held === 0 && <p>{t(m.idle)}</p>
        )}
        <label className="checkbox close-confirm__option">
          <input
            type="checkbox"
            checked={onlyRunning}
            onChange={(e) => setOnlyRunning(e.target.checked)}
          />
          {t('quit-only-running')}
        </label>
      </ConfirmFrame>
    </Suspense>
  );
}
