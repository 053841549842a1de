export type { PaneViewProps } from './PaneGrid';
export { PaneGrid } from './PaneGrid';
export { RenameField } from './RenameField';
export { TabBar } from './TabBar';
export {
  WorkspaceProvider,
  useTerminals,
  useWorkspace,
  useWorkspaceStore,
} from './WorkspaceProvider';
export type { PaneState } from './labels';
export { confirmClose, defaultLaunch, paneLabel, paneState, tabTitle } from './labels';
export { registerSerializer, scrollbackOf } from './serializers';
export type { SnapshotSaver } from './persistence';
export { cutScrollback, settle, startSessionReaper, usableFolder } from './snapshot';
export { loadSnapshot, restoreSnapshot, restoreWorkspace, startSnapshotSaver } from './persistence';
export type { WorkspaceState, WorkspaceStore } from './store';
export type { Pane, PaneActivity, PaneLaunch, RestoredPane, WorkspaceTab } from './model';
export { activeFolder, busyList, createWorkspaceStore } from './store';
export type { Direction, LeafNode } from './tree';
export { allPanes, nodeAt, placeOf, shownPanes, stackMembers } from './tree';
