import { afterEach, describe, expect, test, vi } from 'vitest';
import { uiEvents } from '../../../../../src/lib/events';
import { startFileDrop } from '../../../../../src/features/terminal/composer/fileDrop';
import { createWorkspaceStore } from '../../../../../src/features/workspace/store';
import { createViewerStore } from '../../../../../src/features/viewer';
import { memoryStorage } from '../../../../../src/lib/storage';

// The shell's drag events arrive as window events in this test, the way the preview raises them.
function raise(name: string, detail: unknown) {
  window.dispatchEvent(new CustomEvent(name, { detail }));
}

function setup() {
  const viewer = createViewerStore({ documents: null, record: () => {}, storage: memoryStorage() });
  const workspace = createWorkspaceStore();
  workspace.getState().newTab({});
  workspace.getState().split('row');
  const [left, right] = Object.keys(workspace.getState().panes);
  document.body.innerHTML = `
    <section class="pane" data-pane-id="${left}"><div class="term"></div></section>
    <section class="pane" data-pane-id="${right}"></section>
    <aside class="viewer"><p>doc</p></aside>`;
  const at: Record<string, Element> = {
    '10,10': document.querySelector(`[data-pane-id="${left}"] .term`)!,
    '50,10': document.querySelector('.viewer p')!,
  };
  document.elementFromPoint = (x: number, y: number) => at[`${x},${y}`] ?? null;
  const attached: unknown[] = [];
  const onAttach = (e: Event) => attached.push((e as CustomEvent).detail);
  window.addEventListener(uiEvents.attach, onAttach);
  const open = vi.spyOn(viewer.getState(), 'openDocument').mockImplementation(() => {});
  const stop = startFileDrop(viewer, workspace);
  return {
    workspace,
    left,
    right,
    attached,
    open,
    stop: () => {
      stop();
      window.removeEventListener(uiEvents.attach, onAttach);
    },
  };
}

describe('files dropped on the window', () => {
  let stop = () => {};
  afterEach(() => stop());

  test('a drop on a pane focuses it and attaches the paths; the mark follows the pointer', () => {
    const s = setup();
    stop = s.stop;
    raise('quorvane://drag-over', { position: { x: 10, y: 10 } });
    expect(
      document.querySelector(`[data-pane-id="${s.left}"]`)!.hasAttribute('data-drop-target'),
    ).toBe(true);
    raise('quorvane://drag-drop', { paths: ['/tmp/a b.txt', 7, ''], position: { x: 10, y: 10 } });
    expect(document.querySelector('[data-drop-target]')).toBeNull();
    expect(s.attached).toEqual([{ paneId: s.left, paths: ['/tmp/a b.txt'], via: 'drop' }]);
    const ws = s.workspace.getState();
    expect(ws.tabs.find((t) => t.id === ws.activeTab)!.activePane).toBe(s.left);
  });

  test('a drop on the viewer opens every path there and attaches nothing', () => {
    const s = setup();
    stop = s.stop;
    raise('quorvane://drag-drop', { paths: ['/a.md', '/b.md'], position: { x: 50, y: 10 } });
    expect(s.open.mock.calls.map((c) => c[0])).toEqual(['/a.md', '/b.md']);
    expect(s.attached).toEqual([]);
  });

  test('a drop outside any pane goes to the active pane; an empty drop and a leave do nothing', () => {
    const s = setup();
    stop = s.stop;
    raise('quorvane://drag-enter', { paths: [], position: { x: 10, y: 10 } });
    raise('quorvane://drag-leave', null);
    expect(document.querySelector('[data-drop-target]')).toBeNull();
    raise('quorvane://drag-drop', { paths: [], position: { x: 10, y: 10 } });
    raise('quorvane://drag-drop', { paths: ['/x'], position: { x: 999, y: 1 } });
    const ws = s.workspace.getState();
    const active = ws.tabs.find((t) => t.id === ws.activeTab)!.activePane;
    expect(s.attached).toEqual([{ paneId: active, paths: ['/x'], via: 'drop' }]);
  });
});
