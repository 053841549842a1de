import { useEffect, useState, type ComponentType } from 'react';
import { useApp } from '../features/app-store';
import { useShortcutListener } from '../features/commands';
import { afterVisibleStarts } from '../features/terminal';
import { defaultLaunch, TabBar, useWorkspace, useWorkspaceStore } from '../features/workspace';
import { PaneGrid, type PaneViewProps, type WorkspaceTab } from '../features/workspace';
import { Welcome } from './Welcome';

/**
 * Whether the tabs that were hidden when the tabs appeared may mount: once the panes on the screen
 * show their prompts, so fifteen restored terminals are not built before the one the user sees,
 * or at the first switch to another tab.
 */
function useHiddenTabsMounted(activeTab: string | null): boolean {
  const [first] = useState(activeTab);
  const [ready, setReady] = useState(false);
  // A switch keeps every tab mounted from then on, the first one among them.
  if (activeTab !== first && !ready) setReady(true);
  useEffect(() => {
    let live = true;
    void afterVisibleStarts().then(() => {
      if (live) setReady(true);
    });
    return () => {
      live = false;
    };
  }, []);
  return ready || activeTab !== first;
}

function Tabs({
  tabs,
  activeTab,
  PaneView,
}: {
  tabs: WorkspaceTab[];
  activeTab: string | null;
  PaneView?: ComponentType<PaneViewProps>;
}) {
  const hiddenMounted = useHiddenTabsMounted(activeTab);
  return (
    <div className="workspace__body">
      {tabs.map(
        (tab) =>
          (hiddenMounted || tab.id === activeTab) && (
            <PaneGrid key={tab.id} tab={tab} visible={tab.id === activeTab} PaneView={PaneView} />
          ),
      )}
    </div>
  );
}

export function WorkspaceView({ PaneView }: { PaneView?: ComponentType<PaneViewProps> }) {
  const tabs = useWorkspace((s) => s.tabs);
  const activeTab = useWorkspace((s) => s.activeTab);
  const store = useWorkspaceStore();
  const values = useApp((s) => s.settings.values);
  useShortcutListener();
  if (tabs.length === 0) {
    return (
      <div className="workspace workspace--empty">
        <Welcome onNewTab={() => store.getState().newTab(defaultLaunch(values))} />
      </div>
    );
  }
  return (
    <div className="workspace">
      <TabBar />
      <Tabs tabs={tabs} activeTab={activeTab} PaneView={PaneView} />
    </div>
  );
}
