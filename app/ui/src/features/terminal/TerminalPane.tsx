import { useCallback, useMemo } from 'react';
import { useApp, useAppStore } from '../app-store';
import { confirmClose, useTerminals, useWorkspaceStore } from '../workspace';
import type { PaneViewProps } from '../workspace';
import { useHelpStore } from '../help';
import { useViewerStore } from '../viewer';
import type { SessionStatus } from './sessionController';
import { TerminalView } from './TerminalView';

/** The terminal inside a pane of the grid, reporting back to the workspace and app stores. */
export function TerminalPane({ paneId, launch, focused, visible, restored }: PaneViewProps) {
  const api = useTerminals();
  const app = useAppStore();
  const ws = useWorkspaceStore();
  const viewer = useViewerStore();
  const help = useHelpStore();
  const settings = useApp((s) => s.settings.values);
  const themeKey = `${useApp((s) => s.themeMode)}:${useApp((s) => s.themeName)}`;

  const onStatus = useCallback(
    (s: SessionStatus) => {
      const info = s.kind === 'running' || s.kind === 'exited' ? s.info : null;
      ws.getState().setPaneStatus(
        paneId,
        s.kind,
        s.kind === 'exited' ? s.code : null,
        info?.id ?? null,
      );
    },
    [ws, paneId],
  );
  const callbacks = useMemo(
    () => ({
      record: (r: Parameters<ReturnType<typeof app.getState>['record']>[0]) =>
        app.getState().record(r),
      onTitle: (title: string) => ws.getState().setPaneTitle(paneId, title),
      onFocus: () => ws.getState().focusPane(paneId),
      onClose: () =>
        ws.getState().requestClose('pane', paneId, confirmClose(app.getState().settings.values)),
      onActivity: (patch: Parameters<ReturnType<typeof ws.getState>['setPaneActivity']>[1]) =>
        ws.getState().setPaneActivity(paneId, patch),
      onBell: (attended: boolean) => ws.getState().notifyBell(paneId, attended),
      onRestoredStart: () => ws.getState().clearRestored(paneId),
      onOpenFile: (path: string, how: { relative: boolean; tree: boolean }) =>
        viewer.getState().openDocument(path, 'link', { pane: paneId, ...how }),
      onHelp: (anchor: string) => help.getState().showHelp(anchor),
    }),
    [app, ws, viewer, help, paneId],
  );
  if (!api) return null;
  return (
    <TerminalView
      paneId={paneId}
      launch={launch}
      focused={focused}
      visible={visible}
      restored={restored}
      api={api}
      settings={settings}
      themeKey={themeKey}
      onStatus={onStatus}
      {...callbacks}
    />
  );
}
