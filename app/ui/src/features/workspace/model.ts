import type { LayoutNode } from './tree';

// What the workspace is made of: tabs, their layouts and the panes in them.

export interface PaneLaunch {
  shell?: string;
  args?: string[];
  cwd?: string;
  env?: [string, string][];
  input?: string;
}

export interface RestoredPane {
  scrollback: string;
  savedAt: string;
  cwd: string | null;
  session: string | null;
}

export type PaneStatus = 'starting' | 'running' | 'exited' | 'failed';

export interface Pane {
  id: string;
  launch: PaneLaunch;
  title: string | null;
  name: string | null;
  status: PaneStatus;
  exitCode: number | null;
  sessionId: string | null;
  restored: RestoredPane | null;
  lastCwd: string | null;
  cwd: string | null;
  branch: string | null;
  running: string | null;
  runningSince: number | null;
  outputActive: boolean;
  foreground: 'shell' | 'program' | null;
  attention: boolean;
}

export type PaneActivity = Partial<
  Pick<Pane, 'cwd' | 'branch' | 'running' | 'runningSince' | 'outputActive' | 'foreground'>
>;

export interface WorkspaceTab {
  id: string;
  root: LayoutNode;
  activePane: string;
  zoomed: string | null;
  name?: string | null;
}

export interface ClosedTab {
  root: LayoutNode;
  activePane: string;
  zoomed: string | null;
  name: string | null;
  panes: Record<string, { launch: PaneLaunch; title: string | null; name: string | null }>;
}

export interface CloseRequest {
  kind: 'tab' | 'pane';
  id: string;
  running: string[];
}
