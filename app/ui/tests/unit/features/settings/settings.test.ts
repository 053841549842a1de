import { describe, expect, test } from 'vitest';
import { createTranslator } from '../../../../src/features/i18n';
import {
  defaultFontName,
  precheckSetting,
  settingMatches,
  settingMessageId,
} from '../../../../src/features/settings/model';
import {
  formFromProfile,
  parseEnvLines,
  profileFromForm,
  profileIdFor,
  type ProfileForm,
} from '../../../../src/features/settings/profiles';
import { SettingsRegistryCopy } from '../../../../src/bridge/settingsRegistry';

describe('interface check of a setting value', () => {
  test.each<[string, unknown, string | null]>([
    ['no.suchKey', true, 'unknown'],
    ['terminal.cursorBlink', 'yes', 'type'],
    ['terminal.cursorBlink', false, null],
    ['terminal.fontSize', '14', 'type'],
    ['terminal.fontSize', NaN, 'type'],
    ['terminal.fontSize', Infinity, 'type'],
    ['terminal.fontSize', 40, 'range'],
    ['terminal.fontSize', 7, 'range'],
    ['terminal.fontSize', 14, null],
    ['terminal.fontSize', 14.5, 'integer'],
    ['terminal.scrollback', 1500.5, 'integer'],
    ['terminal.lineHeight', 1.2, null],
    ['terminal.lineHeight', 2.01, 'range'],
    ['terminal.cursorStyle', 'beam', 'choice'],
    ['terminal.cursorStyle', 'block', null],
    ['locale', 'en-XA', 'choice'],
    ['terminal.fontFamily', 'x'.repeat(200), null],
    ['terminal.fontFamily', 'x'.repeat(201), 'length'],
    // Counted in code points: 200 emoji are 400 UTF-16 units but fit.
    ['terminal.fontFamily', '😀'.repeat(200), null],
    ['terminal.fontFamily', 12, 'type'],
    ['terminal.profiles', {}, 'type'],
    ['terminal.profiles', [], null],
    ['keyboard.bindings', [], 'type'],
    ['keyboard.bindings', null, 'type'],
    ['keyboard.bindings', { 'tab.new': ['Ctrl+Alt+T'] }, null],
  ])('%s = %j gives %s', (key, value, reason) => {
    expect(precheckSetting(key, value)).toBe(reason);
  });
});

test.each([
  ['terminal.fontFamily', 'setting-terminal-font-family'],
  ['blocks.maxOutputMegabytes', 'setting-blocks-max-output-megabytes'],
  ['locale', 'setting-locale'],
  ['appearance.themeMode', 'setting-appearance-theme-mode'],
  ['a.b2Cd', 'setting-a-b2-cd'],
  ['a.URLs', 'setting-a-urls'],
])('message id of %s is %s', (key, id) => {
  expect(settingMessageId(key)).toBe(id);
});

test('every registry entry has an English label and description', () => {
  const t = createTranslator('en');
  for (const def of SettingsRegistryCopy.definitions) {
    const id = settingMessageId(def.key);
    expect(t(`${id}-label`), def.key).not.toBe(`${id}-label`);
    expect(t(`${id}-description`), def.key).not.toBe(`${id}-description`);
  }
});

describe('search', () => {
  const t = createTranslator('en');
  const find = (query: string, modifiedOnly = false, modified: string[] = []) =>
    SettingsRegistryCopy.definitions
      .filter((d) => settingMatches(d, { query, modifiedOnly }, modified, t, 'en'))
      .map((d) => d.key);

  test.each<[string, string[]]>([
    // Through a tag only: the label and description of the shell history row name no shell.
    ['zsh', ['composer.shellHistory']],
    ['  CURSOR shape ', ['terminal.cursorStyle']],
    ['terminal.scrollback', ['terminal.scrollback']],
    // A term inside a description is matched across Fluent's isolation marks.
    ['colours of quorvane', ['appearance.theme']],
  ])('%j finds %j', (query, keys) => {
    expect(find(query)).toEqual(keys);
  });

  test('modified only with an empty query lists exactly the modified keys, in registry order', () => {
    expect(find('', true, ['updates.channel', 'terminal.fontSize'])).toEqual([
      'terminal.fontSize',
      'updates.channel',
    ]);
    expect(find('font', true, ['updates.channel', 'terminal.fontSize'])).toEqual([
      'terminal.fontSize',
    ]);
  });
});

test.each([
  ['MacIntel', 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)', 'Menlo'],
  ['iPad', '', 'Menlo'],
  ['Win32', 'Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'Consolas'],
  ['Linux x86_64', 'Mozilla/5.0 (X11; Linux x86_64)', 'Droid Sans Mono'],
  ['', 'AppleWebKit/605.1.15 Darwin', 'Droid Sans Mono'],
])('placeholder font on %j is %s', (platform, agent, font) => {
  expect(defaultFontName(platform, agent)).toBe(font);
});

describe('profile ids', () => {
  test.each<[string, string[], string]>([
    ['Work Shell', [], 'work-shell'],
    ['Work Shell', ['work-shell'], 'work-shell-2'],
    ['Work Shell', ['work-shell', 'work-shell-2', 'work-shell-3'], 'work-shell-4'],
    ['  --Zsh (login)!  ', [], 'zsh-login'],
    ['Привет мир', [], 'profile'],
    ['日本語', ['profile'], 'profile-2'],
    ['ﬁsh ①', [], 'fish-1'],
    ['x'.repeat(80), [], 'x'.repeat(56)],
  ])('%j with %j taken gives %s', (name, taken, id) => {
    expect(profileIdFor(name, taken)).toBe(id);
  });
});

describe('environment lines', () => {
  test.each<[string, Record<string, string> | number]>([
    ['', {}],
    ['A=1\n\n  B = two words \n', { A: '1', B: ' two words' }],
    ['PATH=/bin:/usr/bin=x', { PATH: '/bin:/usr/bin=x' }],
    ['X=1\r\nX=2', { X: '2' }],
    ['EMPTY=', { EMPTY: '' }],
    ['A=1\nB=2\n9LIVES=x', 3],
    ['A=1\n\n=value', 3],
    ['NOEQUALS', 1],
    ['A-B=1', 1],
    ['A=1\n   \n_ok=1\nbad name=1', 4],
  ])('%j reads as %j', (text, expected) => {
    const parsed = parseEnvLines(text);
    if (typeof expected === 'number') expect(parsed).toEqual({ ok: false, line: expected });
    else expect(parsed).toEqual({ ok: true, env: expected });
  });
});

describe('profile form', () => {
  const form = (changes: Partial<ProfileForm>): ProfileForm => ({
    id: null,
    name: 'Work',
    shell: '/bin/zsh',
    args: '',
    cwd: '',
    env: '',
    ...changes,
  });

  test.each<[string, Partial<ProfileForm>, string]>([
    ['a blank name', { name: '  ', shell: '' }, 'profile-error-name'],
    ['a blank shell', { shell: ' ', env: '1=x' }, 'profile-error-shell'],
    ['a bad environment line', { env: 'A=1\n2B=x' }, 'profile-error-env'],
  ])('refuses %s first', (_what, changes, error) => {
    const made = profileFromForm(form(changes), []);
    expect(made.ok ? null : made.error.id).toBe(error);
  });

  test('keeps only the non-empty members, trimmed, and takes a free id', () => {
    const made = profileFromForm(
      form({ name: ' Work ', shell: ' /bin/zsh ', args: ' -l \n\n  -i', cwd: ' ~/src ' }),
      ['work'],
    );
    expect(made).toEqual({
      ok: true,
      profile: { id: 'work-2', name: 'Work', shell: '/bin/zsh', args: ['-l', '-i'], cwd: '~/src' },
    });
    const bare = profileFromForm(form({}), []);
    expect(bare).toEqual({ ok: true, profile: { id: 'work', name: 'Work', shell: '/bin/zsh' } });
  });

  test('an edited profile keeps its id and round-trips through the form', () => {
    const stored = {
      id: 'mine',
      name: 'Other name',
      shell: '/bin/bash',
      args: ['--login'],
      env: { A: '1', PATH: '/x=y' },
    };
    expect(profileFromForm(formFromProfile(stored), ['other-name'])).toEqual({
      ok: true,
      profile: stored,
    });
  });
});
