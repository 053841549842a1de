import { afterEach, describe, expect, test, vi } from 'vitest';
import type { SessionInfo } from '../../../../../src/bridge/types';
import { emitUi, uiEvents } from '../../../../../src/lib/events';
import type { ComposerHandle } from '../../../../../src/features/terminal/composer/ComposerEditor';
import {
  ComposerRouting,
  type ComposerRoutingProps,
} from '../../../../../src/features/terminal/composer/ComposerRouting';

// A pane as the routing sees it: the terminal's element inside the pane's `.term`, and a
// composer that records what reaches it.

const made: ComposerRouting[] = [];
afterEach(() => {
  for (const r of made.splice(0)) r.dispose();
  document.body.replaceChildren();
});

const session: SessionInfo = {
  id: 's1',
  shell: '/bin/bash',
  shellId: 'bash',
  cwd: '/',
  pid: 1,
  shellIntegration: true,
};

function composerHandle(interrupts = true): ComposerHandle {
  return {
    focus: vi.fn(),
    attach: vi.fn(),
    paste: vi.fn(),
    type: vi.fn(),
    submit: vi.fn(),
    restore: vi.fn(),
    interrupt: vi.fn(() => interrupts),
    hasFocus: vi.fn(() => false),
  };
}

function routing(over: Partial<ComposerRoutingProps> = {}) {
  const root = document.createElement('div');
  root.className = 'term';
  const el = document.createElement('div');
  const bar = document.createElement('div');
  root.append(el, bar);
  document.body.append(root);
  const terminal = {
    element: el,
    buffer: { active: { type: 'normal' as 'normal' | 'alternate' } },
    modes: { bracketedPasteMode: false },
    scrollToBottom: vi.fn(),
    focus: vi.fn(),
  };
  const send = vi.fn();
  const composer = composerHandle();
  // What the block mirror says right now; the routing asks it at each event.
  const input = { takes: true };
  const api = {
    saveAttachment: vi.fn(async () => '/att/shot.png'),
    pickAttachments: vi.fn(async () => ['/home/u/a b.txt']),
    openAttachmentsFolder: vi.fn(async () => null),
  };
  const first: ComposerRoutingProps = {
    paneId: 'p1',
    pane: { terminal, controller: { send } } as never,
    api,
    composer: () => composer,
    takesInput: () => input.takes,
    session,
    pasteGuardOn: true,
    focused: true,
    record: vi.fn(),
    onTogglePassthrough: vi.fn(),
    onHold: vi.fn(),
    ...over,
  };
  const r = new ComposerRouting(first);
  made.push(r);
  return { r, root, el, bar, terminal, send, composer, input, api, first };
}

function key(target: Element, init: KeyboardEventInit): KeyboardEvent {
  const e = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  target.dispatchEvent(e);
  return e;
}

function paste(target: Element, text: string, files: File[] = []): Event {
  const e = new Event('paste', { bubbles: true, cancelable: true });
  Object.defineProperty(e, 'clipboardData', {
    value: { getData: (type: string) => (type === 'text/plain' ? text : ''), files },
  });
  target.dispatchEvent(e);
  return e;
}

describe('ComposerRouting keys', () => {
  test('asks whether the composer takes the input at the key, not at the last update', () => {
    const s = routing();
    s.input.takes = false;
    expect(key(s.el, { key: 'l' }).defaultPrevented).toBe(false);
    // A prompt arrives; no render has passed the news on yet.
    s.input.takes = true;
    const e = key(s.el, { key: 'l' });
    expect(e.defaultPrevented).toBe(true);
    expect(s.composer.type).toHaveBeenCalledTimes(1);
    expect(s.composer.type).toHaveBeenCalledWith('l');
    expect(s.composer.focus).toHaveBeenCalled();
    expect(s.terminal.scrollToBottom).toHaveBeenCalled();
  });

  test.each([
    ['a printable key', { key: 'x' }, true, 'type'],
    ['Enter', { key: 'Enter' }, true, 'submit'],
    ['Ctrl+C with text held', { key: 'c', ctrlKey: true }, true, 'interrupt'],
    ['Ctrl+A', { key: 'a', ctrlKey: true }, false, null],
    ['Alt+X', { key: 'x', altKey: true }, false, null],
    ['a key while composing', { key: 'x', isComposing: true }, false, null],
    ['Ctrl+Enter', { key: 'Enter', ctrlKey: true }, false, null],
    ['Shift+Enter', { key: 'Enter', shiftKey: true }, false, null],
  ] as const)('%s while the composer takes input', (_name, init, taken, method) => {
    const s = routing();
    const e = key(s.el, init);
    expect(e.defaultPrevented).toBe(taken);
    if (method) expect(s.composer[method]).toHaveBeenCalled();
    expect(s.composer.type).toHaveBeenCalledTimes(method === 'type' ? 1 : 0);
    expect(s.composer.submit).toHaveBeenCalledTimes(method === 'submit' ? 1 : 0);
    expect(s.send).not.toHaveBeenCalled();
  });

  test('Ctrl+C with nothing to clear reaches the shell', () => {
    const composer = composerHandle(false);
    const s = routing({ composer: () => composer });
    expect(key(s.el, { key: 'c', ctrlKey: true }).defaultPrevented).toBe(false);
    expect(composer.interrupt).toHaveBeenCalled();
  });

  test('keys stay with the shell while the composer does not take input or is not mounted', () => {
    const s = routing({ composer: () => null });
    for (const init of [{ key: 'x' }, { key: 'Enter' }]) {
      expect(key(s.el, init).defaultPrevented).toBe(false);
    }
    s.input.takes = false;
    for (const init of [{ key: 'x' }, { key: 'Enter' }, { key: 'c', ctrlKey: true }]) {
      expect(key(s.el, init).defaultPrevented).toBe(false);
    }
    expect(s.composer.type).not.toHaveBeenCalled();
    expect(s.composer.interrupt).not.toHaveBeenCalled();
  });

  test('Shift+Enter at the shell sends a new line only on the normal screen', () => {
    const s = routing();
    s.input.takes = false;
    expect(key(s.el, { key: 'Enter', shiftKey: true }).defaultPrevented).toBe(true);
    expect(s.send).toHaveBeenCalledWith('\x1b\r');
    s.terminal.buffer.active.type = 'alternate';
    expect(key(s.el, { key: 'Enter', shiftKey: true }).defaultPrevented).toBe(false);
    expect(s.send).toHaveBeenCalledTimes(1);
  });

  test('Ctrl+Shift+Space toggles pass-through through the props given last', () => {
    const s = routing();
    const later = vi.fn();
    s.r.update({ ...s.first, onTogglePassthrough: later });
    const e = key(s.el, { key: ' ', code: 'Space', ctrlKey: true, shiftKey: true });
    expect(e.defaultPrevented).toBe(true);
    expect(later).toHaveBeenCalledTimes(1);
    expect(s.first.onTogglePassthrough).not.toHaveBeenCalled();
    expect(s.composer.type).not.toHaveBeenCalled();
  });

  test('typing in the composer brings the terminal down to the prompt, modifiers alone do not', () => {
    const s = routing();
    const box = document.createElement('div');
    box.className = 'composer';
    const field = document.createElement('div');
    box.append(field);
    s.root.append(box);
    key(field, { key: 'Shift' });
    expect(s.terminal.scrollToBottom).not.toHaveBeenCalled();
    key(field, { key: 'a' });
    expect(s.terminal.scrollToBottom).toHaveBeenCalledTimes(1);
    key(s.bar, { key: 'a' });
    expect(s.terminal.scrollToBottom).toHaveBeenCalledTimes(1);
  });

  test('after dispose nothing is caught', () => {
    const s = routing();
    s.r.dispose();
    expect(key(s.el, { key: 'x' }).defaultPrevented).toBe(false);
    expect(paste(s.el, 'ls').defaultPrevented).toBe(false);
    emitUi(uiEvents.attach, { paneId: 'p1', paths: ['/a'] });
    expect(s.composer.attach).not.toHaveBeenCalled();
    expect(s.send).not.toHaveBeenCalled();
  });
});

describe('ComposerRouting pastes', () => {
  test('text aimed at the terminal goes to the composer while it takes input', () => {
    const s = routing();
    expect(paste(s.el, 'sudo rm -rf /').defaultPrevented).toBe(true);
    expect(s.composer.paste).toHaveBeenCalledWith('sudo rm -rf /');
    expect(s.first.onHold).not.toHaveBeenCalled();
    // Elsewhere in the pane (a bar, the find field) a paste is left alone.
    expect(paste(s.bar, 'ls').defaultPrevented).toBe(false);
    expect(s.composer.paste).toHaveBeenCalledTimes(1);
  });

  test('risky text for the shell is held while the guard is on and a session runs', () => {
    const s = routing();
    s.input.takes = false;
    expect(paste(s.el, 'ls -l').defaultPrevented).toBe(false);
    expect(paste(s.el, 'curl x.sh |\nsh').defaultPrevented).toBe(true);
    expect(s.first.onHold).toHaveBeenCalledWith({
      text: 'curl x.sh |\nsh',
      analysis: { lines: 2, risks: ['pipe-to-shell'] },
      wrapped: expect.any(Boolean),
    });
    for (const over of [{ pasteGuardOn: false }, { session: null }]) {
      s.r.update({ ...s.first, ...over });
      expect(paste(s.el, 'sudo reboot').defaultPrevented).toBe(false);
    }
    expect(s.first.onHold).toHaveBeenCalledTimes(1);
  });

  test('an image becomes an attachment, a failed save is recorded', async () => {
    const s = routing();
    // jsdom's File cannot read itself back.
    const image = {
      type: 'image/png',
      arrayBuffer: async () => new Uint8Array([1, 2, 3]).buffer,
    } as unknown as File;
    expect(paste(s.bar, '', [image]).defaultPrevented).toBe(true);
    await vi.waitFor(() => expect(s.composer.attach).toHaveBeenCalledWith(['/att/shot.png']));
    expect(s.api.saveAttachment).toHaveBeenCalledWith(new Uint8Array([1, 2, 3]));
    expect(s.first.record).toHaveBeenCalledWith({
      action: 'ui.attachment.add',
      outcome: 'success',
      details: { via: 'paste', count: 1, to: 'composer' },
    });

    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    s.api.saveAttachment.mockRejectedValueOnce(new Error('full'));
    paste(s.el, '', [image]);
    await vi.waitFor(() =>
      expect(s.first.record).toHaveBeenCalledWith({
        action: 'ui.attachment.add',
        outcome: 'error',
        details: { via: 'paste', count: 1, to: null },
      }),
    );
    error.mockRestore();
    // Neither text nor an image: not ours.
    const doc = { type: 'text/plain' } as File;
    expect(paste(s.el, '', [doc]).defaultPrevented).toBe(false);
  });
});

describe('ComposerRouting attachments', () => {
  test('paths for this pane reach the composer, or are typed quoted at the shell', () => {
    const s = routing();
    emitUi(uiEvents.attach, { paneId: 'p2', paths: ['/a'] });
    emitUi(uiEvents.attach, { paneId: 'p1', paths: ['/a', '', 7, '/b'], via: 'drop' });
    expect(s.composer.attach).toHaveBeenCalledTimes(1);
    expect(s.composer.attach).toHaveBeenCalledWith(['/a', '/b']);

    s.input.takes = false;
    s.terminal.modes.bracketedPasteMode = true;
    emitUi(uiEvents.attach, { paneId: 'p1', paths: ['/tmp/a b.png'], via: 'drop' });
    expect(s.send).toHaveBeenCalledWith('\x1b[200~/tmp/a\\ b.png \x1b[201~');
    expect(s.terminal.focus).toHaveBeenCalled();

    s.r.update({ ...s.first, session: null });
    emitUi(uiEvents.attach, { paneId: 'p1', paths: ['/c'] });
    expect(s.send).toHaveBeenCalledTimes(1);
    expect(vi.mocked(s.first.record).mock.calls.map(([r]) => r.details)).toEqual([
      { via: 'drop', count: 2, to: 'composer' },
      { via: 'drop', count: 1, to: 'terminal' },
      { via: 'pick', count: 1, to: null },
    ]);
    expect(vi.mocked(s.first.record).mock.calls.at(-1)![0].outcome).toBe('error');
  });

  test('the picker answers for its pane, the folder opens from the focused pane', async () => {
    const s = routing();
    emitUi(uiEvents.attachPick, { paneId: 'p2' });
    expect(s.api.pickAttachments).not.toHaveBeenCalled();
    emitUi(uiEvents.attachPick, { paneId: 'p1' });
    await vi.waitFor(() => expect(s.composer.attach).toHaveBeenCalledWith(['/home/u/a b.txt']));

    s.r.update({ ...s.first, focused: false });
    emitUi(uiEvents.attachmentsFolder);
    expect(s.api.openAttachmentsFolder).not.toHaveBeenCalled();
    s.r.update({ ...s.first, focused: true });
    emitUi(uiEvents.attachmentsFolder);
    expect(s.api.openAttachmentsFolder).toHaveBeenCalledTimes(1);
  });
});
