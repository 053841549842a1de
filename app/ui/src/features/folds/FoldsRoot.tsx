import { useEffect, useRef, useState } from 'react';
import { emitUi, uiEvents } from '../../lib/events';
import { useApp } from '../app-store';
import { useWorkspaceStore } from '../workspace';
import { useFoldApi } from './FoldApiProvider';
import { FoldNotices } from './FoldNotices';
import { FoldPanel } from './FoldPanel';
import { FoldView } from './FoldView';
import { FoldWakeDriver } from './FoldWakeDriver';
import { activeTabFold } from './memberPanes';
import { NewFoldDialog } from './NewFoldDialog';
import { TrySheet } from './TrySheet';
import { FoldTileHostContext, inertFoldTileHost, type FoldTileHost } from './tryPlan';
import './folds.css';

type Mode = 'dock' | 'page';

interface ViewKey {
  mode?: Mode;
  n: number;
}

const detailOf = (e: Event): Record<string, unknown> => {
  const d = (e as CustomEvent).detail;
  return typeof d === 'object' && d !== null ? (d as Record<string, unknown>) : {};
};

/** Which fold screen shows: the panel, the open fold's view, the notices; and the wake-ups. */
export function FoldsRoot({ tiles = inertFoldTileHost }: { tiles?: FoldTileHost }) {
  const api = useFoldApi();
  const workspace = useWorkspaceStore();
  const record = useApp((s) => s.record);
  const [panelOpen, setPanelOpen] = useState(false);
  const [openFold, setOpenFold] = useState<string | null>(null);
  const openRef = useRef(openFold);
  useEffect(() => {
    openRef.current = openFold;
  });
  const [viewKey, setViewKey] = useState<ViewKey>({ n: 0 });
  const [creating, setCreating] = useState(false);
  const [highlight, setHighlight] = useState<string | null>(null);

  useEffect(() => {
    const onPanel = (e: Event) => {
      const d = detailOf(e);
      if (d.all === true) {
        setOpenFold(null);
        setPanelOpen(true);
        return;
      }
      if (d.smart !== true) {
        setPanelOpen((open) => !open);
        return;
      }
      if (openRef.current !== null) {
        setOpenFold(null);
        return;
      }
      const fold = activeTabFold(workspace.getState());
      if (fold === null) {
        setPanelOpen((open) => !open);
        return;
      }
      setPanelOpen(false);
      setViewKey((k) => ({ n: k.n }));
      setOpenFold(fold.foldId);
    };
    const onOpen = (e: Event) => {
      const d = detailOf(e);
      if (typeof d.foldId !== 'string' || d.foldId === '') return;
      const foldId = d.foldId;
      const mode = d.mode === 'dock' || d.mode === 'page' ? d.mode : undefined;
      void record({
        action: 'ui.fold.open',
        targetType: 'fold',
        targetId: foldId,
        ...(mode ? { details: { mode } } : {}),
      });
      setPanelOpen(false);
      setViewKey((k) => (mode ? { mode, n: k.n + 1 } : { n: k.n }));
      setOpenFold(foldId);
    };
    const onNew = () => setCreating(true);
    window.addEventListener(uiEvents.foldPanel, onPanel);
    window.addEventListener(uiEvents.foldOpen, onOpen);
    window.addEventListener(uiEvents.foldNew, onNew);
    return () => {
      window.removeEventListener(uiEvents.foldPanel, onPanel);
      window.removeEventListener(uiEvents.foldOpen, onOpen);
      window.removeEventListener(uiEvents.foldNew, onNew);
    };
  }, [workspace, record]);

  const show = (foldId: string) => {
    setPanelOpen(false);
    setViewKey((k) => ({ n: k.n }));
    setOpenFold(foldId);
  };

  return (
    <FoldTileHostContext.Provider value={tiles}>
      <FoldWakeDriver folds={api} />
      <FoldNotices hiddenFold={openFold} onReview={show} />
      {panelOpen && (
        <FoldPanel
          highlight={highlight}
          onOpen={show}
          onNew={() => emitUi(uiEvents.foldNew)}
          onClose={() => setPanelOpen(false)}
        />
      )}
      {openFold !== null && (
        <FoldView
          key={`${openFold}:${viewKey.n}`}
          foldId={openFold}
          initialMode={viewKey.mode}
          onClose={() => setOpenFold(null)}
          TrySheet={TrySheet}
        />
      )}
      {creating && (
        <NewFoldDialog
          onClose={() => setCreating(false)}
          onCreated={(foldId) => {
            setCreating(false);
            setHighlight(foldId);
            setPanelOpen(true);
          }}
        />
      )}
    </FoldTileHostContext.Provider>
  );
}
