// The settings sheet mounted in jsdom against the preview core, with the small helpers its tests
// share: clicks, typing, key presses and texts without Fluent's isolation marks.
import { act, fireEvent } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, vi } from 'vitest';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import type { TerminalClient } from '../../../../src/bridge/terminal';
import { createAppStore, type AppStore } from '../../../../src/features/app-store';
import { SettingsSheet } from '../../../../src/features/settings';
import { createWorkspaceStore } from '../../../../src/features/workspace/store';
import { memoryStorage } from '../../../../src/lib/storage';
import { domainStores, renderInProviders } from '../../providersHarness';
// Each case renders the whole sheet several times; on a loaded machine that outlasts the default.
vi.setConfig({ testTimeout: 30_000 });

afterEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

export const plain = (text: string | null | undefined) =>
  (text ?? '').replace(/[\u2068\u2069]/g, '');

/** The sheet (closed) in its providers; `shells` answers the terminal client's shell list. */
export function mountSheet(shells: Promise<string[]> | null = null) {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const app = createAppStore({
    core: createPreviewCore({ storage: memoryStorage() }),
    storage: memoryStorage(),
  });
  const terminals = shells && {
    shells: () =>
      shells.then((paths) => ({
        defaultShell: paths[0] ?? '',
        shells: paths.map((path) => ({ id: path, path })),
      })),
  };
  const stores = domainStores(app, terminals as TerminalClient | null);
  const host = renderInProviders(
    app,
    createWorkspaceStore(),
    terminals as TerminalClient | null,
    <SettingsSheet />,
    stores,
  );
  return { app, host, stores };
}

export async function openOn(app: AppStore, page?: string) {
  await act(async () => app.getState().setSettingsOpen(true, page));
}

export async function click(el: Element | null | undefined) {
  if (!el) throw new Error('nothing to click');
  await userEvent.click(el);
}

export function button(scope: ParentNode, text: string): HTMLButtonElement | undefined {
  return [...scope.querySelectorAll('button')].find((b) => plain(b.textContent) === text);
}

/** Replaces a field's text in one step, as a paste over all of it does. */
export async function typeInto(input: HTMLInputElement | HTMLTextAreaElement, text: string) {
  await userEvent.clear(input);
  if (text) await userEvent.paste(text);
}

/** A key press as the browser delivers it to the focused element. */
export async function press(init: KeyboardEventInit) {
  const target = document.activeElement ?? document.body;
  await act(async () => void fireEvent.keyDown(target, init));
}
