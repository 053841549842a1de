import { describe, expect, test } from 'vitest';
import { createTranslator } from '../../../../src/features/i18n';
import {
  buildSidebar,
  detectAgent,
  formatDuration,
  shortenPath,
  statusText,
  tabColour,
} from '../../../../src/features/sidebar/model';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { commandWords } from '../../../../src/lib/shellWords';

const t = createTranslator('en');
const plain = (s: string) => s.replace(/[\u2068\u2069]/g, '');

describe('shell words', () => {
  test.each<[string, string[]]>([
    ['git commit -m "a b"', ['git', 'commit', '-m', 'a b']],
    ["echo 'x y' | sudo -E FOO=1 claude --resume", ['claude', '--resume']],
    ['A=1 B=2 env -i nice codex', ['codex']],
    ['cd src && npm run "dev', ['npm', 'run', 'dev']],
    ['sudo -u builder -E nice -n 5 aider', ['aider']],
    ['a\\ b c', ['a b', 'c']],
    ['', []],
  ])('%j gives %j', (line, words) => {
    expect(commandWords(line)).toEqual(words);
  });
});

describe('agent detection', () => {
  test.each<[string, string | null, string | null]>([
    ['npx -y @openai/codex@latest', null, 'codex'],
    ['pipx run aider-chat==0.50', null, 'aider'],
    ['sudo claude', null, 'claude'],
    ['node server.js', 'Claude Code', null],
    ['', 'Gemini CLI session', 'gemini'],
    ['pnpm dlx @google/gemini-cli', null, 'gemini'],
    ['/usr/local/bin/cursor-agent', null, 'cursor'],
    ['npx', 'working with OpenCode', 'opencode'],
    ['uvx', 'nothing', null],
    ['pnpm dlx @anthropic-ai/claude-code', null, 'claude'],
    ['sudo -u builder aider --model x', null, 'aider'],
    ['vim notes.txt', 'Claude Code', null],
    ['', 'Claude Code', 'claude'],
  ])('%j with title %j is %j', (command, title, id) => {
    expect(detectAgent(command, title)?.id ?? null).toBe(id);
  });
});

describe('texts', () => {
  test.each<[number, string]>([
    [420.4, '420 ms'],
    [12_345, '12.3 s'],
    [125_000, '2 m 5 s'],
    [3_723_000, '1 h 2 m'],
  ])('formatDuration(%d) is %j', (ms, text) => {
    expect(plain(formatDuration(ms, t))).toBe(text);
  });

  test.each<[string | null, string]>([
    ['/home/u', '/home/u'],
    ['/home/u/src/app', '…/src/app'],
    ['', '/'],
    [null, '/'],
  ])('shortenPath(%j) is %j', (path, short) => {
    expect(shortenPath(path)).toBe(short);
  });

  test('tab colours cycle through eight', () => {
    expect([1, 8, 9, 0].map(tabColour)).toEqual(['#3150d8', '#ef7a63', '#3150d8', '#3150d8']);
  });
});

describe('sidebar model', () => {
  test('groups, agent rows, fold tabs and states', () => {
    let n = 0;
    const store = createWorkspaceStore({ newId: () => `i${++n}` });
    const s = () => store.getState();
    s().newTab({
      env: [
        ['QUORVANE_FOLD_ID', 'f1'],
        ['QUORVANE_FOLD_MEMBER', 'ann'],
      ],
    });
    s().renameTab(s().tabs[0].id, 'fold: speed');
    const agentPane = s().tabs[0].activePane;
    s().setPaneStatus(agentPane, 'running');
    s().setPaneActivity(agentPane, { running: 'claude', outputActive: true });
    const other = s().split('row')!;
    s().setPaneStatus(other, 'running');
    s().setPaneActivity(other, { running: 'make', runningSince: 1000 });
    s().newTab();
    s().setPaneStatus(s().tabs[1].activePane, 'exited', 2);
    const { groups } = buildSidebar(s().tabs, s().panes, s().activeTab, t);
    expect(groups.map((g) => [g.tabNumber, g.foldId, g.agents, g.active])).toEqual([
      [1, 'f1', 1, false],
      [2, null, 0, true],
    ]);
    const [agentRow, makeRow] = groups[0].rows;
    expect(agentRow).toMatchObject({ status: 'working', label: 'Claude Code', foldMember: 'ann' });
    expect(plain(statusText(makeRow, 3500, t))).toBe('make · 2.5 s');
    expect(plain(statusText(groups[1].rows[0], 0, t))).toBe('Exited with code 2');
    s().setPaneActivity(agentPane, { outputActive: false });
    expect(buildSidebar(s().tabs, s().panes, s().activeTab, t).groups[0].rows[0].status).toBe(
      'waiting',
    );
  });
});
