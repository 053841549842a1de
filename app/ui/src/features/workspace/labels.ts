import type { Translate } from '../i18n';
import type { Json } from '../../bridge/types';
import type { Pane, PaneLaunch, WorkspaceTab } from './model';

function lastSegment(shell: string | undefined): string | null {
  if (!shell) return null;
  const parts = shell.split(/[/\\]/).filter((p) => p !== '');
  return parts[parts.length - 1] ?? null;
}

/** Whether the title comes from the user (it then follows its own direction). */
export function tabTitle(
  tab: WorkspaceTab,
  panes: Record<string, Pane>,
  t: Translate,
): { text: string; named: boolean } {
  if (tab.name) return { text: tab.name, named: true };
  const pane = panes[tab.activePane];
  const text = pane?.title || lastSegment(pane?.launch.shell) || t('terminal-label');
  return { text, named: false };
}

export function paneLabel(pane: Pane | undefined, t: Translate, agentName?: string | null): string {
  if (!pane) return t('terminal-label');
  return (
    pane.name ||
    agentName ||
    pane.title ||
    pane.running ||
    lastSegment(pane.launch.shell) ||
    t('terminal-label')
  );
}

export type PaneState =
  'failed' | 'exited' | 'starting' | 'attention' | 'idle' | 'working' | 'waiting' | 'running';

export function paneState(pane: Pane, agent: boolean): PaneState {
  if (pane.status === 'failed' || pane.status === 'exited' || pane.status === 'starting') {
    return pane.status;
  }
  if (pane.attention) return 'attention';
  if (pane.running === null) return 'idle';
  if (agent) return pane.outputActive ? 'working' : 'waiting';
  return 'running';
}

interface Profile {
  id?: unknown;
  name?: unknown;
  shell?: unknown;
  args?: unknown;
  cwd?: unknown;
  env?: unknown;
}

export function profileLaunch(profile: Profile): PaneLaunch {
  const launch: PaneLaunch = { shell: String(profile.shell ?? '') };
  if (Array.isArray(profile.args) && profile.args.length > 0)
    launch.args = profile.args.map(String);
  if (typeof profile.cwd === 'string' && profile.cwd !== '') launch.cwd = profile.cwd;
  if (profile.env && typeof profile.env === 'object') {
    const env = Object.entries(profile.env as Record<string, unknown>).map(
      ([k, v]) => [k, String(v)] as [string, string],
    );
    if (env.length > 0) launch.env = env;
  }
  return launch;
}

export function profilesOf(values: Record<string, Json>): Profile[] {
  const list = values['terminal.profiles'];
  return Array.isArray(list) ? (list.filter((p) => p && typeof p === 'object') as Profile[]) : [];
}

/** The launch of the default profile: `terminal.defaultProfile` among the profiles, else empty. */
export function defaultLaunch(values: Record<string, Json>): PaneLaunch {
  const id = values['terminal.defaultProfile'];
  const profile = profilesOf(values).find((p) => p.id === id && id !== '');
  return profile ? profileLaunch(profile) : {};
}

/** The confirmation flag of every close request. */
export function confirmClose(values: Record<string, Json>): boolean {
  return values['terminal.confirmClose'] !== false;
}

/** A fraction as a CSS percentage with four decimals. */
export function percent(fraction: number): string {
  return `${(fraction * 100).toFixed(4)}%`;
}
