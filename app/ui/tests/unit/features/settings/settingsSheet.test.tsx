import { act, fireEvent } from '@testing-library/react';
import { describe, expect, test } from 'vitest';
import { button, click, mountSheet, openOn, plain, typeInto } from './settingsSheet.harness';

const mount = (shells: Promise<string[]> = Promise.resolve(['/bin/zsh', '/bin/bash'])) =>
  mountSheet(shells);

function row(host: HTMLElement, key: string): HTMLElement {
  const found = host.querySelector<HTMLElement>(`[data-setting="${key}"]`);
  if (!found) throw new Error(`no row for ${key}`);
  return found;
}

async function typeAndLeave(input: HTMLInputElement, text: string) {
  await typeInto(input, text);
  // Leaving commits through the app store, whose answer comes on the promise queue.
  await act(async () => void fireEvent.focusOut(input));
}

describe('setting rows', () => {
  test('a refused font size keeps the typed text; a good one saves, shows Modified and resets', async () => {
    const { app, host } = mount();
    await openOn(app, 'terminal');
    const size = () => row(host, 'terminal.fontSize').querySelector('input')!;
    await typeAndLeave(size(), '40');
    expect(plain(row(host, 'terminal.fontSize').querySelector('[role=alert]')?.textContent)).toBe(
      'Not saved: range',
    );
    expect(size().value).toBe('40');
    expect(app.getState().settings.values['terminal.fontSize']).toBe(13);

    await typeAndLeave(size(), '14');
    expect(app.getState().settings.values['terminal.fontSize']).toBe(14);
    expect(row(host, 'terminal.fontSize').querySelector('[role=alert]')).toBeNull();
    expect(row(host, 'terminal.fontSize').textContent).toContain('Modified');

    await click(button(row(host, 'terminal.fontSize'), 'Reset to default'));
    expect(size().value).toBe('13');
    expect(row(host, 'terminal.fontSize').textContent).not.toContain('Modified');
    expect(button(row(host, 'terminal.fontSize'), 'Reset to default')).toBeUndefined();
  });

  test.each([
    ['terminal.lineHeight', '1.2', null],
    ['terminal.lineHeight', '', 'Not saved: type'],
    ['terminal.scrollback', '1500.5', 'Not saved: integer'],
  ])('%s given %j shows %s', async (key, text, error) => {
    const { app, host } = mount();
    await openOn(app, 'terminal');
    await typeAndLeave(row(host, key).querySelector('input')!, text);
    expect(plain(row(host, key).querySelector('[role=alert]')?.textContent) || null).toBe(error);
  });

  test('a refusal by the core shows its message and leaves the snapshot as it was', async () => {
    const { app, host } = mount();
    await openOn(app, 'appearance');
    act(() => app.setState({ setSetting: async () => 'disk is full' }));
    await click(row(host, 'appearance.tileSounds').querySelector('[role=switch]'));
    expect(
      plain(row(host, 'appearance.tileSounds').querySelector('[role=alert]')?.textContent),
    ).toBe('Not saved: disk is full');
    expect(app.getState().settings.values['appearance.tileSounds']).toBe(true);
  });
});

describe('sheet', () => {
  test('a requested page replaces the search; closing and reopening keeps page and search', async () => {
    const { app, host } = mount();
    await openOn(app);
    const search = () => host.querySelector<HTMLInputElement>('input[type=search]')!;
    expect(document.activeElement).toBe(search());
    expect(host.querySelector('[aria-current=page]')?.getAttribute('data-page')).toBe('appearance');

    await typeInto(search(), 'cursor');
    expect(host.querySelector('[aria-current=page]')).toBeNull();
    expect(
      [...host.querySelectorAll('[data-setting]')].map((r) => r.getAttribute('data-setting')),
    ).toEqual(['terminal.cursorStyle', 'terminal.cursorBlink']);

    fireEvent.keyDown(window, { key: 'Escape' });
    expect(app.getState().settingsOpen).toBe(false);
    expect(host.querySelector('[role=dialog]')).toBeNull();
    await openOn(app);
    expect(search().value).toBe('cursor');

    await openOn(app, 'profiles');
    expect(search().value).toBe('');
    expect(host.querySelector('[aria-current=page]')?.getAttribute('data-page')).toBe('profiles');
    await typeInto(search(), 'no such thing at all');
    expect(host.textContent).toContain('No settings match your search.');
  });

  test('a press on the backdrop closes it, a press inside does not', async () => {
    const { app, host } = mount();
    await openOn(app);
    const down = (el: Element) => fireEvent.mouseDown(el);
    down(host.querySelector('.settings-sheet__title')!);
    expect(app.getState().settingsOpen).toBe(true);
    down(host.querySelector('.settings-backdrop')!);
    expect(app.getState().settingsOpen).toBe(false);
  });

  test('issues of the settings file are listed, with or without their key', async () => {
    const { app, host } = mount();
    app.setState({
      settings: {
        ...app.getState().settings,
        issues: [
          { key: 'terminal.fontSize', message: 'must be at most 32' },
          { key: '', message: 'the file is not valid JSON' },
        ],
      },
    });
    await openOn(app);
    const box = host.querySelector('.settings-sheet__issues')!;
    expect(box.textContent).toContain('Some entries in your settings file were ignored.');
    expect([...box.querySelectorAll('li')].map((li) => li.textContent)).toEqual([
      'terminal.fontSize: must be at most 32',
      'the file is not valid JSON',
    ]);
  });
});

describe('profiles editor', () => {
  /** Types into the open form's fields, found by their labels. */
  async function fill(host: HTMLElement, fields: Record<string, string>) {
    for (const label of host.querySelectorAll('form label')) {
      const text = plain(label.firstChild?.textContent);
      if (text in fields) await typeInto(label.querySelector('input, textarea')!, fields[text]);
    }
  }

  async function addProfile(host: HTMLElement, fields: Record<string, string>) {
    await click(button(host, 'Add profile'));
    await fill(host, fields);
    await click(button(host.querySelector('form')!, 'Save profile'));
  }

  test('new profiles get ids from their names; removing the default clears it', async () => {
    const { app, host } = mount();
    await openOn(app, 'profiles');
    expect(host.textContent).toContain('No profiles yet.');
    await click(button(host, 'Add profile'));
    expect(host.querySelector<HTMLInputElement>('input[list]')!.value).toBe('/bin/zsh');
    await click(button(host, 'Cancel'));

    await addProfile(host, { Name: 'Work Shell', 'Arguments, one per line': '-l\n\n -i ' });
    await addProfile(host, { Name: 'Work Shell', Shell: '/bin/bash' });
    const profiles = () => app.getState().settings.values['terminal.profiles'];
    expect(profiles()).toEqual([
      { id: 'work-shell', name: 'Work Shell', shell: '/bin/zsh', args: ['-l', '-i'] },
      { id: 'work-shell-2', name: 'Work Shell', shell: '/bin/bash' },
    ]);
    expect(host.querySelector('[data-profile="work-shell"] code')?.textContent).toBe(
      '/bin/zsh -l -i',
    );

    await act(
      async () => void (await app.getState().setSetting('terminal.defaultProfile', 'work-shell')),
    );
    await click(button(host.querySelector('[data-profile="work-shell"]')!, 'Remove'));
    expect(profiles()).toEqual([{ id: 'work-shell-2', name: 'Work Shell', shell: '/bin/bash' }]);
    expect(app.getState().settings.values['terminal.defaultProfile']).toBe('');
  });

  test('a bad environment line is refused by number and the form stays open', async () => {
    const shells = Promise.reject(new Error('no shells'));
    const { app, host } = mount(shells);
    await openOn(app, 'profiles');
    await act(() => shells.catch(() => {}));
    await click(button(host, 'Add profile'));
    expect(host.querySelector<HTMLInputElement>('input[list]')!.value).toBe('');
    await fill(host, {
      Name: 'X',
      Shell: 'sh',
      'Environment, one NAME=value per line': 'A=1\nB=2\n3C=x',
    });
    await click(button(host.querySelector('form')!, 'Save profile'));
    expect(plain(host.querySelector('form [role=alert]')?.textContent)).toBe(
      'Line 3 is not NAME=value.',
    );
    expect(app.getState().settings.values['terminal.profiles']).toEqual([]);
  });
});
