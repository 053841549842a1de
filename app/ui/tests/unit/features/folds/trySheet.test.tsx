import { fireEvent, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { createPreviewFolds, type PreviewFoldClient } from '../../../../src/bridge/previewFolds';
import type { Json } from '../../../../src/bridge/types';
import { createAppStore } from '../../../../src/features/app-store';
import { FoldApiProvider, FoldView, TrySheet } from '../../../../src/features/folds';
import type { TryPlan } from '../../../../src/features/folds/model';
import { FoldTileHostContext, type FoldTileHost } from '../../../../src/features/folds/tryPlan';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { memoryStorage } from '../../../../src/lib/storage';
import { watchAnswers } from '../../answers';
import { renderInProviders } from '../../providersHarness';

afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = '';
  localStorage.clear();
});

const plain = (el: Element | null | undefined) =>
  (el?.textContent ?? '').replace(/[\u2068\u2069]/g, '');

/** A fold whose one task is merged, so that it is done and offers Try. */
async function doneFold(folds: PreviewFoldClient) {
  const [detail] = (await folds.create({
    goal: 'Write the parser',
    name: 'Parser',
    members: ['claude'],
    lead: 'claude',
  })) as [{ fold: { id: string } }];
  const key = detail.fold.id;
  await folds.addTask(key, 'Parse', '', null);
  await folds.approve(key, null);
  await folds.handIn(key, 1, 'claude', 'done');
  await folds.merge(key, 1);
  return key;
}

const files = { folder: '/wt/tile', manifest: '{}', code: 'x', locales: {}, error: null };
const built = (ok: boolean) => ({
  ok,
  command: ok ? null : 'pnpm install && pnpm run build',
  log: '',
});

async function setup(
  plan: TryPlan,
  answers: { tryTile?: Json; installTile?: Json; bringIn?: boolean } = {},
) {
  const folds = createPreviewFolds();
  const key = await doneFold(folds);
  vi.spyOn(folds, 'tryIt').mockResolvedValue(plan as unknown as Json);
  const tryTile = vi.spyOn(folds, 'tryTile').mockResolvedValue(answers.tryTile ?? null);
  const installTile = vi.spyOn(folds, 'installTile').mockResolvedValue(answers.installTile ?? null);
  const trials = new Set<string>();
  const host: FoldTileHost & { calls: string[] } = {
    calls: [],
    tryTile: async (f) => {
      host.calls.push(`try ${f.folder}`);
      return f.manifest === null ? null : 'acme.clock';
    },
    endTrial: async (id) => void host.calls.push(`end ${id}`),
    reload: async () => void host.calls.push('reload'),
    emit: (event) => void host.calls.push(`emit ${event}`),
    isTrial: (id) => trials.has(id),
  };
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
  const { watch, answered } = watchAnswers();
  const host_ = renderInProviders(
    app,
    workspace,
    null,
    <FoldApiProvider value={watch(folds)}>
      <FoldTileHostContext.Provider value={watch(host)}>
        <FoldView foldId={key} initialMode="page" onClose={() => {}} TrySheet={TrySheet} />
      </FoldTileHostContext.Provider>
    </FoldApiProvider>,
  );
  await answered();
  const click = async (el: Element | null | undefined) => {
    fireEvent.click(el!);
    await answered();
  };
  const button = (text: string) =>
    [...host_.querySelectorAll('button')].find((b) => plain(b) === text);
  if (!answers.bringIn) await click(button('Try it first'));
  return { app, workspace, host, trials, host_, click, button, recorded, tryTile, installTile };
}

const status = (root: HTMLElement) => plain(root.querySelector('.fold-view__status'));
const tabs = (s: Awaited<ReturnType<typeof setup>>) =>
  s.workspace.getState().tabs.map((t) => {
    const pane = s.workspace.getState().panes[t.activePane];
    return { name: t.name, cwd: pane.launch.cwd, input: pane.launch.input };
  });

const plan = (patch: Partial<TryPlan>): TryPlan => ({
  dir: '/wt/_integration',
  command: null,
  inYourFolder: false,
  tile: null,
  kind: 'unknown',
  ...patch,
});

describe('the try sheet', () => {
  test.each<[string, TryPlan, string, string, string]>([
    [
      'a static site',
      plan({ kind: 'static', command: 'python3 -m http.server 8000 --bind 127.0.0.1' }),
      'static',
      'Start',
      'From the fold',
    ],
    ['an unknown project', plan({}), 'unknown', 'Open the tab', 'From the fold'],
    [
      'a tile in the fold',
      plan({ kind: 'tile', tile: 'acme.clock' }),
      'tile',
      'Build and show it',
      'From the fold',
    ],
    [
      'a tile in your folder',
      plan({ kind: 'tile', tile: 'acme.clock', inYourFolder: true }),
      'tilein',
      'Build and install',
      'From your folder',
    ],
  ])('%s: its steps, button and place', async (_name, p, kind, confirm, where) => {
    const s = await setup(p);
    const sheet = s.host_.querySelector('.fold-confirm')!;
    expect(sheet.querySelector('.fold-try__steps')!.getAttribute('data-kind')).toBe(kind);
    expect(sheet.querySelectorAll('.fold-try__steps li')).toHaveLength(3);
    expect(
      [...sheet.querySelectorAll('li')].every((li) => !plain(li).startsWith('fold-try-')),
    ).toBe(true);
    expect(plain(sheet.querySelector('.btn--primary'))).toBe(confirm);
    expect(plain(sheet.querySelector('.fold-confirm__subject'))).toContain(where);
    expect(plain(sheet.querySelector('.fold-try__command'))).toBe(p.command ?? '');
    // Opening the sheet builds nothing.
    expect(s.tryTile).not.toHaveBeenCalled();
    expect(s.installTile).not.toHaveBeenCalled();
  });

  test.each<[string, string | null, string, string]>([
    [
      'the planned command',
      'python3 -m http.server 8000 --bind 127.0.0.1',
      'python3 -m http.server 8000 --bind 127.0.0.1',
      'Started python3 -m http.server 8000 --bind 127.0.0.1 in a new tab.',
    ],
    ['"ls" without a command', null, 'ls', 'Opened a tab in the folder and listed its files.'],
  ])(
    'starting types %s in a "try:" tab, and the page moves to the dock',
    async (_n, command, input, notice) => {
      const s = await setup(plan({ kind: command ? 'static' : 'unknown', command }));
      await s.click(s.host_.querySelector('.fold-confirm .btn--primary'));
      expect(tabs(s)).toEqual([{ name: 'try: Parser', cwd: '/wt/_integration', input }]);
      expect(s.host_.querySelector('.fold-view--dock')).not.toBeNull();
      await waitFor(() => expect(status(s.host_)).toContain(notice));
      expect(s.recorded.find((r) => r.action === 'ui.fold.try')!.details).toEqual({
        inYourFolder: false,
        known: command !== null,
        tile: null,
        kind: command ? 'static' : 'unknown',
      });
    },
  );

  test('cancelling drops the plan and records it', async () => {
    const s = await setup(plan({ kind: 'static', command: 'x' }));
    await s.click(s.button('Cancel'));
    expect(s.host_.querySelector('.fold-confirm')).toBeNull();
    expect(tabs(s)).toEqual([]);
    expect(s.recorded.map((r) => r.action)).toContain('ui.fold.try.cancel');
  });

  test('a tile in the fold is built, tried, and Settings opens on Tiles', async () => {
    const s = await setup(plan({ kind: 'tile', tile: 'acme.clock' }), {
      tryTile: { dir: '/wt/tile', built: built(true), files },
    });
    await s.click(s.host_.querySelector('.fold-confirm .btn--primary'));
    expect(s.host.calls).toEqual(['try /wt/tile']);
    expect(s.app.getState().settingsOpen).toBe(true);
    expect(s.app.getState().settingsCategory).toBe('tiles');
    expect(status(s.host_)).toBe(
      'Trying acme.clock for this session. Bring the work into main to install it.',
    );
  });

  test.each<[string, { tryTile?: Json; installTile?: Json }, boolean]>([
    [
      'a failed trial build',
      { tryTile: { dir: '/wt/tile', built: built(false), files: null } },
      false,
    ],
    [
      'a failed install build',
      { installTile: { dir: '/r/tile', built: built(false), id: null } },
      true,
    ],
  ])('%s opens a tab running the build', async (_n, answers, inYourFolder) => {
    const s = await setup(plan({ kind: 'tile', tile: 'acme.clock', inYourFolder }), answers);
    await s.click(s.host_.querySelector('.fold-confirm .btn--primary'));
    expect(tabs(s)).toEqual([
      {
        name: 'try: Parser',
        cwd: inYourFolder ? '/r/tile' : '/wt/tile',
        input: 'pnpm install && pnpm run build',
      },
    ]);
    expect(s.host.calls).toEqual([]);
    expect(s.app.getState().settingsOpen).toBe(false);
    expect(status(s.host_)).toContain("Couldn't build acme.clock.");
  });

  test.each<[string, boolean, string[]]>([
    ['ends a running trial of it', true, ['end acme.clock', 'emit app.ready']],
    ['reloads the tiles otherwise', false, ['reload', 'emit app.ready']],
  ])('installing %s', async (_n, trial, calls) => {
    const s = await setup(plan({ kind: 'tile', tile: 'acme.clock', inYourFolder: true }), {
      installTile: { dir: '/r/tile', built: built(true), id: 'acme.clock' },
    });
    if (trial) s.trials.add('acme.clock');
    await s.click(s.host_.querySelector('.fold-confirm .btn--primary'));
    expect(s.installTile).toHaveBeenCalledTimes(1);
    expect(s.host.calls).toEqual(calls);
    expect(s.app.getState().settingsCategory).toBe('tiles');
    expect(status(s.host_)).toBe('Installed acme.clock.');
  });

  test('bringing in work that holds a tile offers its install, and builds nothing', async () => {
    const s = await setup(plan({ kind: 'tile', tile: 'acme.clock', inYourFolder: true }), {
      bringIn: true,
    });
    await s.click(s.button('Bring into main'));
    await s.click(s.host_.querySelector('.fold-confirm .btn--primary'));
    expect(status(s.host_)).toBe("The fold's work is now in main in your folder.");
    const sheet = s.host_.querySelector('.fold-confirm')!;
    expect(plain(sheet.querySelector('.btn--primary'))).toBe('Build and install');
    expect(s.installTile).not.toHaveBeenCalled();
    expect(s.host.calls).toEqual([]);
  });
});
