import { act, fireEvent, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, test } from 'vitest';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { AppStoreProvider, createAppStore } from '../../../../src/features/app-store';
import { createHeldStore, HeldStoreProvider } from '../../../../src/features/dialogs';
import { CloseConfirm } from '../../../../src/features/dialogs/CloseConfirm';
import { HeldBlocksNotice } from '../../../../src/features/dialogs/HeldBlocksNotice';
import { QuitConfirm } from '../../../../src/features/dialogs/QuitConfirm';
import { I18nProvider } from '../../../../src/features/i18n';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { WorkspaceProvider } from '../../../../src/features/workspace/WorkspaceProvider';
import { memoryStorage } from '../../../../src/lib/storage';

afterEach(() => {
  document.body.innerHTML = '';
});

function mount() {
  const core = createPreviewCore({ storage: memoryStorage() });
  const reloads: number[] = [];
  const app = createAppStore({
    core,
    storage: memoryStorage(),
    reload: () => reloads.push(1),
    apply: () => {},
    applyName: () => {},
    watchSystem: () => () => {},
  });
  const workspace = createWorkspaceStore();
  const held = createHeldStore();
  const { container: host } = render(
    <AppStoreProvider store={app}>
      <HeldStoreProvider store={held}>
        <I18nProvider locale="en">
          <WorkspaceProvider store={workspace} terminals={null}>
            <CloseConfirm />
            <QuitConfirm />
            <HeldBlocksNotice />
          </WorkspaceProvider>
        </I18nProvider>
      </HeldStoreProvider>
    </AppStoreProvider>,
  );
  const busyTab = (commands: string[]) => {
    const ws = workspace.getState();
    ws.newTab();
    for (let i = 0; i < commands.length; i++) {
      const id = i === 0 ? workspace.getState().tabs.at(-1)!.activePane : ws.split('row')!;
      ws.setPaneStatus(id, 'running');
      ws.setPaneActivity(id, { running: commands[i] });
    }
  };
  const text = () => (host.textContent ?? '').replace(/[\u2068\u2069]/g, '');
  return { app, held, core, workspace, host, busyTab, text, reloads };
}

const key = (k: string) => fireEvent.keyDown(window, { key: k });

/** Waits for the lazily loaded dialog frame to render. */
const shown = (host: HTMLElement) =>
  waitFor(() => expect(host.querySelector('.close-confirm')).not.toBeNull(), { timeout: 5000 });
const answered = (app: ReturnType<typeof mount>['app']) =>
  waitFor(() => expect(app.getState().quitAsking).toBe(false));

describe('close confirmation', () => {
  test('seven busy panes list five and summarise the other two', async () => {
    const { workspace, busyTab, host, text } = mount();
    busyTab(['a1', 'a2', 'a3', 'a4', 'a5', 'a6', '']);
    act(() => workspace.getState().requestClose('tab', workspace.getState().tabs[0].id, true));
    await shown(host);
    expect(host.querySelectorAll('.close-confirm__list li')).toHaveLength(6);
    expect(text()).toContain('These 7 commands are still running and will be stopped:');
    expect(text()).toContain('…and 2 more');
    expect(document.activeElement?.textContent).toBe('Cancel');
    key('Escape');
    expect(host.querySelector('.close-confirm')).toBeNull();
    expect(workspace.getState().tabs).toHaveLength(1);
  });
});

describe('quit and restart confirmation', () => {
  test('"always" with nothing running asks with the idle text', async () => {
    const { text, host } = mount();
    fireEvent(window, new Event('quorvane://quit-requested'));
    await shown(host);
    expect(text()).toContain('Nothing is running right now.');
  });

  test('a restart request while the quit question is open is ignored; Escape in restart records the cancel', async () => {
    const { busyTab, text, app, core, host } = mount();
    busyTab(['make']);
    fireEvent(window, new Event('quorvane://quit-requested'));
    await shown(host);
    fireEvent(window, new Event('quorvane:restart-requested'));
    expect(text()).toContain('Quit Quorvane?');
    key('Escape');
    await answered(app);
    fireEvent(window, new Event('quorvane:restart-requested'));
    await shown(host);
    expect(text()).toContain('Restart Quorvane?');
    expect(text()).toContain('To keep them running, use Reload Quorvane instead.');
    fireEvent(window, new Event('quorvane://quit-requested'));
    expect(text()).toContain('Quit Quorvane?');
    key('Escape');
    await answered(app);
    fireEvent(window, new Event('quorvane:restart-requested'));
    await shown(host);
    key('Escape');
    await waitFor(async () =>
      expect((await core.recentAudit(1))[0].action).toBe('ui.restart.cancel'),
    );
  });

  test('commands waiting for disk space are named by a notice and by the quit question, even when "never" is set', async () => {
    const { held: heldStore, app, text, host } = mount();
    await app.getState().setSetting('app.confirmQuit', 'never');
    const held = (commands: number) =>
      act(
        () =>
          void window.dispatchEvent(
            new CustomEvent('quorvane://blocks-held', { detail: { commands } }),
          ),
      );
    held(3);
    expect(text()).toContain('3 commands wait for disk space');
    fireEvent(window, new Event('quorvane://quit-requested'));
    await shown(host);
    expect(text()).toContain('3 commands still wait for disk space to be recorded');
    expect(text()).not.toContain('Nothing is running right now.');
    key('Escape');
    await answered(app);
    held(0);
    expect(text()).toContain('The commands that waited for disk space are recorded.');
    expect(heldStore.getState().heldCommands).toBe(0);
  });

  test('"running" with nothing busy restarts without asking, after the preparation step', async () => {
    const { app, reloads, host } = mount();
    await app.getState().setSetting('app.confirmQuit', 'running');
    const order: string[] = [];
    app.getState().setPreparation(async () => void order.push('saved'));
    fireEvent(window, new Event('quorvane:restart-requested'));
    await waitFor(() => expect(reloads).toHaveLength(1));
    expect(host.querySelector('.close-confirm')).toBeNull();
    expect(order).toEqual(['saved']);
  });
});
