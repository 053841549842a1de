import { afterEach, describe, expect, test, vi } from 'vitest';
import {
  createDispatcher,
  createPaletteStore,
  executeCommand,
  isCommandEnabled,
  type CommandContext,
} from '../../../../src/features/commands';
import { createActivityStore } from '../../../../src/features/activity';
import { createHelpStore } from '../../../../src/features/help';
import { createViewerStore } from '../../../../src/features/viewer';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { memoryStorage } from '../../../../src/lib/storage';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { shownPanes } from '../../../../src/features/workspace/tree';
import {
  createRenameStore,
  createSidebarStore,
  createTitleBarStore,
} from '../../../../src/features/app-store';
import { testAppStore } from './commandsHarness';

function setup(dir: 'ltr' | 'rtl' = 'ltr', tiles?: CommandContext['tiles']) {
  const app = testAppStore();
  let n = 0;
  const workspace = createWorkspaceStore({ newId: () => `p${++n}` });
  const viewer = createViewerStore({
    documents: null,
    record: (request) => app.getState().record(request),
    storage: memoryStorage(),
  });
  const record = (request: Parameters<ReturnType<typeof app.getState>['record']>[0]) =>
    app.getState().record(request);
  const activity = createActivityStore({
    client: createPreviewCore({ storage: memoryStorage() }),
    record,
  });
  const help = createHelpStore({ record });
  const palette = createPaletteStore({ record });
  const titleBar = createTitleBarStore({ record, storage: memoryStorage() });
  const sidebar = createSidebarStore({ record, storage: memoryStorage() });
  const renames = createRenameStore({
    showSidebar: () => sidebar.getState().setSidebarOpen(true),
  });
  const ctx: CommandContext = {
    app,
    activity,
    help,
    palette,
    titleBar,
    sidebar,
    renames,
    viewer,
    workspace,
    dir,
    tiles,
  };
  const ws = () => workspace.getState();
  const tab = () => ws().tabs.find((t) => t.id === ws().activeTab)!;
  return { app, activity, help, palette, sidebar, viewer, workspace, ctx, ws, tab };
}

const events: string[] = [];
function listen(name: string) {
  const on = (e: Event) => events.push(`${name}:${JSON.stringify((e as CustomEvent).detail)}`);
  window.addEventListener(name, on);
  return () => window.removeEventListener(name, on);
}
afterEach(() => {
  events.length = 0;
});

describe('enabling', () => {
  test('with no tab only the always-enabled commands run', () => {
    const { ctx } = setup();
    for (const id of ['tab.new', 'palette.open', 'fold.list', 'viewer.toggle', 'app.quit']) {
      expect(isCommandEnabled(id, ctx), id).toBe(true);
    }
    for (const id of ['tab.close', 'tab.reopen', 'tab.goto.1', 'tab.next', 'pane.splitRight']) {
      expect(isCommandEnabled(id, ctx), id).toBe(false);
    }
  });

  test('tab counts, closed tabs, splits, zoom and stacks decide the rest', () => {
    const { ctx, ws } = setup();
    ws().newTab();
    ws().newTab();
    ws().newTab();
    expect(isCommandEnabled('tab.goto.3', ctx)).toBe(true);
    expect(isCommandEnabled('tab.goto.5', ctx)).toBe(false);
    expect(isCommandEnabled('tab.next', ctx)).toBe(true);
    expect(isCommandEnabled('pane.next', ctx)).toBe(false);
    expect(isCommandEnabled('pane.zoom', ctx)).toBe(false);
    expect(isCommandEnabled('tab.reopen', ctx)).toBe(false);
    ws().newInStack();
    // A stack of two in one place is still one shown pane.
    expect(isCommandEnabled('pane.stackNext', ctx)).toBe(true);
    expect(isCommandEnabled('pane.focusLeft', ctx)).toBe(false);
    ws().split('row');
    expect(isCommandEnabled('pane.stackNext', ctx)).toBe(false);
    expect(isCommandEnabled('pane.focusLeft', ctx)).toBe(true);
    ws().toggleZoom();
    expect(isCommandEnabled('pane.focusLeft', ctx)).toBe(false);
    expect(isCommandEnabled('pane.zoom', ctx)).toBe(true);
    ws().closeTab(ws().activeTab!);
    expect(isCommandEnabled('tab.reopen', ctx)).toBe(true);
  });

  test('a tile command is enabled and runs through the tile platform', async () => {
    const runCommand = vi.fn(async () => true);
    const { ctx } = setup('ltr', {
      hasCommand: (id) => id === 't.x.go',
      runCommand,
      isCovered: () => false,
    });
    expect(isCommandEnabled('t.x.go', ctx)).toBe(true);
    expect(await executeCommand('t.x.go', ctx)).toBe(true);
    expect(runCommand).toHaveBeenCalledWith('t.x.go');
    expect(executeCommand('t.x.other', ctx)).toBe(false);
  });
});

describe('effects', () => {
  test('a disabled or unknown command does nothing and answers false', () => {
    const { ctx, ws } = setup();
    ws().newTab();
    ws().newTab();
    ws().newTab();
    const before = ws().activeTab;
    expect(executeCommand('tab.goto.5', ctx)).toBe(false);
    expect(executeCommand('no.such', ctx)).toBe(false);
    expect(ws().activeTab).toBe(before);
    expect(executeCommand('tab.goto.1', ctx)).toBe(true);
    expect(ws().activeTab).toBe(ws().tabs[0].id);
  });

  test('tab.new launches the default profile', async () => {
    const { ctx, ws, tab, app } = setup();
    await app
      .getState()
      .setSetting('terminal.profiles', [
        { id: 'z', name: 'Zsh', shell: '/bin/zsh', args: ['-l'], env: { A: '1' } },
      ]);
    await app.getState().setSetting('terminal.defaultProfile', 'z');
    expect(executeCommand('tab.new', ctx)).toBe(true);
    expect(ws().panes[tab().activePane].launch).toEqual({
      shell: '/bin/zsh',
      args: ['-l'],
      env: [['A', '1']],
    });
  });

  test.each([
    ['ltr', 'pane.focusLeft', 'inline-start', -1],
    ['rtl', 'pane.focusLeft', 'inline-end', 1],
    ['rtl', 'pane.focusRight', 'inline-start', 1],
  ] as const)('%s: %s goes %s, tab.moveLeft moves by %i', (dir, id, side, step) => {
    const { ctx, ws } = setup(dir);
    ws().newTab();
    ws().newTab();
    ws().split('row');
    const focus = vi.spyOn(ws(), 'focusDirection');
    const move = vi.spyOn(ws(), 'moveActiveTab');
    executeCommand(id, ctx);
    executeCommand('tab.moveLeft', ctx);
    expect(focus).toHaveBeenCalledWith(side);
    expect(move).toHaveBeenCalledWith(step);
  });

  test('splits, closes with the confirmation flag and resizes by 0.05', async () => {
    const { ctx, ws, tab, app } = setup();
    ws().newTab();
    executeCommand('pane.splitRight', ctx);
    expect(shownPanes(tab().root)).toHaveLength(2);
    const resize = vi.spyOn(ws(), 'resizeActive');
    executeCommand('pane.resizeUp', ctx);
    expect(resize).toHaveBeenCalledWith('up', 0.05);
    const close = vi.spyOn(ws(), 'requestClose');
    const pane = tab().activePane;
    executeCommand('pane.close', ctx);
    expect(close).toHaveBeenLastCalledWith('pane', pane, true);
    await app.getState().setSetting('terminal.confirmClose', false);
    const tabId = tab().id;
    executeCommand('tab.close', ctx);
    expect(close).toHaveBeenLastCalledWith('tab', tabId, false);
  });

  test('window events carry their details', () => {
    const { ctx, ws, tab } = setup();
    ws().newTab();
    const stop = [
      listen('quorvane:attach-pick'),
      listen('quorvane:block-nav'),
      listen('quorvane:fold-panel'),
      listen('quorvane:find'),
    ];
    for (const id of ['pane.attach', 'block.prev', 'block.next', 'fold.panel', 'fold.list']) {
      executeCommand(id, ctx);
    }
    executeCommand('find.open', ctx);
    stop.forEach((s) => s());
    expect(events).toEqual([
      `quorvane:attach-pick:{"paneId":"${tab().activePane}"}`,
      'quorvane:block-nav:{"dir":-1}',
      'quorvane:block-nav:{"dir":1}',
      'quorvane:fold-panel:{"smart":true}',
      'quorvane:fold-panel:{"all":true}',
      'quorvane:find:null',
    ]);
  });

  test('app store toggles: overlays from unset, viewer, sidebar, settings categories', async () => {
    const { ctx, app, viewer, help, sidebar: side } = setup();
    const s = () => ({ ...app.getState(), ...side.getState() });
    const v = () => viewer.getState();
    const overlays = () => s().settings.values['appearance.tileOverlays'];
    executeCommand('overlays.toggle', ctx);
    await vi.waitFor(() => expect(overlays()).toBe(false));
    executeCommand('overlays.toggle', ctx);
    await vi.waitFor(() => expect(overlays()).toBe(true));
    executeCommand('viewer.toggleMode', ctx);
    expect(v().viewerMode).toBe('raw');
    const wrap = v().viewerFormat.wrap;
    executeCommand('viewer.toggleWrap', ctx);
    expect(v().viewerFormat.wrap).toBe(!wrap);
    const sidebar = s().sidebarOpen;
    executeCommand('sidebar.toggle', ctx);
    expect(s().sidebarOpen).toBe(!sidebar);
    executeCommand('theme.choose', ctx);
    expect(s()).toMatchObject({ settingsOpen: true, settingsCategory: 'appearance' });
    executeCommand('keyboard.open', ctx);
    expect(s().settingsCategory).toBe('keyboard');
    executeCommand('help.open', ctx);
    expect(help.getState().helpAnchor).toBe('shell.welcome');
    executeCommand('theme.next', ctx);
    await vi.waitFor(() => expect(s().themeName).toBe('paper'));
  });
});

describe('dispatcher', () => {
  function withClock(dir: 'ltr' | 'rtl' = 'ltr', covered = false) {
    const env = setup(dir, {
      hasCommand: () => false,
      runCommand: async () => false,
      isCovered: () => covered,
    });
    let now = 1000;
    const dispatch = createDispatcher(env.ctx, () => now);
    return { ...env, dispatch, advance: (ms: number) => (now += ms) };
  }

  test('one press caught by menu and page within 150 ms runs once; 200 ms apart twice', () => {
    const { dispatch, advance, ws } = withClock();
    expect(dispatch('tab.new', 'menu')).toBe(true);
    advance(149);
    expect(dispatch('tab.new', 'key')).toBe(false);
    expect(ws().tabs).toHaveLength(1);
    // The pair was forgotten: a third arrival soon after runs again.
    advance(10);
    expect(dispatch('tab.new', 'menu')).toBe(true);
    advance(200);
    expect(dispatch('tab.new', 'key')).toBe(true);
    expect(ws().tabs).toHaveLength(3);
  });

  test('repeats from one source are never merged', () => {
    const { dispatch, advance, ws } = withClock();
    for (let i = 0; i < 3; i++) {
      dispatch('tab.new', 'key');
      advance(30);
    }
    expect(ws().tabs).toHaveLength(3);
  });

  test('with the palette open: its shortcut closes it, keys are swallowed, menu runs', () => {
    const { dispatch, advance, ws, palette } = withClock();
    palette.getState().setPaletteOpen(true);
    expect(dispatch('tab.new', 'key')).toBe(false);
    expect(ws().tabs).toHaveLength(0);
    advance(500);
    expect(dispatch('palette.open', 'key')).toBe(true);
    expect(palette.getState().paletteOpen).toBe(false);
    palette.getState().setPaletteOpen(true);
    advance(500);
    expect(dispatch('tab.new', 'menu')).toBe(true);
    expect(palette.getState().paletteOpen).toBe(false);
    expect(ws().tabs).toHaveLength(1);
  });

  test('one modal at a time: keys wait behind the settings sheet, nothing runs behind a question', () => {
    const { dispatch, advance, ws, app } = withClock();
    dispatch('tab.new', 'key');
    app.getState().setSettingsOpen(true);
    advance(500);
    expect(dispatch('pane.close', 'key')).toBe(false);
    expect(ws().tabs).toHaveLength(1);
    expect(app.getState().settingsOpen).toBe(true);
    // A pick in the menu puts the sheet away first.
    advance(500);
    expect(dispatch('tab.new', 'menu')).toBe(true);
    expect(app.getState().settingsOpen).toBe(false);
    ws().setPaneActivity(ws().tabs[0].activePane, { running: 'sleep 300' });
    ws().requestClose('tab', ws().tabs[0].id, true);
    expect(ws().closeRequest).not.toBeNull();
    for (const source of ['key', 'menu'] as const) {
      advance(500);
      expect(dispatch('settings.open', source)).toBe(false);
    }
    expect(app.getState().settingsOpen).toBe(false);
  });

  test('a covered window runs nothing', () => {
    const { dispatch, ws, advance } = withClock('ltr', true);
    expect(dispatch('tab.new', 'key')).toBe(false);
    advance(500);
    expect(dispatch('tab.new', 'menu')).toBe(false);
    expect(ws().tabs).toHaveLength(0);
  });
});
