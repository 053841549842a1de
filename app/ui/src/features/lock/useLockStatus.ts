import { useCallback, useEffect, useState } from 'react';
import type { LockApi, LockStatus } from '../../bridge/others';

/** The lock status, read once when mounted; `reload` reads it again. Failures keep the last. */
export function useLockStatus(lock: LockApi | null) {
  const [status, setStatus] = useState<LockStatus | null>(null);

  useEffect(() => {
    let mounted = true;
    lock?.status().then(
      (answer) => {
        if (mounted) setStatus(answer as unknown as LockStatus);
      },
      (error: unknown) => console.error('[lock] could not read the lock status', error),
    );
    return () => {
      mounted = false;
    };
  }, [lock]);

  const reload = useCallback(async () => {
    if (!lock) return;
    try {
      setStatus((await lock.status()) as unknown as LockStatus);
    } catch (error) {
      console.error('[lock] could not read the lock status', error);
    }
  }, [lock]);

  return { status, reload };
}
