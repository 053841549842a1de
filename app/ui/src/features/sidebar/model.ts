import { commandWords } from '../../lib/shellWords';
import { foldIdentityOf } from '../folds';
import type { Translate } from '../i18n';
import { paneLabel, paneState, tabTitle, allPanes, placeOf, nodeAt } from '../workspace';
import type { Pane, WorkspaceTab, PaneState, LeafNode } from '../workspace';

export interface Agent {
  id: string;
  name: string;
}

interface KnownAgent extends Agent {
  programs: string[];
  packages: string[];
  title: RegExp | null;
}

export const knownAgents: KnownAgent[] = [
  {
    id: 'claude',
    name: 'Claude Code',
    programs: ['claude'],
    packages: ['@anthropic-ai/claude-code'],
    title: /\bClaude Code\b/,
  },
  {
    id: 'codex',
    name: 'Codex',
    programs: ['codex'],
    packages: ['@openai/codex'],
    title: /\bCodex\b/,
  },
  {
    id: 'gemini',
    name: 'Gemini CLI',
    programs: ['gemini'],
    packages: ['@google/gemini-cli'],
    title: /\bGemini\b/,
  },
  {
    id: 'aider',
    name: 'Aider',
    programs: ['aider'],
    packages: ['aider-chat'],
    title: /\baider\b/i,
  },
  {
    id: 'opencode',
    name: 'OpenCode',
    programs: ['opencode'],
    packages: ['opencode-ai'],
    title: /\bOpenCode\b/i,
  },
  { id: 'goose', name: 'Goose', programs: ['goose'], packages: [], title: null },
  { id: 'cursor', name: 'Cursor Agent', programs: ['cursor-agent'], packages: [], title: null },
  { id: 'amp', name: 'Amp', programs: ['amp'], packages: ['@sourcegraph/amp'], title: null },
  {
    id: 'qwen',
    name: 'Qwen Code',
    programs: ['qwen'],
    packages: ['@qwen-code/qwen-code'],
    title: /\bQwen Code\b/,
  },
  { id: 'crush', name: 'Crush', programs: ['crush'], packages: [], title: null },
  {
    id: 'copilot',
    name: 'GitHub Copilot CLI',
    programs: ['copilot'],
    packages: ['@github/copilot'],
    title: null,
  },
];

const oneWordRunners = new Set(['npx', 'bunx', 'uvx']);
const twoWordRunners = new Set(['pnpm dlx', 'yarn dlx', 'pipx run', 'npm exec']);

function programName(word: string): string {
  let name = word.startsWith('@') ? word : (word.split('/').pop() ?? word);
  const m = /(==|<=|>=|~=|!=)/.exec(name);
  if (m && m.index > 0) name = name.slice(0, m.index);
  const lone = name.slice(1).search(/[<>]/);
  if (lone >= 0) name = name.slice(0, lone + 1);
  const at = name.indexOf('@', 1);
  if (at > 0) name = name.slice(0, at);
  return name;
}

/** The agent a pane runs, from its command line, else (without a program) from its title. */
export function detectAgent(command: string, title: string | null): Agent | null {
  let program: string | null = null;
  if (command.trim() !== '') {
    const words = commandWords(command);
    let i = 0;
    if (words.length >= 2 && twoWordRunners.has(`${words[0]} ${words[1]}`)) i = 2;
    else if (words.length >= 1 && oneWordRunners.has(words[0])) i = 1;
    if (i > 0) while (i < words.length && words[i].startsWith('-')) i++;
    if (i < words.length) program = programName(words[i]);
  }
  const pick = (a: KnownAgent): Agent => ({ id: a.id, name: a.name });
  if (program !== null) {
    const found = knownAgents.find(
      (a) => a.programs.includes(program) || a.packages.includes(program),
    );
    return found ? pick(found) : null;
  }
  if (title) {
    const found = knownAgents.find((a) => a.title?.test(title));
    if (found) return pick(found);
  }
  return null;
}

export const tabColours = [
  '#3150d8',
  '#2f86e6',
  '#2fb4d3',
  '#35c4a4',
  '#43a46a',
  '#8a63e8',
  '#c862c8',
  '#ef7a63',
];

export function tabColour(n: number): string {
  return tabColours[Math.max(0, Math.floor(n) - 1) % 8];
}

export interface SidebarRow {
  paneId: string;
  tabId: string;
  tabNumber: number;
  agent: Agent | null;
  label: string;
  cwd: string | null;
  branch: string | null;
  command: string | null;
  since: number | null;
  exitCode: number | null;
  status: PaneState;
  current: boolean;
  behind: boolean;
  foldMember: string | null;
}

export interface SidebarGroup {
  tabId: string;
  tabNumber: number;
  title: string;
  rows: SidebarRow[];
  active: boolean;
  agents: number;
  attention: number;
  foldId: string | null;
  color: string;
}

export function buildSidebar(
  tabs: WorkspaceTab[],
  panes: Record<string, Pane>,
  activeTab: string | null,
  t: Translate,
): { groups: SidebarGroup[]; attention: number } {
  const groups: SidebarGroup[] = [];
  tabs.forEach((tab, i) => {
    const tabNumber = i + 1;
    const rows: SidebarRow[] = [];
    let foldId: string | null = null;
    for (const id of allPanes(tab.root)) {
      const pane = panes[id];
      if (!pane) continue;
      const agent =
        pane.running !== null && pane.status === 'running'
          ? detectAgent(pane.running, pane.title)
          : null;
      const identity = foldIdentityOf(pane.launch.env);
      if (identity && foldId === null) foldId = identity.foldId;
      const leaf = nodeAt(tab.root, placeOf(tab.root, id)!) as LeafNode;
      rows.push({
        paneId: id,
        tabId: tab.id,
        tabNumber,
        agent,
        label: paneLabel(pane, t, agent?.name),
        cwd: pane.cwd,
        branch: pane.branch,
        command: pane.running,
        since: pane.runningSince,
        exitCode: pane.exitCode,
        status: paneState(pane, agent !== null),
        current: tab.id === activeTab && tab.activePane === id,
        behind: leaf.pane !== id,
        foldMember: identity?.member ?? null,
      });
    }
    if (rows.length === 0) return;
    groups.push({
      tabId: tab.id,
      tabNumber,
      title: tabTitle(tab, panes, t).text,
      rows,
      active: tab.id === activeTab,
      agents: rows.filter((r) => r.agent).length,
      attention: rows.filter((r) => r.status === 'attention').length,
      foldId,
      color: tabColour(tabNumber),
    });
  });
  return { groups, attention: groups.reduce((n, g) => n + g.attention, 0) };
}

export function formatDuration(ms: number, t: Translate): string {
  if (ms < 1000) return t('block-duration-ms', { ms: Math.round(ms) });
  if (ms < 60_000) return t('block-duration-s', { s: Math.floor(ms / 100) / 10 });
  if (ms < 3_600_000) {
    return t('block-duration-m', {
      m: Math.floor(ms / 60_000),
      s: Math.floor((ms % 60_000) / 1000),
    });
  }
  return t('block-duration-h', {
    h: Math.floor(ms / 3_600_000),
    m: Math.floor((ms % 3_600_000) / 60_000),
  });
}

export function shortenPath(path: string | null): string {
  if (!path) return '/';
  const parts = path.split('/').filter((p) => p !== '');
  if (parts.length <= 2) return path;
  return `…/${parts.slice(-2).join('/')}`;
}

export function statusText(row: SidebarRow, now: number, t: Translate): string {
  if (row.status === 'exited') {
    return row.exitCode === null
      ? t('sidebar-status-ended')
      : t('sidebar-status-exited', { code: row.exitCode });
  }
  if (row.status === 'running') {
    const command = row.command ? row.command : t('sidebar-unknown-command');
    return row.since === null
      ? command
      : `${command} · ${formatDuration(Math.max(0, now - row.since), t)}`;
  }
  return t(`sidebar-status-${row.status}`);
}

export function placeText(row: SidebarRow): string {
  const parts: string[] = [];
  if (row.cwd) parts.push(shortenPath(row.cwd));
  if (row.branch) parts.push(`⎇ ${row.branch}`);
  return parts.join('  ');
}
