import { act, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { HelpButton } from '../../../../src/features/help/HelpButton';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import {
  createHelpStore,
  HelpDialog,
  HelpStoreProvider,
  renderHelpBody,
} from '../../../../src/features/help';
import { I18nProvider } from '../../../../src/features/i18n';
import { memoryStorage } from '../../../../src/lib/storage';

afterEach(() => {
  document.body.innerHTML = '';
});

function mount(locale = 'en', anchor = 'setting:appearance.theme') {
  const core = createPreviewCore({ storage: memoryStorage() });
  const recorded = vi.spyOn(core, 'recordUi');
  const help = createHelpStore({ record: (request) => core.recordUi(request) });
  const tree = (code: string) => (
    <HelpStoreProvider store={help}>
      <I18nProvider locale={code}>
        <HelpButton anchor={anchor} />
        <HelpDialog />
      </I18nProvider>
    </HelpStoreProvider>
  );
  const { container: host, rerender } = render(tree(locale));
  const relocale = (code: string) => rerender(tree(code));
  const button = () => host.querySelector<HTMLButtonElement>('.help-button')!;
  const dialog = () => host.querySelector<HTMLElement>('section.help');
  const actions = () => recorded.mock.calls.map(([r]) => r);
  return { help, host, button, dialog, actions, relocale };
}

const escape = () => fireEvent.keyDown(window, { key: 'Escape' });

describe('help button and dialog', () => {
  test('the button names its article and opens it, with the summary and body', () => {
    const { button, dialog, actions } = mount();
    expect(button().getAttribute('aria-label')).toBe(
      'Help: Themes - Mosaic, Paper, Deep Sea, Ember and Orchid',
    );
    expect(dialog()).toBeNull();
    fireEvent.click(button());
    const d = dialog()!;
    expect(d.getAttribute('role')).toBe('dialog');
    expect(d.getAttribute('lang')).toBe('en');
    expect(d.getAttribute('aria-labelledby')).toBe('help-title');
    expect(d.querySelector('h2#help-title')!.textContent).toBe(
      'Themes - Mosaic, Paper, Deep Sea, Ember and Orchid',
    );
    expect(d.querySelector('.muted')).toBeNull();
    expect(d.querySelector('p.help__body strong')!.textContent).toMatch(/^Five themes/);
    // The body is rendered Markdown, not its marks as text.
    expect(d.querySelector('.help__article li strong')!.textContent).toBe('Mosaic');
    expect(d.textContent).not.toContain('**');
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Close help');
    expect(actions()).toContainEqual({
      action: 'ui.help.open',
      targetType: 'help',
      targetId: 'setting:appearance.theme',
    });
  });

  test('outside English the English article opens with a note in the interface locale', () => {
    const { button, dialog } = mount('de');
    fireEvent.click(button());
    const d = dialog()!;
    expect(d.getAttribute('lang')).toBe('en');
    const note = d.querySelector('p.muted')!;
    expect(note.getAttribute('lang')).toBe('de');
    expect(note.textContent).toBe('Dieser Artikel ist vorerst nur auf Englisch verfügbar.');
  });

  test('the dialog follows a change of locale while it is open', () => {
    const { button, dialog, relocale } = mount('en');
    fireEvent.click(button());
    expect(dialog()!.querySelector('.muted')).toBeNull();
    relocale('fr');
    expect(dialog()!.querySelector('.muted')!.getAttribute('lang')).toBe('fr');
  });

  test('Escape closes it; the close button closes it and records nothing', () => {
    const { help, button, dialog, actions } = mount();
    fireEvent.click(button());
    // A sheet beneath (settings) closes on an Escape nobody took; this one is the article's.
    const beneath: boolean[] = [];
    const sheet = (e: KeyboardEvent) => beneath.push(e.defaultPrevented);
    window.addEventListener('keydown', sheet);
    escape();
    window.removeEventListener('keydown', sheet);
    expect(beneath).toEqual([true]);
    expect(dialog()).toBeNull();
    expect(help.getState().helpAnchor).toBeNull();

    fireEvent.click(button());
    const before = actions().length;
    fireEvent.click(dialog()!.querySelector('[aria-label="Close help"]')!);
    expect(dialog()).toBeNull();
    expect(actions()).toHaveLength(before);
  });

  test('an anchor no article lists: plain label, nothing shown, still recorded, Escape resets', () => {
    const { help, button, dialog, actions } = mount('en', 'nowhere.at-all');
    expect(button().getAttribute('aria-label')).toBe('Help');
    fireEvent.click(button());
    expect(dialog()).toBeNull();
    expect(help.getState().helpAnchor).toBe('nowhere.at-all');
    expect(actions()).toContainEqual({
      action: 'ui.help.open',
      targetType: 'help',
      targetId: 'nowhere.at-all',
    });
    escape();
    expect(help.getState().helpAnchor).toBeNull();
  });

  test('opening another article replaces the shown one', () => {
    const { help, dialog } = mount();
    act(() => help.getState().showHelp('shell.welcome'));
    expect(dialog()!.querySelector('h2')!.textContent).toBe('Welcome to Quorvane');
    act(() => help.getState().showHelp('setting:terminal.fontSize'));
    expect(dialog()!.querySelector('h2')!.textContent).toBe('Terminal font, cursor and scrollback');
    expect(document.querySelectorAll('section.help')).toHaveLength(1);
  });
});

describe('renderHelpBody', () => {
  const html = (text: string) => {
    const div = document.createElement('div');
    div.innerHTML = renderHelpBody(text);
    return div;
  };

  test.each([
    ['**ab**', 'strong', 'ab'],
    ['`x`', 'code', 'x'],
  ])('%s becomes %s', (text, tag, inner) => {
    expect(html(text).querySelector(tag)?.textContent).toBe(inner);
  });

  test('an empty bold run stays text; paragraphs and lists keep their shape', () => {
    const div = html('a **** b\n\nsecond\n\n- one\n- two');
    expect(div.querySelector('strong')).toBeNull();
    expect(div.querySelector('p')!.textContent).toBe('a **** b');
    expect(div.querySelectorAll('p')).toHaveLength(2);
    expect([...div.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['one', 'two']);
  });
});
