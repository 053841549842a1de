import { describe, expect, test } from 'vitest';
import { createTranslator } from '../../../../src/features/i18n';
import {
  defaultLaunch,
  paneLabel,
  paneState,
  percent,
  tabTitle,
} from '../../../../src/features/workspace/labels';
import { newPane } from '../../../../src/features/workspace/store';
import { type Pane } from '../../../../src/features/workspace/model';

const t = createTranslator('en');
const pane = (extra: Partial<Pane> = {}): Pane => ({ ...newPane('p', {}), ...extra });

describe('titles and labels', () => {
  test.each<[string, Partial<Pane>, string | null, { text: string; named: boolean }]>([
    ['the user name wins', { title: 'vim' }, 'notes', { text: 'notes', named: true }],
    ['then the pane title', { title: 'vim' }, null, { text: 'vim', named: false }],
    [
      'then the shell',
      { launch: { shell: 'C:\\Tools\\pwsh' } },
      null,
      { text: 'pwsh', named: false },
    ],
    ['then "Terminal"', {}, null, { text: 'Terminal', named: false }],
  ])('tab title: %s', (_name, extra, name, expected) => {
    const tab = {
      id: 't',
      root: { type: 'leaf' as const, pane: 'p' },
      activePane: 'p',
      zoomed: null,
      name,
    };
    expect(tabTitle(tab, { p: pane(extra) }, t)).toEqual(expected);
  });

  test('pane label order: name, agent, title, command, shell, "Terminal"', () => {
    expect(paneLabel(pane({ name: 'n', title: 'x' }), t, 'Codex')).toBe('n');
    expect(paneLabel(pane({ title: 'x' }), t, 'Codex')).toBe('Codex');
    expect(paneLabel(pane({ running: 'make', launch: { shell: '/bin/zsh' } }), t)).toBe('make');
    expect(paneLabel(pane({ launch: { shell: '/bin/zsh' } }), t)).toBe('zsh');
    expect(paneLabel(undefined, t)).toBe('Terminal');
  });

  test.each<[Partial<Pane>, boolean, string]>([
    [{ status: 'failed', attention: true }, false, 'failed'],
    [{ status: 'running', attention: true }, false, 'attention'],
    [{ status: 'running' }, false, 'idle'],
    [{ status: 'running', running: 'claude', outputActive: true }, true, 'working'],
    [{ status: 'running', running: 'claude' }, true, 'waiting'],
    [{ status: 'running', running: 'make' }, false, 'running'],
  ])('pane state of %j (agent %s) is %s', (extra, agent, state) => {
    expect(paneState(pane(extra), agent)).toBe(state);
  });

  test('the default profile launch and percentages', () => {
    const values = {
      'terminal.defaultProfile': 'dev',
      'terminal.profiles': [
        { id: 'dev', name: 'Dev', shell: '/bin/fish', args: ['-l'], cwd: '', env: { A: '1' } },
      ],
    };
    expect(defaultLaunch(values)).toEqual({ shell: '/bin/fish', args: ['-l'], env: [['A', '1']] });
    expect(defaultLaunch({ ...values, 'terminal.defaultProfile': 'none' })).toEqual({});
    expect(percent(1 / 3)).toBe('33.3333%');
  });
});
