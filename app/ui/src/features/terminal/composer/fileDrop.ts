import { useEffect } from 'react';
import { emitUi, uiEvents } from '../../../lib/events';
import { hasNativeBridge, listenCoreEvent } from '../../../bridge/transport';
import { useViewerStore, type ViewerStore } from '../../viewer';
import type { WorkspaceStore } from '../../workspace';
import { useWorkspaceStore } from '../../workspace';

interface DragPayload {
  paths?: unknown;
  position?: { x?: unknown; y?: unknown };
}

type DropTarget = { kind: 'viewer'; el: Element } | { kind: 'pane'; el: Element; paneId: string };

const markAttribute = 'data-drop-target';

function targetAt(position: DragPayload['position']): DropTarget | null {
  const x = Number(position?.x);
  const y = Number(position?.y);
  if (!Number.isFinite(x) || !Number.isFinite(y)) return null;
  const hit = document.elementFromPoint(x, y);
  const viewer = hit?.closest('.viewer');
  if (viewer) return { kind: 'viewer', el: viewer };
  const pane = hit?.closest('.pane[data-pane-id]');
  const paneId = pane?.getAttribute('data-pane-id');
  return pane && paneId ? { kind: 'pane', el: pane, paneId } : null;
}

function clearMarks() {
  for (const el of document.querySelectorAll(`[${markAttribute}]`))
    el.removeAttribute(markAttribute);
}

/**
 * Files dragged onto the window. WebKitGTK gives the page no paths, so the shell reports the drag
 * as core events with the pointer position: the viewer opens what is dropped on it, any other
 * drop attaches the files to the pane under the pointer (or the active pane). Answers the stop.
 */
export function startFileDrop(viewer: ViewerStore, workspace: WorkspaceStore): () => void {
  const mark = (payload: DragPayload | null) => {
    clearMarks();
    targetAt(payload?.position)?.el.setAttribute(markAttribute, '');
  };
  const drop = (payload: DragPayload | null) => {
    clearMarks();
    const paths = Array.isArray(payload?.paths)
      ? payload.paths.filter((p): p is string => typeof p === 'string' && p !== '')
      : [];
    if (paths.length === 0) return;
    const target = targetAt(payload?.position);
    if (target?.kind === 'viewer') {
      for (const path of paths) viewer.getState().openDocument(path, 'drop');
      return;
    }
    const ws = workspace.getState();
    const paneId = target?.paneId ?? ws.tabs.find((t) => t.id === ws.activeTab)?.activePane ?? null;
    if (!paneId) return;
    ws.focusPane(paneId);
    emitUi(uiEvents.attach, { paneId, paths, via: 'drop' });
  };
  const offs = [
    listenCoreEvent<DragPayload>('quorvane://drag-enter', mark),
    listenCoreEvent<DragPayload>('quorvane://drag-over', mark),
    listenCoreEvent<DragPayload>('quorvane://drag-drop', drop),
    listenCoreEvent('quorvane://drag-leave', clearMarks),
  ];
  return () => {
    for (const off of offs) off();
    clearMarks();
  };
}

/** Mounts the window's file drop handling; draws nothing. */
export function FileDrop(): null {
  const viewer = useViewerStore();
  const workspace = useWorkspaceStore();
  useEffect(
    () => (hasNativeBridge() ? startFileDrop(viewer, workspace) : undefined),
    [viewer, workspace],
  );
  return null;
}
