import { createStore, type StoreApi } from 'zustand/vanilla';
import type { CoreClient } from '../../bridge/core';
import type { AuditEvent, ExportReport, UiAuditRequest, VerifyReport } from '../../bridge/types';
import { errorText } from '../../lib/errors';
import { createStoreContext } from '../../lib/storeContext';

// The activity drawer: the recent audit events, the last verification and the last export.

export type ExportStatus =
  | null
  | { kind: 'busy' }
  | { kind: 'done'; result: ExportReport }
  | { kind: 'failed'; message: string };

export interface ActivityState {
  activityOpen: boolean;
  events: AuditEvent[];
  verify: VerifyReport | null;
  /** Why the last verification could not run to an answer; shown instead of any chip. */
  verifyError: string | null;
  exportStatus: ExportStatus;

  setActivityOpen(open: boolean): Promise<void>;
  refreshActivity(): Promise<void>;
  verifyChain(): Promise<void>;
  exportActivity(): Promise<void>;
  clearExportStatus(): void;
}

export type ActivityStore = StoreApi<ActivityState>;

export interface ActivityStoreOptions {
  client: Pick<CoreClient, 'recentAudit' | 'verifyAudit' | 'exportAudit'>;
  record: (request: UiAuditRequest) => Promise<void>;
  /** Subscribes to changes of the audit log made elsewhere; the open drawer follows them. */
  watchAudit?: (watcher: () => Promise<void>) => () => void;
}

export function createActivityStore(options: ActivityStoreOptions): ActivityStore {
  const { client, record } = options;
  // Bumped on every close of the activity drawer, so that an answer asked for before the close
  // cannot bring back a chip that the close forgot.
  let activityVisit = 0;

  const store = createStore<ActivityState>()((set, get) => ({
    activityOpen: false,
    events: [],
    verify: null,
    verifyError: null,
    exportStatus: null,

    async setActivityOpen(open) {
      if (open === get().activityOpen) return;
      if (!open) activityVisit++;
      set(
        open
          ? { activityOpen: true }
          : { activityOpen: false, verify: null, verifyError: null, exportStatus: null },
      );
      await record({ action: open ? 'ui.activity.open' : 'ui.activity.close' });
      if (open) await get().refreshActivity();
    },
    async refreshActivity() {
      try {
        set({ events: await client.recentAudit(100) });
      } catch (error) {
        console.error('[audit] could not load activity', error);
      }
    },
    async verifyChain() {
      const visit = activityVisit;
      try {
        const report = await client.verifyAudit();
        if (visit !== activityVisit) return;
        set({ verify: report, verifyError: null });
        await record({
          action: 'ui.audit.verify',
          outcome: report.intact ? 'success' : 'error',
          details: { total: report.total, intact: report.intact },
        });
      } catch (error) {
        console.error('[audit] verification failed', error);
        // A log that cannot be read is not a verified one: an earlier intact chip must go.
        if (visit === activityVisit) set({ verify: null, verifyError: errorText(error) });
      }
    },
    async exportActivity() {
      if (get().exportStatus?.kind === 'busy') return;
      const visit = activityVisit;
      set({ exportStatus: { kind: 'busy' } });
      let status: ExportStatus;
      try {
        const result = await client.exportAudit();
        status = result ? { kind: 'done', result } : null;
      } catch (error) {
        console.error('[audit] export failed', error);
        status = { kind: 'failed', message: errorText(error) };
      }
      if (visit !== activityVisit) return;
      set({ exportStatus: status });
      await get().refreshActivity();
    },
    clearExportStatus: () => set({ exportStatus: null }),
  }));
  options.watchAudit?.(async () => {
    if (store.getState().activityOpen) await store.getState().refreshActivity();
  });
  return store;
}

export const {
  Provider: ActivityStoreProvider,
  useStoreApi: useActivityStore,
  useSelected: useActivity,
} = createStoreContext<ActivityState>('activity');
