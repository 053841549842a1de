import { runScopeHandlers } from '@codemirror/view';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import type { CompletionEngine, CompletionResult } from '../../../../../src/features/completion';
import {
  ComposerEditor,
  type ComposerEditorProps,
} from '../../../../../src/features/terminal/composer/ComposerEditor';

// The editor is driven as the page drives it: keys through its keymap, props through `update`.

// jsdom lays nothing out; the editor measures its text on a later frame.
beforeAll(() => {
  Range.prototype.getClientRects ??= () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect ??= () => new DOMRect();
});

const made: ComposerEditor[] = [];
afterEach(() => {
  for (const e of made.splice(0)) e.dispose();
  document.body.replaceChildren();
});

function props(over: Partial<ComposerEditorProps> = {}): ComposerEditorProps {
  return {
    active: true,
    historyCommands: [],
    suggestions: false,
    tabAcceptsSuggestion: false,
    pasteGuard: true,
    t: (id) => id,
    engine: () => ({ complete: () => Promise.resolve({ from: 0, suggestions: [] }) }),
    send: vi.fn(),
    bracketed: () => false,
    onSent: vi.fn(),
    onTogglePassthrough: vi.fn(),
    onHistory: vi.fn(),
    record: vi.fn(),
    ...over,
  };
}

function editor(over: Partial<ComposerEditorProps> = {}) {
  const parent = document.createElement('div');
  document.body.append(parent);
  const first = props(over);
  const e = new ComposerEditor(parent, first);
  made.push(e);
  return { e, parent, first };
}

const text = (e: ComposerEditor) => e.view.state.doc.toString();

function press(e: ComposerEditor, key: string, mods: KeyboardEventInit = {}): boolean {
  return runScopeHandlers(e.view, new KeyboardEvent('keydown', { key, ...mods }), 'editor');
}

function engineOf(result: CompletionResult): CompletionEngine {
  return { complete: () => Promise.resolve(result) };
}

describe('the composer editor reads the props given last', () => {
  test('Enter runs the text through the send and the running state of the latest props', () => {
    const { e, first } = editor({ active: false });
    e.type('ls -la');
    expect(press(e, 'Enter')).toBe(true);
    expect(first.send).not.toHaveBeenCalled();

    const next = props({ active: true });
    e.update(next);
    press(e, 'Enter');
    expect(first.send).not.toHaveBeenCalled();
    expect(next.send).toHaveBeenCalledWith('ls -la\r');
    expect(next.onSent).toHaveBeenCalledWith('ls -la');
    expect(text(e)).toBe('');
  });

  test('editability and the placeholder follow the active prop', () => {
    const { e, parent } = editor({ active: true });
    const content = () => parent.querySelector('.cm-content')!;
    expect(content().getAttribute('contenteditable')).toBe('true');
    expect(parent.querySelector('.cm-placeholder')?.textContent).toBe('composer-placeholder');
    e.update(props({ active: false }));
    expect(content().getAttribute('contenteditable')).toBe('false');
    expect(parent.querySelector('.cm-placeholder')?.textContent).toBe('composer-running');
    expect(content().getAttribute('aria-label')).toBe('composer-label');
  });

  test('history recall uses the commands of the latest props', () => {
    const { e } = editor({ historyCommands: ['old'] });
    e.update(props({ historyCommands: ['git status', 'make'] }));
    press(e, 'ArrowUp');
    expect(text(e)).toBe('git status');
    press(e, 'ArrowUp');
    expect(text(e)).toBe('make');
    press(e, 'ArrowDown');
    expect(text(e)).toBe('git status');
  });

  test('the suggestion is accepted with the end key once suggestions are on', () => {
    const { e } = editor({ historyCommands: ['git status'] });
    e.type('git s');
    press(e, 'End');
    expect(text(e)).toBe('git s');
    e.update(props({ historyCommands: ['git status'], suggestions: true }));
    press(e, 'End');
    expect(text(e)).toBe('git status');
  });
});

describe('the composer editor holds pastes and attachments', () => {
  test('a risky paste waits for a choice; cancel drops it, paste inserts it', () => {
    const { e, first } = editor();
    const seen = vi.fn();
    e.subscribe(seen);
    e.paste('rm -rf /');
    expect(e.state.guard?.text).toBe('rm -rf /');
    expect(text(e)).toBe('');
    expect(seen).toHaveBeenCalled();

    press(e, 'Enter');
    expect(first.send).not.toHaveBeenCalled();

    expect(press(e, 'Escape')).toBe(true);
    expect(e.state.guard).toBeNull();
    expect(first.record).toHaveBeenCalledWith(
      expect.objectContaining({ action: 'ui.composer.paste.guard', outcome: 'denied' }),
    );

    e.paste('rm -rf /');
    e.decide('paste');
    expect(text(e)).toBe('rm -rf /');
  });

  test('without the guard a risky paste goes straight in', () => {
    const { e } = editor({ pasteGuard: false });
    e.paste('rm -rf /');
    expect(e.state.guard).toBeNull();
    expect(text(e)).toBe('rm -rf /');
  });

  test('a wrapped command is joined, and its lines can be kept again', () => {
    const { e } = editor();
    const pasted = 'docker run --rm \\\n  -v /a:/b \\\n  image';
    e.paste(pasted);
    const joined = text(e);
    expect(joined).not.toContain('\n');
    expect(e.state.note?.lines).toBe(3);
    e.keepLines();
    expect(text(e)).toBe(pasted);
    expect(e.state.note).toBeNull();
  });

  test('typing after a joined paste lets its note go', () => {
    const { e } = editor();
    e.paste('docker run --rm \\\n  -v /a:/b \\\n  image');
    expect(e.state.note).not.toBeNull();
    e.type(' x');
    expect(e.state.note).toBeNull();
  });

  test('attachments are kept once each and run with the text', () => {
    const { e, first } = editor();
    e.attach(['/tmp/a b.png', '/tmp/c.txt']);
    e.attach(['/tmp/c.txt']);
    expect(e.state.attached).toEqual(['/tmp/a b.png', '/tmp/c.txt']);
    e.detach('/tmp/c.txt');
    e.type('look at');
    e.submit();
    expect(first.send).toHaveBeenCalledWith('look at /tmp/a\\ b.png\r');
    expect(e.state.attached).toEqual([]);
  });
});

describe('the composer editor keys', () => {
  test('Ctrl+C clears the text, and reaches the shell only when there is none', () => {
    const { e, first } = editor();
    e.type('half a command');
    press(e, 'c', { ctrlKey: true });
    expect(text(e)).toBe('');
    expect(first.send).not.toHaveBeenCalled();
    press(e, 'c', { ctrlKey: true });
    expect(first.send).toHaveBeenCalledWith('\x03');
    expect(e.interrupt()).toBe(false);
  });

  test('Ctrl+R opens the history with the text as its query', () => {
    const { e, first } = editor();
    e.type('git');
    expect(press(e, 'r', { ctrlKey: true })).toBe(true);
    expect(first.onHistory).toHaveBeenCalledWith('git');
  });

  test('a restored line comes back selected, but never over typed text', () => {
    const { e } = editor();
    e.restore('ech "x');
    expect(text(e)).toBe('ech "x');
    const sel = e.view.state.selection.main;
    expect([sel.from, sel.to]).toEqual([0, 6]);
    e.restore('other');
    expect(text(e)).toBe('ech "x');
  });

  test.each([
    ['one answer is applied', [{ label: 'status', insert: 'status ' }], 'git status ', null],
    ['no answer hands the line to the shell', [], '', 'git st\t'],
  ])('Tab: %s', async (_name, found, after, sent) => {
    const suggestions = found.map((s) => ({ ...s, kind: 'subcommand' as const, score: 1 }));
    const { e, first } = editor({ engine: () => engineOf({ from: 4, suggestions }) });
    e.type('git st');
    expect(press(e, 'Tab')).toBe(true);
    await vi.waitFor(() => expect(text(e)).toBe(after));
    if (sent === null) expect(first.send).not.toHaveBeenCalled();
    else expect(first.send).toHaveBeenCalledWith(sent);
  });
});

test('dispose lets the editor go with its element handle and its listeners', () => {
  const { e, parent } = editor();
  const seen = vi.fn();
  e.subscribe(seen);
  expect(parent.quorvaneComposer).toBe(e.view);
  e.dispose();
  expect(parent.quorvaneComposer).toBeUndefined();
  expect(parent.querySelector('.cm-editor')).toBeNull();
  e.attach(['/x']);
  expect(seen).not.toHaveBeenCalled();
});
