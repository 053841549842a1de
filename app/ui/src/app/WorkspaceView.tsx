import type { ComponentType } from 'react';
import { useApp } from '../features/app-store';
import { useShortcutListener } from '../features/commands';
import { defaultLaunch, TabBar, useWorkspace, useWorkspaceStore } from '../features/workspace';
import { PaneGrid, type PaneViewProps } from '../features/workspace';
import { Welcome } from './Welcome';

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
      <div className="workspace__body">
        {tabs.map((tab) => (
          <PaneGrid key={tab.id} tab={tab} visible={tab.id === activeTab} PaneView={PaneView} />
        ))}
      </div>
    </div>
  );
}
