// The provider tree the shell puts around every screen (app store, English, workspace), mounted
// into a fresh element of the document.
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach } from 'vitest';
import type { TerminalClient } from '../../src/bridge/terminal';
import { AppStoreProvider, type AppStore } from '../../src/features/app-store';
import { I18nProvider } from '../../src/features/i18n';
import { type WorkspaceStore } from '../../src/features/workspace/store';
import { WorkspaceProvider } from '../../src/features/workspace/WorkspaceProvider';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// Every tree is unmounted after its test: one left mounted keeps polling, and an answer that comes
// after the test file's document is gone fails the run.
const roots = new Set<Root>();
afterEach(() => {
  act(() => roots.forEach((root) => root.unmount()));
  roots.clear();
});

export function renderInProviders(
  app: AppStore,
  workspace: WorkspaceStore,
  terminals: TerminalClient | null,
  children: ReactNode,
): HTMLElement {
  const host = document.createElement('div');
  document.body.appendChild(host);
  const root = createRoot(host);
  roots.add(root);
  act(() =>
    root.render(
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
