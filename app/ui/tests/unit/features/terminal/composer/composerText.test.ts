// @vitest-environment node
import { describe, expect, test } from 'vitest';
import {
  baseName,
  folderLabel,
  hideRule,
  HistoryNavigator,
  isImageName,
  nextSuggestionWord,
  runsNothing,
  submitText,
  suggestionFor,
} from '../../../../../src/features/terminal/composer/text';

describe('history recall', () => {
  const history = ['git status', 'ls', 'git', 'git log', 'git status', 'npm test'];

  test('recalls only commands that continue the typed text, and restores it past the newest', () => {
    const nav = new HistoryNavigator(history);
    expect(nav.back('git')).toBe('git status');
    expect(nav.back('git status')).toBe('git log');
    expect(nav.back('git log')).toBeNull();
    expect(nav.forward()).toBe('git status');
    expect(nav.forward()).toBe('git');
    expect(nav.active).toBe(false);
    expect(nav.forward()).toBeNull();
  });

  test('an empty text walks every command once, newest first', () => {
    const nav = new HistoryNavigator(history);
    const seen: string[] = [];
    for (let t = nav.back(' '); t !== null; t = nav.back(t)) seen.push(t);
    expect(seen).toEqual(['git status', 'ls', 'git', 'git log', 'npm test']);
    expect(nav.forward()).toBe('git log');
  });

  test('nothing to recall starts no recall', () => {
    const nav = new HistoryNavigator(history);
    expect(nav.back('cargo')).toBeNull();
    expect(nav.active).toBe(false);
  });
});

describe('grey suggestion', () => {
  const history = ['git stash pop', 'git status --short', 'cd src/features/composer', 'a\nb'];

  test.each([
    ['git st', 'ash pop'],
    ['git status', ' --short'],
    ['cd src', '/features/composer'],
    ['git status --short', null],
    ['a', null],
    ['  ', null],
    ['git\nst', null],
  ])('%j continues with %j', (text, rest) => {
    expect(suggestionFor(text, history)).toBe(rest);
  });

  test.each([
    ['atus', 'atus'],
    [' --short -b', ' --short'],
    ['features/composer', 'features/'],
    ['/features/composer', '/'],
    ['  x', '  x'],
  ])('next word of %j is %j', (rest, word) => {
    expect(nextSuggestionWord(rest)).toBe(word);
  });
});

test('a submit appends the attachments escaped for the shell', () => {
  expect(submitText('ls ', [])).toBe('ls ');
  expect(submitText('open  ', ['/tmp/a b.png', "/tmp/it's.txt"])).toBe(
    "open /tmp/a\\ b.png /tmp/it\\'s.txt",
  );
  expect(submitText(' ', ['/tmp/x'])).toBe('/tmp/x');
});

test.each([
  ['', '/'],
  ['/', '/'],
  ['~/work', '~/work'],
  ['/home/me', '/home/me'],
  ['/home/me/work/app', '…/work/app'],
])('folder chip of %j is %j', (path, label) => {
  expect(folderLabel(path)).toBe(label);
});

test('chip names and icons', () => {
  expect(baseName('/tmp/shots/a.PNG')).toBe('a.PNG');
  expect(baseName('C:\\Users\\me\\notes.txt')).toBe('notes.txt');
  expect(baseName('/tmp/folder//')).toBe('folder');
  expect(isImageName('a.PNG')).toBe(true);
  expect(isImageName('a.jpeg')).toBe(true);
  expect(isImageName('a.svg')).toBe(false);
});

test.each([
  [true, false, false, 'ls', 'show'],
  [false, true, true, 'claude', 'show'],
  [true, true, false, 'sleep 5', 'later'],
  [true, true, true, 'less README.md', 'now'],
  [true, true, false, 'claude --resume', 'now'],
  [true, true, false, 'npx @openai/codex', 'now'],
])(
  'hide rule (setting %s, running %s, alternate %s, %j) is %s',
  (setting, running, alt, command, rule) => {
    expect(hideRule(setting, running, alt, command)).toBe(rule);
  },
);

describe('lines a shell runs nothing for', () => {
  test.each([
    ['', true],
    ['   ', true],
    ['# note', true],
    ['  # one\n\n# two', true],
    ['echo a # b', false],
    ['# note\nls', false],
    ['(echo sub)', false],
  ])('%j runs nothing: %s', (line, nothing) => {
    expect(runsNothing(line)).toBe(nothing);
  });
});
