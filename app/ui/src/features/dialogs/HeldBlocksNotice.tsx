import { useEffect, useRef, useState } from 'react';
import { coreEvents } from '../../lib/events';
import { listenCoreEvent } from '../../bridge/transport';
import { useHeld, useHeldStore } from './heldStore';
import { useI18n } from '../i18n';
import './heldBlocks.css';

/** How long the notice that held blocks are written stays. */
const writtenMs = 5000;

interface HeldPayload {
  commands?: unknown;
}

/**
 * Keeps the held-commands store's count of commands whose blocks wait for disk space, and says so: a
 * notice while any wait, and one when they have been written.
 */
export function HeldBlocksNotice() {
  const { t } = useI18n();
  const app = useHeldStore();
  const held = useHeld((s) => s.heldCommands);
  const [written, setWritten] = useState(false);
  const last = useRef(0);

  useEffect(
    () =>
      listenCoreEvent<HeldPayload>(coreEvents.blocksHeld, (payload) => {
        const count = payload?.commands;
        if (typeof count !== 'number' || !Number.isInteger(count) || count < 0) return;
        if (count === 0 && last.current > 0) setWritten(true);
        if (count > 0) setWritten(false);
        last.current = count;
        app.getState().setHeldCommands(count);
      }),
    [app],
  );

  useEffect(() => {
    if (!written) return;
    const timer = setTimeout(() => setWritten(false), writtenMs);
    return () => clearTimeout(timer);
  }, [written]);

  if (held === 0 && !written) return null;
  return (
    <div className="held-blocks notice-card" role="status">
      {held > 0 ? t('blocks-held', { count: held }) : t('blocks-held-written')}
    </div>
  );
}
