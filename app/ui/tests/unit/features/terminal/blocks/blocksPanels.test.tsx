import { act, fireEvent, render as renderTree, type RenderResult } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import type { HistoryEntry, SessionInfo } from '../../../../../src/bridge/types';
import {
  BlocksBanner,
  marksGraceMs,
} from '../../../../../src/features/terminal/blocks/BlocksBanner';
import {
  matchHistory,
  mergeHistory,
  type HistoryItem,
} from '../../../../../src/features/terminal/blocks/history';
import { HistoryPanel } from '../../../../../src/features/terminal/blocks/HistoryPanel';
import { I18nProvider } from '../../../../../src/features/i18n';
import { BlockMirror } from '../../../../../src/features/terminal/blockMirror';

let rendered: RenderResult | null = null;
let host: HTMLElement;
afterEach(() => {
  rendered = null;
  document.body.innerHTML = '';
  vi.useRealTimers();
});

/** Renders into the test's one tree: a later call is a parent's new props. */
function render(node: React.ReactNode) {
  const tree = <I18nProvider locale="en">{node}</I18nProvider>;
  if (rendered) rendered.rerender(tree);
  else {
    rendered = renderTree(tree);
    host = rendered.container;
  }
}

const session = (id: string, shellIntegration: boolean): SessionInfo => ({
  id,
  shell: '/bin/bash',
  shellId: 'bash',
  cwd: '/',
  pid: 1,
  shellIntegration,
});

describe('blocks-unavailable banner', () => {
  const mirror = () =>
    new BlockMirror({ marker: () => null, markerAt: () => null, cursorColumn: () => 0 });
  const shown = () => host.querySelector('.blocks-banner') !== null;

  test('shows at once without shell integration; dismissing hides it for that session', () => {
    const m = mirror();
    const help = vi.fn();
    const view = (s: SessionInfo | null) => (
      <BlocksBanner mirror={m} session={s} onLearnMore={help} />
    );
    render(view(null));
    expect(shown()).toBe(false);
    render(view(session('a', false)));
    expect(shown()).toBe(true);
    fireEvent.click(host.querySelector('.blocks-banner .btn')!);
    expect(help).toHaveBeenCalledWith('banner.blocks-unavailable');
    fireEvent.click(host.querySelector('.blocks-banner .btn--ghost')!);
    expect(shown()).toBe(false);
    render(view(session('b', false)));
    expect(shown()).toBe(true);
  });

  test('an integrated shell gets five seconds to send a mark, and its first mark hides it', () => {
    vi.useFakeTimers();
    const quiet = mirror();
    render(<BlocksBanner mirror={quiet} session={session('a', true)} onLearnMore={() => {}} />);
    act(() => vi.advanceTimersByTime(marksGraceMs - 1));
    expect(shown()).toBe(false);
    act(() => vi.advanceTimersByTime(1));
    expect(shown()).toBe(true);
    act(() => quiet.apply({ kind: 'promptStart' }));
    expect(shown()).toBe(false);

    const talking = mirror();
    render(<BlocksBanner mirror={talking} session={session('b', true)} onLearnMore={() => {}} />);
    act(() => talking.apply({ kind: 'promptStart' }));
    act(() => vi.advanceTimersByTime(marksGraceMs * 2));
    expect(shown()).toBe(false);
  });
});

describe('history list', () => {
  test('recent items come first, shell commands after, each command once', () => {
    const recent: HistoryEntry[] = [
      { command: 'make', lastUsedAt: '', uses: 3, here: true },
      { command: 'ls', lastUsedAt: '', uses: 1, here: false },
    ];
    expect(mergeHistory(recent, ['ls', 'git log', 'make', 'git log'])).toEqual([
      { command: 'make', here: true },
      { command: 'ls' },
      { command: 'git log', fromShell: true },
    ]);
    const many = Array.from({ length: 3000 }, (_, i) => `cmd ${i}`);
    expect(mergeHistory([], many)).toHaveLength(2200);
  });

  const items: HistoryItem[] = ['echo git; st', 'git status', 'ls', 'git stash', 'sgit st'].map(
    (command) => ({ command }),
  );
  test.each<[string, [string, number][]]>([
    [
      'git st',
      [
        ['git status', 2],
        ['git stash', 2],
        ['sgit st', 1],
        ['echo git; st', 0],
      ],
    ],
    [
      'GIT',
      [
        ['git status', 2],
        ['git stash', 2],
        ['echo git; st', 1],
        ['sgit st', 1],
      ],
    ],
    ['', items.map((i) => [i.command, 2])],
    ['nothing', []],
  ])('query %j', (query, want) => {
    expect(matchHistory(items, query).map((m) => [m.item.command, m.tier])).toEqual(want);
  });

  test('marks merge overlapping and touching occurrences', () => {
    const [m] = matchHistory([{ command: 'abab cab' }], 'ab ba b');
    expect(m.marks).toEqual([
      [0, 4],
      [6, 8],
    ]);
  });
});

describe('history panel', () => {
  const items: HistoryItem[] = [
    { command: 'git status', here: true },
    { command: 'git stash' },
    { command: 'npm test', fromShell: true },
  ];
  const key = (init: KeyboardEventInit) =>
    fireEvent.keyDown(host.querySelector('.history__search')!, init);
  const highlighted = () =>
    host.querySelector('.history__row[aria-selected="true"] code')?.textContent;

  test('keys move with wrap-around, pick, run and close', () => {
    const onPick = vi.fn();
    const onClose = vi.fn();
    render(
      <HistoryPanel items={items} initialQuery="" onPick={onPick} onClose={onClose} mac={false} />,
    );
    expect(document.activeElement?.className).toContain('history__search');
    expect(highlighted()).toBe('git status');
    key({ key: 'ArrowUp' });
    expect(highlighted()).toBe('npm test');
    key({ key: 'r', ctrlKey: true });
    expect(highlighted()).toBe('git status');
    key({ key: 'n', ctrlKey: true });
    key({ key: 'Enter', ctrlKey: true });
    expect(onPick).toHaveBeenLastCalledWith(items[1], true);
    key({ key: 'Tab' });
    expect(onPick).toHaveBeenLastCalledWith(items[1], false);
    key({ key: 'Enter', metaKey: true });
    expect(onPick).toHaveBeenLastCalledWith(items[1], false);
    expect(host.querySelector('.history__hint')!.textContent).toContain('Ctrl+Enter');
    key({ key: 'Escape' });
    expect(onClose).toHaveBeenCalledWith(true);
  });

  test('typing filters and resets the highlight; Cmd runs on macOS', () => {
    const onPick = vi.fn();
    render(
      <HistoryPanel items={items} initialQuery="git" onPick={onPick} onClose={() => {}} mac />,
    );
    key({ key: 'ArrowDown' });
    expect(highlighted()).toBe('git stash');
    const field = host.querySelector<HTMLInputElement>('.history__search')!;
    fireEvent.input(field, { target: { value: 'git sta' } });
    expect(highlighted()).toBe('git status');
    expect(host.querySelectorAll('.history__row')).toHaveLength(2);
    key({ key: 'Enter', metaKey: true });
    expect(onPick).toHaveBeenLastCalledWith(items[0], true);
    expect(host.querySelector('.history__hint')!.textContent).toContain('⌘↩');
  });
});
