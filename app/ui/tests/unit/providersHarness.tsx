// The provider tree the shell puts around every screen (app store, English, workspace), mounted
// into a fresh element of the document.
import { act, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import type { TerminalClient } from '../../src/bridge/terminal';
import { AppStoreProvider, type AppStore } from '../../src/features/app-store';
import { I18nProvider } from '../../src/features/i18n';
import { type WorkspaceStore } from '../../src/features/workspace/store';
import { WorkspaceProvider } from '../../src/features/workspace/WorkspaceProvider';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export function renderInProviders(
  app: AppStore,
  workspace: WorkspaceStore,
  terminals: TerminalClient | null,
  children: ReactNode,
): HTMLElement {
  const host = document.createElement('div');
  document.body.appendChild(host);
  act(() =>
    createRoot(host).render(
      <AppStoreProvider store={app}>
        <I18nProvider locale="en">
          <WorkspaceProvider store={workspace} terminals={terminals}>
            {children}
          </WorkspaceProvider>
        </I18nProvider>
      </AppStoreProvider>,
    ),
  );
  return host;
}
