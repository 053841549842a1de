import type { ReactNode } from 'react';
import { useApp, useTitleBar } from '../features/app-store';
import { PanelFitProvider } from '../features/layout';
import { terminalFontSize } from '../features/terminal';
import { StatusBar } from './StatusBar';
import { TitleBar } from './TitleBar';

export interface ShellSlots {
  /** Parts of the main area before the workspace (the sidebar). */
  before?: ReactNode;
  workspace: ReactNode;
  /** Parts of the main area after the workspace (viewer, help, activity, folds). */
  after?: ReactNode;
  /** Dialogs and sheets that decide themselves whether they show. */
  overlays?: ReactNode;
  updateItem?: ReactNode;
}

export function ShellLayout({ before, workspace, after, overlays, updateItem }: ShellSlots) {
  const titleBarOpen = useTitleBar((s) => s.titleBarOpen);
  const fontSize = useApp((s) => terminalFontSize(s.settings.values));
  return (
    <PanelFitProvider fontSize={fontSize}>
      <div className="shell" data-titlebar={titleBarOpen ? '' : undefined}>
        {titleBarOpen && <TitleBar />}
        <main className="main">
          {before}
          {workspace}
          {after}
        </main>
        <StatusBar updateItem={updateItem} />
        {overlays}
      </div>
    </PanelFitProvider>
  );
}
