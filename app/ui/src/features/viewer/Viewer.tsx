import { lazy, Suspense, useEffect } from 'react';
import type { DocumentClient } from '../../bridge/terminal';
import { uiEvents } from '../../lib/events';
import { useViewer, useViewerStore } from './store';

// The panel, with its editor and Markdown renderer, loads the first time a document is shown.
const ViewerPanel = lazy(() => import('./ViewerPanel').then((m) => ({ default: m.ViewerPanel })));

/**
 * The window event that opens the picker works while the interface runs, panel open or not;
 * the picker opens at `folder()`, the folder the user works in.
 */
function usePickListener(api: DocumentClient | null, folder: () => string | null) {
  const viewer = useViewerStore();
  useEffect(() => {
    if (!api) return;
    const onPick = () => {
      api.docPick(folder()).then(
        (path) => {
          if (path) viewer.getState().openDocument(path, 'command');
        },
        (error: unknown) => console.error('[viewer] picker failed', error),
      );
    };
    window.addEventListener(uiEvents.viewerPick, onPick);
    return () => window.removeEventListener(uiEvents.viewerPick, onPick);
  }, [api, viewer, folder]);
}

const noFolder = () => null;

export function Viewer({ folder = noFolder }: { folder?: () => string | null }) {
  const api = useViewer((s) => s.documents);
  usePickListener(api, folder);
  const open = useViewer((s) => s.viewerOpen);
  if (!open) return null;
  return (
    <Suspense fallback={null}>
      <ViewerPanel api={api} />
    </Suspense>
  );
}
