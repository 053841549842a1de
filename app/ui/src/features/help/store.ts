import { createStore, type StoreApi } from 'zustand/vanilla';
import type { UiAuditRequest } from '../../bridge/types';
import { createStoreContext } from '../../lib/storeContext';

// Which help article the help dialog shows, if any.

export interface HelpState {
  helpAnchor: string | null;
  record(request: UiAuditRequest): unknown;
  showHelp(anchor: string | null): void;
}

export type HelpStore = StoreApi<HelpState>;

export function createHelpStore(options: {
  record: (request: UiAuditRequest) => unknown;
}): HelpStore {
  const { record } = options;
  return createStore<HelpState>()((set) => ({
    helpAnchor: null,
    record,
    showHelp(anchor) {
      set({ helpAnchor: anchor });
      if (anchor !== null) {
        void record({ action: 'ui.help.open', targetType: 'help', targetId: anchor });
      }
    },
  }));
}

export const {
  Provider: HelpStoreProvider,
  useStoreApi: useHelpStore,
  useSelected: useHelp,
} = createStoreContext<HelpState>('help');
