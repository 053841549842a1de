import { act, cleanup, fireEvent, render, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, test, vi } from 'vitest';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import { createPreviewShell } from '../../../../src/bridge/previewShell';
import type { TerminalClient } from '../../../../src/bridge/terminal';
import type { Doc } from '../../../../src/bridge/types';
import { I18nProvider } from '../../../../src/features/i18n';
import { createViewerStore, ViewerStoreProvider } from '../../../../src/features/viewer';
import { Viewer } from '../../../../src/features/viewer/Viewer';
import { statIntervalMs } from '../../../../src/features/viewer/ViewerPanel';
import { memoryStorage } from '../../../../src/lib/storage';
import { watchAnswers } from '../../answers';

let urls = 0;
beforeEach(() => {
  URL.createObjectURL = vi.fn(() => `blob:test-${++urls}`);
  URL.revokeObjectURL = vi.fn();
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = '';
});

const markdown = (text: string, modifiedMs = 1): Doc => ({
  path: '/docs/guide.md',
  name: 'guide.md',
  kind: 'markdown',
  text,
  extension: 'md',
  stat: { size: text.length, modifiedMs },
});

/** The viewer over a preview shell whose document calls the test replaces. */
function mount(files: Partial<TerminalClient>) {
  const { watch, answered } = watchAnswers();
  const api = watch({ ...createPreviewShell({ banner: '' }), ...files } as TerminalClient);
  const core = createPreviewCore({ storage: memoryStorage(), download: () => {} });
  const viewer = createViewerStore({
    documents: api,
    record: (request) => core.recordUi(request),
    storage: memoryStorage(),
  });
  const { container: host } = render(
    <I18nProvider locale="en">
      <ViewerStoreProvider store={viewer}>
        <Viewer />
      </ViewerStoreProvider>
    </I18nProvider>,
  );
  return { viewer, host, core, answered };
}

const plain = (text: string | null | undefined) => (text ?? '').replace(/[\u2068\u2069]/g, '');

describe('Viewer', () => {
  // The panel loads the first time a document is shown: load it once, so that each test sees the
  // panel render as soon as its document is open.
  beforeAll(async () => {
    const { viewer, host } = mount({ docRead: async () => markdown('# warm') });
    act(() => viewer.getState().openDocument('/warm.md', 'command'));
    await waitFor(() => expect(host.querySelector('.viewer')).not.toBeNull());
    cleanup();
  });

  test('Markdown: numbered headings, anchors, images and links follow their rules', async () => {
    const docImage = vi.fn(async (path: string) => {
      if (path === '/docs/img/ok.png') return new Uint8Array([1, 2]);
      throw { code: 'not-found', message: 'no such file' };
    });
    const text = [
      '# Intro',
      '## Intro',
      '![remote](https://example.com/a.png) ![](img/ok.png) ![lost](../missing.png)',
      '[next](#intro-1) [sibling](./other.md) [web](https://example.com/x)',
    ].join('\n\n');
    const { viewer, host, core, answered } = mount({
      docRead: async () => markdown(text),
      docImage,
    });
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    act(() => viewer.getState().openDocument('/docs/guide.md', 'command'));
    await answered();
    await answered();

    const body = host.querySelector('.viewer__markdown')!;
    expect([...body.querySelectorAll('h1, h2')].map((h) => h.id)).toEqual(['intro', 'intro-1']);
    expect([...body.querySelectorAll('.viewer__image-note')].map((n) => n.textContent)).toEqual([
      'remote',
      'lost',
    ]);
    expect(docImage.mock.calls.map(([p]) => p)).toEqual(['/docs/img/ok.png', '/missing.png']);
    expect(body.querySelector('img')!.getAttribute('src')).toMatch(/^blob:test-/);

    const link = (name: string) =>
      [...body.querySelectorAll('a')].find((a) => a.textContent === name)!;
    fireEvent.click(link('next'));
    expect(Element.prototype.scrollIntoView).toHaveBeenCalledTimes(1);
    fireEvent.click(link('web'));
    await answered();
    expect(open).toHaveBeenCalledWith('https://example.com/x', '_blank', 'noopener,noreferrer');
    fireEvent.click(link('sibling'));
    expect(viewer.getState().viewerTabs).toEqual(['/docs/guide.md', '/docs/other.md']);
    const actions = (await core.recentAudit(10)).map((e) => [e.action, e.details.via]);
    expect(actions).toContainEqual(['ui.viewer.open', 'link']);
    expect(actions).toContainEqual(['ui.link.open', undefined]);
  });

  test('a changed file is read again with reload; a failed read keeps the shown document', async () => {
    vi.useFakeTimers();
    let version = 1;
    let fail = false;
    const docRead = vi.fn(async () => {
      if (fail) throw { code: 'io', message: 'gone away' };
      return markdown(`# Version ${version}`, version);
    });
    const docStat = vi.fn(async () => {
      if (fail) throw { code: 'not-found', message: 'gone' };
      return { size: 1, modifiedMs: version };
    });
    const { viewer, host, answered } = mount({ docRead, docStat });
    act(() => viewer.getState().openDocument('/docs/guide.md', 'command'));
    await answered();
    expect(host.querySelector('h1')!.textContent).toBe('Version 1');

    await act(async () => vi.advanceTimersByTime(statIntervalMs));
    expect(docRead).toHaveBeenCalledTimes(1);
    version = 2;
    await act(async () => vi.advanceTimersByTime(statIntervalMs));
    await answered();
    expect(docRead).toHaveBeenLastCalledWith('/docs/guide.md', true);
    expect(host.querySelector('h1')!.textContent).toBe('Version 2');

    fail = true;
    await act(async () => vi.advanceTimersByTime(statIntervalMs));
    await act(async () => vi.advanceTimersByTime(statIntervalMs));
    await answered();
    expect(docRead).toHaveBeenCalledTimes(3);
    expect(host.querySelector('h1')!.textContent).toBe('Version 2');
  });

  test('a document that cannot be read shows the error; the empty state offers the picker', async () => {
    const { viewer, host, answered } = mount({
      docRead: async () => Promise.reject({ code: 'invalid-input', message: 'outside home' }),
    });
    act(() => viewer.getState().setViewerOpen(true));
    expect(host.querySelector('.viewer__empty button')).not.toBeNull();
    act(() => viewer.getState().openDocument('/etc/shadow', 'command'));
    await answered();
    expect(plain(host.querySelector('[role="alert"]')?.textContent)).toBe(
      'The document could not be read: outside home',
    );
  });
});
