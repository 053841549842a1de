import { act, fireEvent } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, test, vi } from 'vitest';
import type { FoldClient } from '../../../../src/bridge/others';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { createPreviewFolds } from '../../../../src/bridge/previewFolds';
import type { Json } from '../../../../src/bridge/types';
import { createAppStore } from '../../../../src/features/app-store';
import { FoldApiProvider, openMemberPane, openMemberPanes } from '../../../../src/features/folds';
import { NewFoldDialog } from '../../../../src/features/folds/NewFoldDialog';
import { foldProblem, startFolder, type NewFoldForm } from '../../../../src/features/folds/newFold';
import { createWorkspaceStore, newPane } from '../../../../src/features/workspace/store';
import { allPanes } from '../../../../src/features/workspace/tree';
import { memoryStorage } from '../../../../src/lib/storage';
import { watchAnswers } from '../../answers';
import { renderInProviders } from '../../providersHarness';

afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

const plain = (el: Element | null | undefined) =>
  (el?.textContent ?? '').replace(/[\u2068\u2069]/g, '');

const ready = { repo: '/r', state: 'ready', branch: 'main', branches: ['main'], hasFiles: false };

describe('the problem that holds creation back', () => {
  const base: NewFoldForm = {
    repo: ready as NewFoldForm['repo'],
    memory: 'ready',
    goal: 'Parse',
    name: '',
    base: 'main',
    members: ['claude'],
    lead: null,
    autopilot: 'ask',
    allowInstalls: false,
    fullConfirmed: false,
  };
  test.each<[string, Partial<NewFoldForm>, string | null]>([
    ['no repository state', { repo: null, goal: '', members: [] }, 'fold-form-need-repo'],
    [
      'a repository without commits',
      { repo: { ...base.repo!, state: 'noCommits' }, memory: 'missing' },
      'fold-form-need-setup',
    ],
    ['an old memory tool', { memory: 'outdated', goal: ' ' }, 'fold-form-need-memory'],
    ['a blank goal', { goal: ' \n', members: [] }, 'fold-form-need-goal'],
    ['no member', { members: [], autopilot: 'full' }, 'fold-form-need-member'],
    ['a lead that is no member', { lead: 'codex' }, 'fold-form-need-member'],
    ['full, not confirmed', { autopilot: 'full' }, 'fold-form-confirm-full'],
    ['full, confirmed', { autopilot: 'full', fullConfirmed: true }, null],
    ['everything in place', { lead: 'claude' }, null],
  ])('%s', (_name, patch, problem) => {
    expect(foldProblem({ ...base, ...patch })).toBe(problem);
  });
});

describe('member panes', () => {
  const plan = (member: string) => ({
    member,
    cwd: `/wt/${member}`,
    env: [
      ['QUORVANE_FOLD_ID', 'f1'],
      ['QUORVANE_FOLD_MEMBER', member],
      ['QUORVANE_AGENT', member.replace(/-\d+$/, '')],
    ] as [string, string][],
    command: `start ${member}`,
  });

  test('one tab of the fold, a pane per plan in a row, each launched from its plan', () => {
    const ws = createWorkspaceStore({ record: () => {} });
    const tabId = openMemberPanes(ws, 'Parser', [plan('claude'), plan('codex'), plan('codex-2')]);
    const s = ws.getState();
    const tab = s.tabs.find((t) => t.id === tabId)!;
    expect(s.tabs).toHaveLength(1);
    expect(tab.name).toBe('fold: Parser');
    expect(tab.root.type === 'split' && tab.root.dir).toBe('row');
    expect(tab.root.type === 'split' && new Set(tab.root.sizes).size).toBe(1);
    const panes = allPanes(tab.root).map((id) => s.panes[id]);
    expect(panes.map((p) => [p.name, p.launch])).toEqual(
      ['claude', 'codex', 'codex-2'].map((m) => [
        m,
        { cwd: plan(m).cwd, env: plan(m).env, input: plan(m).command },
      ]),
    );
    expect(openMemberPanes(ws, 'Parser', [])).toBeNull();

    // A member opened later joins that tab while it exists, else gets a new one of that name.
    openMemberPane(ws, 'Parser', plan('gemini'));
    expect(allPanes(ws.getState().tabs[0].root)).toHaveLength(4);
    ws.getState().closeTab(tabId!);
    openMemberPane(ws, 'Parser', plan('gemini'));
    expect(ws.getState().tabs.map((t) => t.name)).toEqual(['fold: Parser']);
  });

  test('the start folder: current, else last known, else the launch folder', () => {
    const ws = createWorkspaceStore({ record: () => {} });
    expect(startFolder(ws.getState())).toBeNull();
    ws.getState().newTab({ cwd: '/launch' });
    const s = ws.getState();
    const id = s.tabs[0].activePane;
    const withPane = (patch: object) => ({
      ...s,
      panes: { [id]: { ...newPane(id, { cwd: '/launch' }), ...patch } },
    });
    expect(startFolder(withPane({ cwd: '/now', lastCwd: '/before' }))).toBe('/now');
    expect(startFolder(withPane({ lastCwd: '/before' }))).toBe('/before');
    expect(startFolder(withPane({}))).toBe('/launch');
  });
});

function setup(folds: FoldClient, cwd: string | null = '/r') {
  const { watch, answered } = watchAnswers();
  const user = userEvent.setup();
  const app = createAppStore({
    core: createPreviewCore({ storage: memoryStorage(), download: () => {} }),
    storage: memoryStorage(),
    apply: () => {},
    applyName: () => {},
    prefersDark: () => false,
    watchSystem: () => () => {},
  });
  const recorded: { action: string; details?: unknown }[] = [];
  app.setState({ record: async (r) => void recorded.push(r) });
  const workspace = createWorkspaceStore({ record: () => {} });
  if (cwd !== null) workspace.getState().newTab({ cwd });
  else workspace.getState().newTab();
  const created: string[] = [];
  const closed = vi.fn();
  const host = renderInProviders(
    app,
    workspace,
    null,
    <FoldApiProvider value={watch(folds)}>
      <NewFoldDialog onClose={closed} onCreated={(id) => created.push(id)} />
    </FoldApiProvider>,
  );
  const q = <T extends Element = HTMLElement>(css: string) => host.querySelector<T>(css);
  const click = async (css: string) => {
    await user.click(q(css)!);
    await answered();
  };
  const type = (css: string, value: string) =>
    fireEvent.input(q<HTMLTextAreaElement | HTMLInputElement>(css)!, { target: { value } });
  const choose = (css: string, value: string) => user.selectOptions(q(css)!, value);
  const problem = () => q('.fold-new__problem')?.getAttribute('data-problem') ?? null;
  const names = (agent: string) => plain(q(`[data-agent="${agent}"] .fold-new__names`));
  const createButton = () => q<HTMLButtonElement>('[data-action="create"]')!;
  return {
    app,
    workspace,
    host,
    answered,
    q,
    click,
    type,
    choose,
    problem,
    names,
    createButton,
    created,
    closed,
    recorded,
  };
}

const agentAnswer = (overrides: Record<string, object> = {}) =>
  ['claude', 'codex', 'gemini', 'cursor'].map((id) => ({
    id,
    present: true,
    registered: true,
    canWake: id === 'claude' || id === 'codex',
    wakes: id === 'claude' || id === 'codex',
    ...overrides[id],
  }));

describe('NewFoldDialog', () => {
  test('without a folder it says so, and Create stays off without a problem text', async () => {
    const d = setup(createPreviewFolds(), null);
    await d.answered();
    expect(plain(d.q('[data-field="repo"]'))).toContain('Open a pane in the repository');
    expect(d.problem()).toBeNull();
    expect(d.createButton().disabled).toBe(true);
  });

  test('what lies behind the form never takes its focus, so typing goes on where it was', async () => {
    const d = setup(createPreviewFolds());
    const behind = document.createElement('div');
    behind.className = 'workspace';
    const terminal = document.createElement('textarea');
    behind.append(terminal);
    const above = document.createElement('button');
    document.body.append(behind, above);
    await d.answered();
    const goal = d.q<HTMLTextAreaElement>('[data-field="goal"]')!;
    expect(document.activeElement).toBe(goal);
    act(() => terminal.focus());
    expect(document.activeElement).toBe(goal);
    const name = d.q<HTMLInputElement>('[data-field="name"]')!;
    act(() => name.focus());
    act(() => terminal.focus());
    expect(document.activeElement).toBe(name);
    // Something shown above the form, such as a help article, may have it.
    act(() => above.focus());
    expect(document.activeElement).toBe(above);
  });

  test('a repository without commits is set up, then the problem moves on', async () => {
    const folds = createPreviewFolds();
    vi.spyOn(folds, 'repo').mockResolvedValue({
      ...ready,
      state: 'noCommits',
      branches: [],
      branch: 'main',
      hasFiles: true,
    });
    const prepare = vi.spyOn(folds, 'prepareRepo');
    const d = setup(folds);
    await d.answered();
    expect(d.problem()).toBe('fold-form-need-setup');
    expect(d.q('[data-field="base"]')).toBeNull();
    await d.click('.fold-repo-setup .fold-check input');
    await d.click('[data-action="prepare"]');
    expect(prepare).toHaveBeenCalledWith('/r', false);
    expect(d.q<HTMLSelectElement>('[data-field="base"]')!.value).toBe('main');
    expect(d.problem()).toBe('fold-form-need-goal');
  });

  test('+1 numbers the members, unchecking removes them all and their lead', async () => {
    const d = setup(createPreviewFolds());
    await d.answered();
    const codex = '[data-agent="codex"] input';
    await d.click(codex);
    await d.click('[data-agent="codex"] [data-action="another"]');
    expect(d.names('codex')).toBe('codex, codex-2');
    await d.choose('[data-field="lead"]', 'codex-2');
    await d.type('[data-field="goal"]', 'Parse');
    expect(d.problem()).toBeNull();
    await d.click(codex);
    expect(d.names('codex')).toBe('');
    expect(d.q<HTMLSelectElement>('[data-field="lead"]')!.value).toBe('');
    expect(d.problem()).toBe('fold-form-need-member');
  });

  test('a missing agent cannot be picked; set-up warnings per chosen agent', async () => {
    const folds = createPreviewFolds();
    const agents = vi
      .spyOn(folds, 'agents')
      .mockResolvedValueOnce(
        agentAnswer({
          claude: { registered: false },
          codex: { wakes: false },
          gemini: { present: false },
        }) as Json,
      )
      .mockResolvedValue(agentAnswer({ codex: { wakes: false } }) as Json);
    const setupAgent = vi.spyOn(folds, 'setupAgent');
    const d = setup(folds);
    await d.answered();
    expect(d.q<HTMLInputElement>('[data-agent="gemini"] input')!.disabled).toBe(true);
    for (const a of ['claude', 'codex', 'cursor']) await d.click(`[data-agent="${a}"] input`);
    expect(plain(d.q('[data-setup="claude"]'))).toContain("claude isn't set up for folds yet");
    expect(plain(d.q('[data-setup="codex"]'))).toContain("codex can't be woken automatically");
    expect(d.q('[data-no-wake="cursor"]')).not.toBeNull();
    await d.click('[data-setup="claude"] button');
    expect(setupAgent).toHaveBeenCalledWith('claude');
    expect(agents).toHaveBeenCalledTimes(2);
    expect(d.q('[data-setup="claude"]')).toBeNull();
  });

  test('full autopilot needs its confirmation again after another level', async () => {
    const d = setup(createPreviewFolds());
    await d.answered();
    await d.type('[data-field="goal"]', 'Parse');
    await d.click('[data-agent="claude"] input');
    await d.click('[data-level="full"] input');
    expect(d.problem()).toBe('fold-form-confirm-full');
    await d.click('[data-field="full-confirm"]');
    expect(d.problem()).toBeNull();
    await d.click('[data-level="ask"] input');
    await d.click('[data-level="full"] input');
    expect(d.problem()).toBe('fold-form-confirm-full');
    expect(
      d.recorded.filter((r) => r.action === 'ui.fold.autopilot.pick').map((r) => r.details),
    ).toEqual([{ level: 'full' }, { level: 'ask' }, { level: 'full' }]);
  });

  test.each<[string, Json | Error, boolean]>([
    ['trusted', { folder: '/f', trusted: true }, false],
    ['not trusted', { folder: '/f', trusted: false }, true],
    ['unknown', new Error('no'), false],
  ])('the trust warning when Claude Code trust is %s', async (_name, answer, shown) => {
    const folds = createPreviewFolds();
    const trust = vi.spyOn(folds, 'claudeTrust');
    if (answer instanceof Error) trust.mockRejectedValue(answer);
    else trust.mockResolvedValue(answer);
    const d = setup(folds);
    await d.answered();
    await d.click('[data-agent="claude"] input');
    expect(trust).not.toHaveBeenCalled();
    await d.click('[data-level="hands-off"] input');
    expect(!!d.q('[data-action="trust-open"]')).toBe(shown);
    if (!shown) return;

    // Opening Claude Code there: a tab typing "claude" in the folder, and the aside instead.
    await d.click('[data-action="trust-open"]');
    const tab = d.workspace.getState().tabs.at(-1)!;
    expect(tab.name).toBe('trust: Claude Code');
    expect(d.workspace.getState().panes[tab.activePane].launch).toEqual({
      cwd: '/f',
      input: 'claude',
    });
    expect(d.recorded.at(-1)).toEqual({
      action: 'ui.fold.autopilot.trust',
      details: { folder: '/f' },
    });
    expect(d.q('.fold-new--aside')).not.toBeNull();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(d.closed).not.toHaveBeenCalled();
    trust.mockResolvedValue({ folder: '/f', trusted: true });
    await d.click('.fold-new--aside .btn--primary');
    expect(d.q<HTMLInputElement>('[data-level="hands-off"] input')!.checked).toBe(true);
    expect(d.q('[data-action="trust-open"]')).toBeNull();
  });

  test('creating sends the request and opens the panes; a failure keeps the form', async () => {
    const folds = createPreviewFolds();
    const create = vi
      .spyOn(folds, 'create')
      .mockRejectedValueOnce({ code: 'git', message: 'git: no' });
    const d = setup(folds);
    await d.answered();
    await d.type('[data-field="goal"]', 'Write the parser');
    await d.type('[data-field="name"]', '   ');
    await d.click('[data-agent="claude"] input');
    await d.click('[data-agent="codex"] input');
    await d.click('[data-level="hands-off"] input');
    await d.click('.fold-autopilot .fold-check input');
    await d.click('[data-action="create"]');
    expect(plain(d.q('.fold-error'))).toBe('git: no');
    expect(d.createButton().disabled).toBe(false);
    expect(d.created).toEqual([]);

    await d.click('[data-action="create"]');
    expect(create).toHaveBeenLastCalledWith({
      goal: 'Write the parser',
      name: null,
      repoDir: '/r',
      base: 'main',
      members: ['claude', 'codex'],
      lead: null,
      autopilot: 'hands-off',
      allowInstalls: true,
    });
    expect(d.created).toHaveLength(1);
    const tab = d.workspace.getState().tabs.at(-1)!;
    expect(tab.name).toBe('fold: Write the parser');
    expect(allPanes(tab.root).map((id) => d.workspace.getState().panes[id].name)).toEqual([
      'claude',
      'codex',
    ]);
  });
});
