import { useCallback, useEffect, useRef, useState } from 'react';
import type { FoldClient } from '../../bridge/others';
import { errorText } from '../../lib/errors';
import { useFoldApi } from './FoldApiProvider';
import { isDetail, type FoldActivityItem, type FoldDetail } from './model';
import { startPolling } from './poll';

export interface FoldNoticeLine {
  text: string;
  error: boolean;
}

/** Runs one action: its text (or the fallback) as the notice, a failure as an error notice. */
export type RunAction = (
  action: () => Promise<string | void | undefined>,
  fallback?: string,
) => Promise<void>;

export interface FoldDetailValue {
  api: FoldClient;
  detail: FoldDetail | null;
  events: FoldActivityItem[];
  message: FoldNoticeLine | null;
  run: RunAction;
}

/** The fold's detail and activity, loaded together now and every 3 s; the last data stays on a failure. */
export function useFoldDetail(foldId: string): FoldDetailValue {
  const api = useFoldApi();
  const [detail, setDetail] = useState<FoldDetail | null>(null);
  const [events, setEvents] = useState<FoldActivityItem[]>([]);
  const [message, setMessage] = useState<FoldNoticeLine | null>(null);
  const mounted = useRef(true);

  const load = useCallback(async () => {
    try {
      const [d, a] = await Promise.all([api.detail(foldId), api.activity(foldId)]);
      if (!mounted.current) return;
      if (isDetail(d)) setDetail(d);
      if (Array.isArray(a)) setEvents(a as unknown as FoldActivityItem[]);
    } catch (error) {
      if (mounted.current) setMessage({ text: errorText(error), error: true });
    }
  }, [api, foldId]);

  useEffect(() => {
    mounted.current = true;
    const stop = startPolling(load);
    return () => {
      mounted.current = false;
      stop();
    };
  }, [load]);

  const run = useCallback<RunAction>(
    async (action, fallback = '') => {
      try {
        const text = await action();
        if (mounted.current) setMessage({ text: text || fallback, error: false });
      } catch (error) {
        if (mounted.current) setMessage({ text: errorText(error), error: true });
      }
      await load();
    },
    [load],
  );

  return { api, detail, events, message, run };
}
